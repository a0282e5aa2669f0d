// The tent blur: both dispatchers (in place or into a second buffer) and the four line passes,
// with any sizes, radii and half-widths, and any outside alpha.
#include "FuzzInput.h"

#include "imageeffect/ExtendedBinomialBlur.h"

#include <new>

using Quor::ImageEffect::ExtendedBinomialBlur;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorFuzz::FuzzInput in(data, size);
    const int call = in.Byte() % 6;
    const int width = in.Size(), height = in.Size();
    const long long words = QuorFuzz::BufferWords(width, height, false);
    if (words < 0)
        return 0;
    std::vector<unsigned int> src = in.Pixels(words);
    std::vector<unsigned int> dst(src.size());
    const std::vector<unsigned int> before = dst;
    // The cost of a pass grows with the half-width (documented), so the huge ones go to small
    // images only.
    const int maxHalfWidth = static_cast<long long>(width) * height <= 64 ? 1 << 16 : 300;
    int halfWidth = in.Coordinate();
    if (halfWidth > maxHalfWidth)
        halfWidth = maxHalfWidth;
    const int outsideAlpha = in.Coordinate();
    try {
        switch (call) {
        case 0:
        case 1: {
            const float radiusX = in.Float(-4.0f, 100.0f), radiusY = in.Float(-4.0f, 100.0f);
            // The half-width is radius x sqrt(6) / 2: keep it below maxHalfWidth.
            const float limit = maxHalfWidth / 1.3f;
            if (!(radiusX < limit) && radiusX == radiusX)
                return 0;
            if (!(radiusY < limit) && radiusY == radiusY)
                return 0;
            unsigned int* d = in.Flag() ? src.data() : dst.data();
            if (call == 0)
                ExtendedBinomialBlur::Blur(d, src.data(), width, height, radiusX, radiusY);
            else
                ExtendedBinomialBlur::BlurAlpha(d, src.data(), width, height, radiusX, radiusY);
            break;
        }
        case 2:
            ExtendedBinomialBlur::BlurX(dst.data(), src.data(), width, height, halfWidth);
            break;
        case 3:
            ExtendedBinomialBlur::BlurY(dst.data(), src.data(), width, height, halfWidth);
            break;
        case 4:
            ExtendedBinomialBlur::BlurXAlphaOnly(dst.data(), src.data(), width, height, halfWidth,
                                                 outsideAlpha);
            break;
        default:
            ExtendedBinomialBlur::BlurYAlphaOnly(dst.data(), src.data(), width, height, halfWidth,
                                                 outsideAlpha);
            break;
        }
    } catch (const std::bad_alloc&) {
        QuorFuzz::Require(dst == before);
    }
    return 0;
}
