#pragma once

// The steps that the shape effects are made of.
// - The resampler and the blur report a failure for want of memory through their results. An
//   effect that produces a new image must not install a half-made one, so its steps go through
//   these wrappers, which turn such a failure into std::bad_alloc; the effect's buffers are then
//   freed on the way out and the caller's vector keeps its old storage.
// - The blurring effects never blur at full size: they shrink a layer onto a reduced grid, work
//   on the grid's alpha there and enlarge the grid back. That round trip is one step here, so
//   that each effect names only its grid and what it does on it.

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

// A reduced copy of a layer, blurred in place of the full size: its size in words and the blur
// radius along each axis, in grid pixels.
struct ReducedGrid {
    int width;
    int height;
    float radiusX;
    float radiusY;
};

// Blurs the alpha of the grid's words in place with the grid's radii.
inline void BlurAlphaOnGrid(unsigned int* words, const ReducedGrid& grid) {
    BlurAlphaOrThrow(words, grid.width, grid.height, grid.radiusX, grid.radiusY);
}

namespace Detail {

// image (width x height words) shrunk onto a new grid buffer, work(grid words, grid) run there,
// and the grid enlarged onto all width x height words of target(), which is asked for only then.
template <class GridWork, class Target>
void ThroughGrid(const unsigned int* image, int width, int height, const ReducedGrid& grid,
                 GridWork work, Target target) {
    PixelBuffer words = NewPixelBuffer(grid.width, grid.height);
    ResampleOrThrow(words.data(), grid.width, grid.height, image, width, height);
    work(words.data(), grid);
    ResampleOrThrow(target(), width, height, words.data(), grid.width, grid.height);
}

} // namespace Detail

// The reduced-grid step: image (width x height words) is shrunk onto the grid, work(grid words,
// grid) runs there, and the grid is enlarged back over all of the image. The grid's sides must be
// at least 1; the grid is smaller than the image, so the image's check against the work ceiling
// covers it.
template <class GridWork>
void OnReducedGrid(unsigned int* image, int width, int height, const ReducedGrid& grid,
                   GridWork work) {
    Detail::ThroughGrid(image, width, height, grid, work, [image] { return image; });
}

// The same with the image left as it is: the enlarged grid is a new width x height buffer,
// allocated only once the work on the grid is done, so that it does not add to the memory held
// while the grid is worked on.
template <class GridWork>
PixelBuffer ThroughReducedGrid(const unsigned int* image, int width, int height,
                               const ReducedGrid& grid, GridWork work) {
    PixelBuffer result;
    Detail::ThroughGrid(image, width, height, grid, work, [&] {
        result = NewPixelBuffer(width, height);
        return result.data();
    });
    return result;
}

// Blurs all four channels of pixels in place.
inline void BlurOrThrow(unsigned int* pixels, int width, int height, float radiusX, float radiusY) {
    if (Quor::ImageEffect::Effector::Blur(pixels, pixels, width, height, radiusX, radiusY) < 0)
        throw std::bad_alloc();
}

} // namespace Render
} // namespace Shape
} // namespace Quor
