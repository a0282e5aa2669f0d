// Soft edge: the shape's alpha scaled by a mask that falls from 255 deep inside the shape to
// about 0 at its outline.
//
// Plan: the mask is built in the alpha bytes of a reduced copy of the image, so the two blurs
// cost a fraction of the full size whatever the radius:
// - the grid is the image reduced by the pixel scale when both factors exceed 1 (the radius then
//   measures grid pixels as it stands), otherwise a quarter-size copy (the radius scaled by the
//   factors and by a quarter);
// - on the grid: ceiling (the silhouette), blur (spreads it by the blur's reach), floor (keeps
//   what stayed fully opaque: the silhouette eroded by that reach), blur again with the same radius
//   (the fall-off now ends at the outline). This order is the effect's look and stays as it is;
// - the mask is enlarged into the new full-size buffer, whose alpha then masks the image;
// - only then does the vector take the new buffer.
// Outside the outline the image's alpha is 0, so nothing appears there whatever the mask holds.

#include "shape/ImageEffect.h"

#include "imageeffect/Effector.h"
#include "shape/EffectBuffer.h"
#include "shape/EffectSteps.h"
#include "util/MathUtil.h"

#include <cstdint>

namespace Quor {
namespace Shape {
namespace Render {

namespace {

using Quor::ImageEffect::Effector;
using Quor::Util::MathUtil;

// The grid the mask is built on, and the blur radii there.
ReducedGrid ChooseMaskGrid(int width, int height, float radius,
                           const std::pair<float, float>& pixelScale) {
    const float fx = pixelScale.first, fy = pixelScale.second;
    ReducedGrid grid;
    if (fx > 1.0f && fy > 1.0f) {
        // One grid pixel covers fx x fy image pixels: the unscaled radius already counts grid
        // pixels. Half of it plus one pixel of reach.
        grid.width = MathUtil::Ceil(static_cast<float>(width) / fx);
        grid.height = MathUtil::Ceil(static_cast<float>(height) / fy);
        grid.radiusX = grid.radiusY = radius * 0.5f + 1.0f;
    } else {
        // A quarter-size copy: the scaled radius shrinks by the same quarter.
        grid.width = MathUtil::Ceil(static_cast<float>(width) * 0.25f);
        grid.height = MathUtil::Ceil(static_cast<float>(height) * 0.25f);
        grid.radiusX = fx * radius * 0.5f * 0.25f + 1.0f;
        grid.radiusY = fy * radius * 0.5f * 0.25f + 1.0f;
    }
    return grid;
}

// Silhouette, spread, erode, soften: the mask in the alpha bytes of the grid's words.
void BuildMask(unsigned int* mask, const ReducedGrid& grid) {
    Effector::AlphaCeil(mask, grid.width, grid.height);
    BlurAlphaOnGrid(mask, grid);
    Effector::AlphaFloor(mask, grid.width, grid.height);
    BlurAlphaOnGrid(mask, grid);
}

} // namespace

EffectOffset ImageEffect::SoftEdge(std::vector<unsigned int>& pixels, unsigned int width,
                                   unsigned int height, float radius,
                                   const std::pair<float, float>& pixelScale) {
    const EffectOffset none{0, 0};
    if (radius <= 0.0f || width == 0 || height == 0 || !HoldsImage(pixels, width, height))
        return none;
    // Every buffer below is at most this large; above the work ceiling this throws, and the sizes
    // then fit the kernels' int parameters.
    CheckedPixelCount(width, height);
    const int w = static_cast<int>(width), h = static_cast<int>(height);

    const ReducedGrid grid = ChooseMaskGrid(w, h, radius, pixelScale);
    if (grid.width <= 0 || grid.height <= 0)
        return none; // an infinite factor leaves no grid

    // The mask, built on the grid, enlarged into the new full-size buffer.
    PixelBuffer result = ThroughReducedGrid(pixels.data(), w, h, grid, BuildMask);
    // Each word becomes the image's word with its alpha scaled by the mask alpha held in result.
    const Quor::Type::RectImpl<int> whole{true, 0, 0, w, h};
    Effector::BlendAlphaMask(reinterpret_cast<unsigned char*>(result.data()), w, h, whole,
                             reinterpret_cast<unsigned char*>(pixels.data()), w, h, whole);

    InstallPixels(pixels, result);
    return none;
}

} // namespace Render
} // namespace Shape
} // namespace Quor
