// Gaussian blur of all channels or of the alpha alone, with any sizes and radii, in place or into
// a second buffer.
#include "FuzzInput.h"

#include "imageeffect/Effector.h"

#include <new>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorFuzz::FuzzInput in(data, size);
    const bool alphaOnly = in.Flag();
    const bool inPlace = in.Flag();
    const int width = in.Size();
    const int height = in.Size();
    const float radiusX = in.Float(-4.0f, 40.0f);
    const float radiusY = in.Float(-4.0f, 40.0f);
    const long long count = QuorFuzz::ClaimedCount(width, height);
    if (count < 0)
        return 0;
    std::vector<unsigned int> src = in.Pixels(count);
    std::vector<unsigned int> dst(src.size());
    unsigned int* s = src.empty() ? nullptr : src.data();
    unsigned int* d = inPlace ? s : (dst.empty() ? nullptr : dst.data());
    try {
        if (alphaOnly)
            Quor::ImageEffect::Effector::BlurAlpha(d, s, width, height, radiusX, radiusY);
        else
            Quor::ImageEffect::Effector::Blur(d, s, width, height, radiusX, radiusY);
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
