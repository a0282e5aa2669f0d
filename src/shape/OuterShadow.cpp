// Outer shadow: the shape's silhouette in the shadow colour, scaled, skewed and mirrored, its alpha
// blurred, on an image sized for the transform and the blur. direction and distance only move the
// returned offset.
//
// Plan:
// - Scale factors above 0.6: the image is transformed directly (nearest pixel).
// - Otherwise (0.6 or less, negative included): the image is first resized to the absolute scale,
//   so that a shrunken shadow averages the shape instead of sampling it, and the transform divides
//   that scale out again, which keeps the geometry of the direct path.
// - A non-zero blur runs on a reduced copy (the pixel-scale grid when either factor exceeds 1,
//   else a quarter-size grid) that is shrunk from the output, blurred and enlarged back.
//
// Every word of the result carries the shadow colour's red, green and blue: the silhouette and the
// transform's background share them, and neither the resampler (each byte by itself; the mean and
// the interpolation of equal bytes give that byte) nor the alpha blur changes a uniform channel.
// So the work is done on the alpha alone, with results equal bit for bit to running the same
// kernels on whole words:
// - the silhouette alpha (A x a) >> 8 is a function of the source alpha alone, and the transform
//   only selects source words, so the source is transformed first and its alpha mapped after;
// - the resizes run on planes of alpha bytes (AlphaResampler), which also maps the silhouette
//   alpha on its way onto the blur grid and sets the colour on its way back.

#include "shape/ImageEffect.h"

#include "color/Color.h"
#include "color/PixelWord.h"
#include "imageeffect/Effector.h"
#include "shape/AlphaResampler.h"
#include "shape/EffectBuffer.h"
#include "shape/EffectSteps.h"
#include "shape/TransformedSize.h"
#include "util/Degree.h"
#include "util/MathUtil.h"

#include <cmath>
#include <utility>

namespace Quor {
namespace Shape {
namespace Render {

namespace {

using Quor::ImageEffect::Effector;
using Quor::ImageEffect::PixelWord;
using Quor::Util::Degree;
using Quor::Util::MathUtil;

struct ShadowColor {
    unsigned int rgb; // the colour with alpha 0: also the transform's background
    unsigned int a;   // the colour's alpha A

    // The silhouette alpha (A x a) >> 8 of a word with alpha a.
    unsigned char SilhouetteAlpha(unsigned int word) const {
        return static_cast<unsigned char>((a * PixelWord::AlphaOf(word)) >> 8);
    }
};

ShadowColor MakeShadowColor(const Color& color) {
    return {RgbWord(color), color.GetA()};
}

// The blur's grid: the reduced copy's size and the radii used on it.
ReducedGrid ChooseBlurGrid(int outWidth, int outHeight, float blurRadius, float fx, float fy) {
    const float w = static_cast<float>(static_cast<unsigned int>(outWidth));
    const float h = static_cast<float>(static_cast<unsigned int>(outHeight));
    // Reduced by the pixel scale, one grid pixel covers fx x fy output pixels: the unscaled
    // radius is the radius on the grid. A factor of 0 there gives an infinite (saturated) size.
    if (fx > 1.0f || fy > 1.0f)
        return {MathUtil::Ceil(w / fx), MathUtil::Ceil(h / fy), blurRadius, blurRadius};
    return {MathUtil::Ceil(w * 0.25f), MathUtil::Ceil(h * 0.25f), blurRadius * fx * 0.25f,
            blurRadius * fy * 0.25f};
}

// The transformed output's words hold the source alpha in their top byte; the finished shadow
// takes the silhouette alpha of it, blurred on `grid`, with the shadow colour.
void BlurOnGrid(PixelBuffer& output, int outWidth, int outHeight, const ReducedGrid& grid,
                const ShadowColor& shadow) {
    PixelBuffer reduced = AlphaResampler::Resized(output.data(), outWidth, outHeight, grid.width,
                                                  grid.height, shadow.a);
    BlurAlphaOnGrid(reduced.data(), grid);
    AlphaResampler::ResizeOnto(output.data(), outWidth, outHeight, shadow.rgb, reduced.data(),
                               grid.width, grid.height);
}

// Every buffer the shadow will allocate, checked against the work ceiling before the first one
// is: the output, the resized copy (width x height source, resized to iw x ih), the blur grid and
// the planes that carry the alpha between it and the output. Throws std::bad_alloc, a side being
// negative or a count too large.
void CheckShadowBuffers(unsigned int width, unsigned int height, const TransformedSize& size,
                        bool direct, int iw, int ih, bool blur, const ReducedGrid& grid) {
    CheckedPixelCount(size.width, size.height);
    if (!direct)
        AlphaResampler::CheckResized(width, height, iw, ih);
    if (blur) {
        AlphaResampler::CheckResized(size.width, size.height, grid.width, grid.height);
        AlphaResampler::CheckResizeOnto(grid.width, grid.height, size.width, size.height);
    }
}

// Without a blur: every word takes the silhouette alpha of its source alpha and the colour.
void PaintSilhouette(PixelBuffer& output, const ShadowColor& shadow) {
    for (unsigned int& word : output)
        word = shadow.rgb | PixelWord::Pack(shadow.SilhouetteAlpha(word), 0, 0, 0);
}

} // namespace

EffectOffset ImageEffect::OuterShadow(std::vector<unsigned int>& pixels, unsigned int width,
                                      unsigned int height, const Color& color, float blurRadius,
                                      const Degree& direction, float distance, RectAlignStyle align,
                                      float scaleX, float scaleY, const Degree& skewX,
                                      const Degree& skewY, bool /*reservedFlag*/,
                                      const Quor::Type::RectImpl<int>& rect,
                                      const std::pair<float, float>& pixelScale) {
    const float fx = pixelScale.first, fy = pixelScale.second;
    if (blurRadius * fx < 0.0f || blurRadius * fy < 0.0f)
        return {0, 0};
    if (width == 0 || height == 0 || !HoldsImage(pixels, width, height))
        return {0, 0};
    CheckedPixelCount(width, height); // the kernels take the image's sizes as int

    const TransformedSize size =
        GetTransformedSize(width, height, scaleX, scaleY, skewX, skewY, blurRadius, pixelScale);
    if (size.width == 0 || size.height == 0)
        return {0, 0};

    // The threshold is the float nearest 0.6, compared in single precision.
    const bool direct = scaleX > 0.6f && scaleY > 0.6f;
    int iw = 0, ih = 0;
    if (!direct) {
        iw = MathUtil::Ceil(static_cast<double>(width) * std::fabs(static_cast<double>(scaleX)));
        ih = MathUtil::Ceil(static_cast<double>(height) * std::fabs(static_cast<double>(scaleY)));
        if (iw == 0 || ih == 0)
            return {0, 0};
    }
    const bool blur = blurRadius * fx != 0.0f || blurRadius * fy != 0.0f;
    ReducedGrid grid = {};
    if (blur) {
        grid = ChooseBlurGrid(size.width, size.height, blurRadius, fx, fy);
        if (grid.width == 0 || grid.height == 0)
            return {0, 0};
    }
    CheckShadowBuffers(width, height, size, direct, iw, ih, blur, grid);

    PixelBuffer output = NewPixelBuffer(size.width, size.height);
    const unsigned int ow = static_cast<unsigned int>(size.width);
    const unsigned int oh = static_cast<unsigned int>(size.height);
    // The transform's words carry the (resized) source alpha; background 0 has alpha 0, whose
    // silhouette alpha is 0 as well.
    if (direct) {
        Effector::Transform(output.data(), ow, oh, pixels.data(), width, height, scaleX, scaleY,
                            -skewX, -skewY, 0u, false);
    } else {
        const PixelBuffer resized =
            AlphaResampler::Resized(pixels.data(), static_cast<int>(width),
                                    static_cast<int>(height), iw, ih, AlphaResampler::s_SameAlpha);
        Effector::Transform(output.data(), ow, oh, resized.data(), static_cast<unsigned int>(iw),
                            static_cast<unsigned int>(ih), scaleX, scaleY, -skewX, -skewY, 0u,
                            true);
    }
    const ShadowColor shadow = MakeShadowColor(color);
    if (blur)
        BlurOnGrid(output, size.width, size.height, grid, shadow);
    else
        PaintSilhouette(output, shadow);

    const EffectOffset offset =
        GetTransformedOffset(width, height, blurRadius, direction, distance, align, scaleX, scaleY,
                             skewX, skewY, rect, pixelScale);
    InstallPixels(pixels, output);
    return offset;
}

} // namespace Render
} // namespace Shape
} // namespace Quor
