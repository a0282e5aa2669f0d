// The flat colour-adjustment and blend functions: any sizes (negative, zero, overflowing), null
// buffers, any amounts, colours, styles and opacities. A refused call must leave the buffer as it
// was and return it.
#include "FuzzInput.h"

#include "jni/ImageEffects.h"

#include <limits>
#include <new>

namespace {

bool Refused(int width, int height) {
    return width < 0 || height < 0 ||
           static_cast<long long>(width) * height > std::numeric_limits<int>::max();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorFuzz::FuzzInput in(data, size);
    const int entry = in.Byte() % 7;
    const int width = in.Size(), height = in.Size();
    const long long words = QuorFuzz::BufferWords(width, height, true);
    if (words < 0)
        return 0;
    std::vector<unsigned int> pixels = in.Pixels(words);
    const std::vector<unsigned int> before = pixels;
    // A null buffer with a positive count is refused; with a zero size it is never touched.
    unsigned int* p = in.Byte() == 9 ? nullptr : pixels.data();
    unsigned int* result = nullptr;
    bool unchanged = Refused(width, height) || width == 0 || height == 0 || p == nullptr;
    try {
        switch (entry) {
        case 0:
            result = AlphaModFix(p, width, height, in.Float(-0.5f, 1.5f));
            break;
        case 1:
            result = BiLevel(p, width, height, in.Float(-0.5f, 1.5f));
            break;
        case 2:
            result = Grayscale(p, width, height, in.Flag());
            break;
        case 3: {
            unsigned char c[8];
            for (auto& b : c)
                b = in.Byte();
            result = Duotone(p, width, height, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
            break;
        }
        case 4: {
            unsigned char c[8];
            for (auto& b : c)
                b = in.Byte();
            result = ColorChange(p, width, height, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7],
                                 in.Flag());
            break;
        }
        case 5: {
            const float brightness = in.Float(-1.5f, 1.5f);
            result = Luminance(p, width, height, brightness, in.Float(-1.5f, 1.5f));
            break;
        }
        default: {
            // The top layer: the base itself, or an image of its own size or of another size.
            const int shape = in.Byte() % 3;
            int topWidth = width, topHeight = height;
            if (shape == 2) {
                topWidth = in.Size();
                topHeight = in.Size();
            }
            const long long topWords = QuorFuzz::BufferWords(topWidth, topHeight, true);
            if (topWords < 0)
                return 0;
            std::vector<unsigned int> top = in.Pixels(topWords);
            unsigned int* t = shape == 0 ? p : (in.Byte() == 9 ? nullptr : top.data());
            const int style = in.Choice(6);
            const float opacity = in.Float(-0.5f, 1.5f);
            result = Blend(p, width, height, t, topWidth, topHeight, style, opacity);
            if (Refused(topWidth, topHeight) || t == nullptr || topWidth != width ||
                topHeight != height || style < 0 || style > 5)
                unchanged = true;
            break;
        }
        }
        QuorFuzz::Require(result == p);
    } catch (const std::bad_alloc&) {
        unchanged = true;
    }
    if (unchanged)
        QuorFuzz::Require(pixels == before);
    return 0;
}
