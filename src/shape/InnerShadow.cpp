// Inner shadow: a band of the shadow colour inside the shape, along the edge on the side that the
// direction points to, softened by a blur and composited over the image, which keeps its size.
//
// Plan: the shadow is a layer larger than the image by the blur margins. It holds the shadow
// colour everywhere except under a copy of the silhouette moved against the direction, where its
// alpha becomes (A x (255 - a)) >> 8; its alpha is blurred, masked by the shape's own alpha (so the
// shadow stays inside the shape) and the image area of the layer is composited source-over onto a
// copy of the image. The blur never runs at full size:
// - Both pixel-scale factors above 1: the image is reduced by them and the layer is built on that
//   grid, where the unscaled radius and distance already count grid pixels; the blurred layer is
//   enlarged to the full layer (margins Ceil(radius x factor)).
// - Otherwise: the layer is built at full size with the scaled distance, and its alpha is blurred
//   on a quarter-size copy with a quarter of the scaled radius, enlarged back over the layer.
// A margin or a composite corner below 0 (a negative radius or pixel-scale factor) is refused:
// the composite would start outside the layer.
//
// Every word of the layer carries the shadow colour's red, green and blue (the resampler keeps a
// uniform byte and the blur writes alpha only), so only its alpha varies; the kernels still run on
// whole words. The products shifted by 8 are the kernels' own (an opaque colour over an opaque
// pixel gives 254), as is the loss of one colour level where a transparent layer pixel meets an
// opaque one ((255 x d) >> 8). The vector takes the finished buffer as the last step.

#include "shape/ImageEffect.h"

#include "color/Color.h"
#include "imageeffect/Effector.h"
#include "shape/EffectBuffer.h"
#include "shape/EffectSteps.h"
#include "util/Degree.h"
#include "util/MathUtil.h"
#include "util/SaturatingCast.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace Quor {
namespace Shape {
namespace Render {

namespace {

using Quor::ImageEffect::Effector;
using Quor::Util::MathUtil;
using Quor::Util::SaturatingCast;
using Quor::Util::SaturatingNarrow;

// The source image, as the kernels take it.
struct Image {
    unsigned int* pixels;
    int width;
    int height;
};

// The direction's cosine and sine and the shadow parameters shared by both paths.
struct Shadow {
    unsigned int colorWord;
    float blurRadius;
    double cosine;
    double sine;
    float distance;
};

// A finished shadow layer: width x height words, the image area starting at (marginX, marginY).
struct Layer {
    PixelBuffer words;
    int width = 0;
    int height = 0;
    int marginX = 0;
    int marginY = 0;
};

// The words of a layer of (innerWidth + 2 marginX) x (innerHeight + 2 marginY); throws
// std::bad_alloc when a side is negative or the count is above the work ceiling.
std::size_t CheckLayerSize(int innerWidth, int innerHeight, int marginX, int marginY) {
    return CheckedPixelCount(innerWidth + 2 * static_cast<std::int64_t>(marginX),
                             innerHeight + 2 * static_cast<std::int64_t>(marginY));
}

// A layer of (innerWidth + 2 marginX) x (innerHeight + 2 marginY) words, zero-filled; the sizes
// then fit an int. Throws std::bad_alloc as CheckLayerSize does.
Layer NewLayer(int innerWidth, int innerHeight, int marginX, int marginY) {
    const std::int64_t w = innerWidth + 2 * static_cast<std::int64_t>(marginX);
    const std::int64_t h = innerHeight + 2 * static_cast<std::int64_t>(marginY);
    Layer layer;
    layer.words = PixelBuffer(CheckLayerSize(innerWidth, innerHeight, marginX, marginY), 0u);
    layer.width = static_cast<int>(w);
    layer.height = static_cast<int>(h);
    layer.marginX = marginX;
    layer.marginY = marginY;
    return layer;
}

// The layer's colour everywhere but under the shape placed at its margin corner moved by
// (-dx, -dy). The corner is formed in 64 bits and saturated to the int range: beyond it the placed
// copy lies wholly outside any layer, and so it does at the saturated value.
void CutSilhouette(Layer& layer, unsigned int* shape, int shapeWidth, int shapeHeight,
                   std::int64_t dx, std::int64_t dy, unsigned int colorWord) {
    Effector::CopyInverseAlphaImage(layer.words.data(), layer.width, layer.height, shape,
                                    shapeWidth, shapeHeight,
                                    SaturatingNarrow<int>(layer.marginX - dx),
                                    SaturatingNarrow<int>(layer.marginY - dy), colorWord);
}

// The layer built on the grid reduced by the pixel scale and enlarged to the full layer. False
// (nothing to draw) when the grid is empty or a margin is negative.
bool ShadowOnScaledGrid(const Image& image, const Shadow& shadow,
                        const std::pair<float, float>& pixelScale, Layer& full) {
    const float fx = pixelScale.first, fy = pixelScale.second;
    const int sw = MathUtil::Ceil(static_cast<float>(image.width) / fx);
    const int sh = MathUtil::Ceil(static_cast<float>(image.height) / fy);
    if (sw <= 0 || sh <= 0)
        return false;
    const int m = MathUtil::Ceil(shadow.blurRadius);
    // With both factors above 1, a reduced margin of 0 or more can still give a full margin of -1
    // (a radius in (-1, -1/f]).
    const int bx = MathUtil::Ceil(shadow.blurRadius * fx);
    const int by = MathUtil::Ceil(shadow.blurRadius * fy);
    if (m < 0 || bx < 0 || by < 0)
        return false;
    // The full layer is the largest buffer: checked against the work ceiling, with the grid's,
    // before the grid is built and blurred.
    CheckLayerSize(image.width, image.height, bx, by);
    CheckLayerSize(sw, sh, m, m);

    Layer grid;
    {
        PixelBuffer reduced = NewPixelBuffer(sw, sh);
        ResampleOrThrow(reduced.data(), sw, sh, image.pixels, image.width, image.height);
        grid = NewLayer(sw, sh, m, m);
        // The reduced copy is in unscaled units: the distance is not scaled.
        const auto dx = SaturatingCast<int>(shadow.cosine * shadow.distance);
        const auto dy = SaturatingCast<int>(shadow.distance * shadow.sine);
        CutSilhouette(grid, reduced.data(), sw, sh, dx, dy, shadow.colorWord);
    }
    // The unscaled radius counts grid pixels.
    if (m > 0)
        BlurAlphaOrThrow(grid.words.data(), grid.width, grid.height, shadow.blurRadius,
                         shadow.blurRadius);

    full = NewLayer(image.width, image.height, bx, by);
    ResampleOrThrow(full.words, full.width, full.height, grid.words, grid.width, grid.height);
    return true;
}

// The layer built at full size, its alpha blurred on a quarter-size copy. False (nothing to draw)
// when a margin is negative.
bool ShadowAtFullSize(const Image& image, const Shadow& shadow,
                      const std::pair<float, float>& pixelScale, Layer& layer) {
    const float fx = pixelScale.first, fy = pixelScale.second;
    const int mx = MathUtil::Ceil(fx * shadow.blurRadius);
    const int my = MathUtil::Ceil(shadow.blurRadius * fy);
    if (mx < 0 || my < 0)
        return false;

    layer = NewLayer(image.width, image.height, mx, my);
    const auto dx = SaturatingCast<int>(shadow.cosine * shadow.distance * fx);
    const auto dy = SaturatingCast<int>(shadow.distance * shadow.sine * fy);
    CutSilhouette(layer, image.pixels, image.width, image.height, dx, dy, shadow.colorWord);

    const float radiusX = shadow.blurRadius * fx;
    const float radiusY = shadow.blurRadius * fy;
    if (!(radiusX > 0.0f || radiusY > 0.0f))
        return true;
    const int qw = MathUtil::Ceil(static_cast<float>(layer.width) * 0.25f);
    const int qh = MathUtil::Ceil(static_cast<float>(layer.height) * 0.25f);
    if (qw <= 0 || qh <= 0)
        return false;
    // The scaled radius shrinks with the grid by a quarter.
    OnReducedGrid(layer.words.data(), layer.width, layer.height,
                  {qw, qh, radiusX * 0.25f, radiusY * 0.25f}, BlurAlphaOnGrid);
    return true;
}

// The layer's alpha cut to the shape, and its image area composited over result.
void CompositeOver(PixelBuffer& result, const Image& image, Layer& layer) {
    Effector::MaskAlphaImage(layer.words.data(), layer.width, layer.height, image.pixels,
                             image.width, image.height, layer.marginX, layer.marginY);
    const Quor::Type::RectImpl<int> dstRect{true, 0, 0, image.width, image.height};
    const Quor::Type::RectImpl<int> srcRect{true, layer.marginX, layer.marginY, layer.width,
                                            layer.height};
    Effector::BlendNormal(
        reinterpret_cast<unsigned char*>(result.data()), image.width, image.height, dstRect,
        reinterpret_cast<unsigned char*>(layer.words.data()), layer.width, layer.height, srcRect);
}

} // namespace

EffectOffset ImageEffect::InnerShadow(std::vector<unsigned int>& pixels, unsigned int width,
                                      unsigned int height, Color color, float blurRadius,
                                      Quor::Util::Degree direction, float distance,
                                      const std::pair<float, float>& pixelScale) {
    const EffectOffset none{0, 0};
    if (width == 0 || height == 0 || !HoldsImage(pixels, width, height))
        return none;
    // The image is read through int sizes: above the work ceiling this throws.
    const std::size_t count = CheckedPixelCount(width, height);
    const Image image{pixels.data(), static_cast<int>(width), static_cast<int>(height)};

    const double theta = direction.ToRadian();
    const Shadow shadow{ColorWord(color), blurRadius, std::cos(theta), std::sin(theta), distance};
    Layer layer;
    const bool drawn = pixelScale.first > 1.0f && pixelScale.second > 1.0f
                           ? ShadowOnScaledGrid(image, shadow, pixelScale, layer)
                           : ShadowAtFullSize(image, shadow, pixelScale, layer);
    if (!drawn)
        return none;

    PixelBuffer result(pixels.data(), pixels.data() + count);
    CompositeOver(result, image, layer);
    InstallPixels(pixels, result);
    return none;
}

} // namespace Render
} // namespace Shape
} // namespace Quor
