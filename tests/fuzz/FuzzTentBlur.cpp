// The tent blur: both dispatchers (in place or into a second buffer) and the four line passes,
// with any sizes, radii and half-widths, and any outside alpha. Every call must return quickly
// (the half-width bound and the work ceiling refuse the rest), and a refused call must leave
// the destination as it was.
#include "FuzzInput.h"

#include "imageeffect/ExtendedBinomialBlur.h"

#include <new>

using Quor::ImageEffect::ExtendedBinomialBlur;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorFuzz::FuzzInput in(data, size);
    const int call = in.Byte() % 6;
    const int width = in.Size(), height = in.Size();
    // Images of more than INT_MAX words get a one-word buffer: the work ceiling must refuse them
    // before any read or write.
    const long long words = QuorFuzz::BufferWords(width, height, true);
    if (words < 0)
        return 0;
    std::vector<unsigned int> src = in.Pixels(words);
    std::vector<unsigned int> dst(src.size());
    const std::vector<unsigned int> srcBefore = src, dstBefore = dst;
    const int halfWidth = in.Coordinate();
    const int outsideAlpha = in.Coordinate();
    try {
        switch (call) {
        case 0:
        case 1: {
            // Up to radius 1000 (half-width 1225): beyond the bound on the smaller images.
            const float radiusX = in.Float(-4.0f, 1000.0f), radiusY = in.Float(-4.0f, 1000.0f);
            const bool inPlace = in.Flag();
            unsigned int* d = inPlace ? src.data() : dst.data();
            const int status =
                call == 0
                    ? ExtendedBinomialBlur::Blur(d, src.data(), width, height, radiusX, radiusY)
                    : ExtendedBinomialBlur::BlurAlpha(d, src.data(), width, height, radiusX,
                                                      radiusY);
            QuorFuzz::Require(status == 0 || status == -1);
            if (status < 0)
                QuorFuzz::Require(src == srcBefore && dst == dstBefore);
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
        QuorFuzz::Require(src == srcBefore && dst == dstBefore);
    }
    return 0;
}
