#pragma once

// The resampler and the blur report a failure for want of memory through their results. An
// effect that produces a new image must not install a half-made one, so its steps go through
// these wrappers, which turn such a failure into std::bad_alloc; the effect's buffers are then
// freed on the way out and the caller's vector keeps its old storage.

#include "imageeffect/Effector.h"
#include "shape/EffectBuffer.h"
#include "shape/ImageEffectUtil.h"

#include <new>

namespace Quor {
namespace Shape {
namespace Render {

// Resizes src (srcWidth x srcHeight words) onto all of dst (dstWidth x dstHeight words). A size of
// 0 or less leaves dst as it is, as the resampler does.
inline void ResampleOrThrow(unsigned int* dst, int dstWidth, int dstHeight, const unsigned int* src,
                            int srcWidth, int srcHeight) {
    const auto status = ImageEffectUtil::TryResampleImage(
        reinterpret_cast<unsigned char*>(dst), dstWidth, dstHeight,
        reinterpret_cast<const unsigned char*>(src), srcWidth, srcHeight);
    if (status == ImageEffectUtil::ResampleStatus::OutOfMemory)
        throw std::bad_alloc();
}

inline void ResampleOrThrow(PixelBuffer& dst, int dstWidth, int dstHeight, const PixelBuffer& src,
                            int srcWidth, int srcHeight) {
    ResampleOrThrow(dst.data(), dstWidth, dstHeight, src.data(), srcWidth, srcHeight);
}

// Blurs the alpha of pixels in place.
inline void BlurAlphaOrThrow(unsigned int* pixels, int width, int height, float radiusX,
                             float radiusY) {
    if (Quor::ImageEffect::Effector::BlurAlpha(pixels, pixels, width, height, radiusX, radiusY) < 0)
        throw std::bad_alloc();
}

// Blurs all four channels of pixels in place.
inline void BlurOrThrow(unsigned int* pixels, int width, int height, float radiusX, float radiusY) {
    if (Quor::ImageEffect::Effector::Blur(pixels, pixels, width, height, radiusX, radiusY) < 0)
        throw std::bad_alloc();
}

} // namespace Render
} // namespace Shape
} // namespace Quor
