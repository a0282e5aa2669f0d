// The pixel-word helpers: every word and channel value, conversions of buffers of any length (also
// counts beyond the vector and null buffers), and the log line of a word.
#include "FuzzInput.h"

#include "jni/Log.h"
#include "jni/PixelWords.h"

#include <new>
#include <stdexcept>

namespace {

void DropLine(int, const char*, const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Native::Log::SetSink(DropLine), true);
    (void)quiet;
    QuorFuzz::FuzzInput in(data, size);
    switch (in.Byte() % 4) {
    case 0: {
        const unsigned char a = in.Byte(), r = in.Byte(), g = in.Byte(), b = in.Byte();
        unsigned char a2, r2, g2, b2;
        GetArgb(ToArgb(a, r, g, b), a2, r2, g2, b2);
        QuorFuzz::Require(a2 == a && r2 == r && g2 == g && b2 == b);
        GetBgra(ToBgra(a, r, g, b), a2, r2, g2, b2);
        QuorFuzz::Require(a2 == a && r2 == r && g2 == g && b2 == b);
        break;
    }
    case 1: {
        std::vector<unsigned int> bgras = in.Pixels(in.Byte() % 64);
        const unsigned int count = in.Amount(80);
        // argbs holds the words that are written: min(count, bgras.size()).
        const size_t written = std::min<size_t>(count, bgras.size());
        std::vector<int> argbs(written + 1, 7);
        BgrasToArgbs(in.Byte() == 9 ? nullptr : argbs.data(), bgras, count);
        QuorFuzz::Require(argbs[written] == 7);
        break;
    }
    case 2: {
        std::vector<unsigned int> bgras = in.Pixels(in.Byte() % 8);
        const std::vector<unsigned int> before = bgras;
        const bool null = in.Byte() == 9;
        // A null buffer may come with any count; a real one holds count words.
        const unsigned int count = null ? in.Amount(80) : in.Byte() % 64;
        std::vector<unsigned int> words = in.Pixels(null ? 0 : count);
        try {
            ArgbsToBgras(bgras, null ? nullptr : reinterpret_cast<int*>(words.data()), count);
        } catch (const std::bad_alloc&) {
            QuorFuzz::Require(bgras == before);
        } catch (const std::length_error&) {
            QuorFuzz::Require(bgras == before);
        }
        if (null || count == 0)
            QuorFuzz::Require(bgras == before);
        break;
    }
    default: {
        const int index = static_cast<int>(in.Word());
        const unsigned int word = in.Word();
        PrintRgba(index, word);
        const std::array<char, 36> text = Native::WordBitsText(word);
        QuorFuzz::Require(text[35] == '\0');
        break;
    }
    }
    return 0;
}
