#include "jni/PixelWords.h"

#include "jni/Log.h"
#include "util/WorkCeiling.h"

#include "color/PixelWord.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

using Quor::ImageEffect::PixelWord;

unsigned int ToArgb(unsigned char a, unsigned char r, unsigned char g, unsigned char b) {
    return PixelWord::Reversed(ToBgra(a, r, g, b));
}

unsigned int ToBgra(unsigned char a, unsigned char r, unsigned char g, unsigned char b) {
    return PixelWord::Pack(a, r, g, b);
}

void GetArgb(unsigned int word, unsigned char& a, unsigned char& r, unsigned char& g,
             unsigned char& b) {
    GetBgra(PixelWord::Reversed(word), a, r, g, b);
}

void GetBgra(unsigned int word, unsigned char& a, unsigned char& r, unsigned char& g,
             unsigned char& b) {
    a = static_cast<unsigned char>(PixelWord::AlphaOf(word));
    r = static_cast<unsigned char>(PixelWord::RedOf(word));
    g = static_cast<unsigned char>(PixelWord::GreenOf(word));
    b = static_cast<unsigned char>(PixelWord::BlueOf(word));
}

void BgrasToArgbs(int* argbs, std::vector<unsigned int>& bgras, unsigned int count) {
    if (!argbs)
        return;
    // Reading past the vector's end would read memory the vector does not own.
    const std::size_t n = std::min<std::size_t>(count, bgras.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char a, r, g, b;
        GetBgra(bgras[i], a, r, g, b);
        argbs[i] = static_cast<int>(ToArgb(255, r, g, b));
    }
}

void ArgbsToBgras(std::vector<unsigned int>& bgras, int* argbs, unsigned int count) {
    if (!argbs || count == 0)
        return;
    // One resize grows the storage at most once (geometrically, so repeated calls stay linear);
    // if it throws, the vector is as it was.
    const std::size_t start = bgras.size();
    // A vector grown past the work ceiling is refused as if out of memory, before argbs is read.
    if (!Quor::Util::FitsWorkCeiling(static_cast<std::int64_t>(start) + count, 1))
        throw std::bad_alloc();
    bgras.resize(start + count);
    unsigned int* out = bgras.data() + start;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char a, r, g, b;
        GetArgb(static_cast<unsigned int>(argbs[i]), a, r, g, b);
        out[i] = ToBgra(a, r, g, b);
    }
}

void PrintRgba(int index, unsigned int word) {
    const std::array<char, 36> bits = Native::WordBitsText(word);
    Native::Log::Print(Native::Log::Error, "TestImageEffects", "%.2d : %s", index, bits.data());
}

namespace Native {

std::array<char, 36> WordBitsText(unsigned int word) {
    std::array<char, 36> text;
    for (int p = 0; p < 35; ++p) {
        if ((p + 1) % 9 == 0) {
            text[p] = ' ';
        } else {
            text[p] = (word & 1u) ? '1' : '0';
            word >>= 1;
        }
    }
    text[35] = '\0';
    return text;
}

} // namespace Native
