// Glow: a halo of one colour around the shape's silhouette, on an image larger than the shape by
// a margin of Ceil(radius x factor) on each side. The shape's own pixels are not drawn.
//
// Plan: the silhouette (white with the shape's alpha) is blurred on a reduced grid, so the blurs
// cost a fraction of the output whatever the radius; the order blur (spreads the alpha outward),
// ceiling (everything it reached becomes opaque: the widened silhouette), blur again (softens the
// widened edge) is the effect's look and stays as it is. Both blurs use a third of the radius.
// - Both pixel-scale factors above 1: the image is reduced by them, the silhouette laid out on a
//   grid layer with a margin of Ceil(radius) grid pixels (the unscaled radius counts grid pixels
//   there), blurred and painted in the glow colour on the grid, and only the finished layer is
//   enlarged to the output size.
// - Otherwise: the silhouette is laid out at the output size, a quarter-size copy of it is blurred
//   and enlarged back over it, and the layer is painted in the glow colour.
// Painting gives alpha (A(colour) x a) >> 8, so an opaque colour over alpha 255 gives 254. The
// vector takes the finished buffer as the last step.

#include "shape/ImageEffect.h"

#include "color/Color.h"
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

// A size with no pixels along either axis is no layer. (Both sides cannot be negative: that takes
// two negative margins, which Glow refuses; one negative side reaches NewPixelBuffer and throws.)
bool IsEmptySize(std::int64_t width, std::int64_t height) {
    return width == 0 || height == 0;
}

// The source image, as the kernels take it.
struct Image {
    unsigned int* pixels;
    int width;
    int height;
};

// Blur, ceiling, blur on the alpha of a grid's words.
void SpreadAndSoften(unsigned int* words, const ReducedGrid& grid) {
    BlurAlphaOnGrid(words, grid);
    Effector::AlphaCeil(words, grid.width, grid.height);
    BlurAlphaOnGrid(words, grid);
}

// Every word of the layer becomes the glow colour with alpha (A(colour) x alpha) >> 8.
void Paint(PixelBuffer& layer, int width, int height, unsigned int colorWord) {
    Effector::CopyAlphaImage(layer.data(), width, height, layer.data(), width, height, 0, 0,
                             colorWord);
}

// The glow built on the grid reduced by the pixel scale and enlarged to outWidth x outHeight.
// Empty when the grid or the layer has no pixels.
PixelBuffer GlowOnScaledGrid(const Image& image, std::int64_t outWidth, std::int64_t outHeight,
                             float radius, const std::pair<float, float>& pixelScale,
                             unsigned int colorWord) {
    const int sw = MathUtil::Ceil(static_cast<float>(image.width) / pixelScale.first);
    const int sh = MathUtil::Ceil(static_cast<float>(image.height) / pixelScale.second);
    const int margin = MathUtil::Ceil(radius);
    if (sw <= 0 || sh <= 0 || margin <= 0)
        return PixelBuffer();
    const std::int64_t lw = sw + 2 * static_cast<std::int64_t>(margin);
    const std::int64_t lh = sh + 2 * static_cast<std::int64_t>(margin);
    // Every buffer is checked against the work ceiling before the first is allocated, the
    // output included, so that no reduced layer is built and blurred for an output refused later.
    CheckedPixelCount(outWidth, outHeight);
    CheckedPixelCount(lw, lh);

    PixelBuffer layer;
    {
        PixelBuffer reduced = NewPixelBuffer(sw, sh);
        ResampleOrThrow(reduced.data(), sw, sh, image.pixels, image.width, image.height);
        layer = NewPixelBuffer(lw, lh); // within the work ceiling: lw and lh fit an int
        Effector::CopyAlpha(layer.data(), static_cast<int>(lw), static_cast<int>(lh),
                            reduced.data(), sw, sh, margin, margin);
    }
    // The layer is itself the reduced grid; a third of the radius per blur.
    const float blur = radius / 3.0f;
    SpreadAndSoften(layer.data(), {static_cast<int>(lw), static_cast<int>(lh), blur, blur});
    Paint(layer, static_cast<int>(lw), static_cast<int>(lh), colorWord);

    PixelBuffer output = NewPixelBuffer(outWidth, outHeight);
    ResampleOrThrow(output, static_cast<int>(outWidth), static_cast<int>(outHeight), layer,
                    static_cast<int>(lw), static_cast<int>(lh));
    return output;
}

// The glow laid out at the output size W x H with the image at (gx, gy), blurred on a quarter
// grid. Empty when the output or the grid has no pixels.
PixelBuffer GlowOnQuarterGrid(const Image& image, std::int64_t outWidth, std::int64_t outHeight,
                              int gx, int gy, float radius,
                              const std::pair<float, float>& pixelScale, unsigned int colorWord) {
    if (IsEmptySize(outWidth, outHeight))
        return PixelBuffer();
    // The quarter grid is smaller than the layer, which is the first and largest buffer.
    PixelBuffer layer = NewPixelBuffer(outWidth, outHeight); // W and H now fit an int
    const int W = static_cast<int>(outWidth), H = static_cast<int>(outHeight);
    Effector::CopyAlpha(layer.data(), W, H, image.pixels, image.width, image.height, gx, gy);

    const int qw = MathUtil::Ceil(static_cast<float>(W) * 0.25f);
    const int qh = MathUtil::Ceil(static_cast<float>(H) * 0.25f);
    if (qw <= 0 || qh <= 0)
        return PixelBuffer();
    // The scaled radius shrinks with the grid by a quarter; a third of it per blur.
    const float blurX = radius * pixelScale.first * 0.25f / 3.0f;
    const float blurY = radius * pixelScale.second * 0.25f / 3.0f;
    OnReducedGrid(layer.data(), W, H, {qw, qh, blurX, blurY}, SpreadAndSoften);
    Paint(layer, W, H, colorWord);
    return layer;
}

} // namespace

Quor::Type::RectImpl<float> ImageEffect::GetGlowEffectRect(const Quor::Type::RectImpl<float>& rect,
                                                           float radius) {
    Quor::Type::RectImpl<float> grown = rect;
    grown.Grow(radius); // 2 x radius is radius + radius exactly
    return grown;
}

EffectOffset ImageEffect::Glow(std::vector<unsigned int>& pixels, unsigned int width,
                               unsigned int height, Color color, float radius,
                               const Quor::Type::RectImpl<int>& rect,
                               const std::pair<float, float>& pixelScale) {
    const EffectOffset none{0, 0};
    if (width == 0 || height == 0 || !HoldsImage(pixels, width, height))
        return none;
    // The image is read through int sizes: above the work ceiling this throws.
    CheckedPixelCount(width, height);
    const Image image{pixels.data(), static_cast<int>(width), static_cast<int>(height)};

    const int gx = MathUtil::Ceil(radius * pixelScale.first);
    const int gy = MathUtil::Ceil(radius * pixelScale.second);
    if (gx <= 0 && gy <= 0)
        return none;
    // A negative margin (from a negative factor) may leave a negative side: NewPixelBuffer throws.
    const std::int64_t outWidth =
        static_cast<std::int64_t>(width) + 2 * static_cast<std::int64_t>(gx);
    const std::int64_t outHeight =
        static_cast<std::int64_t>(height) + 2 * static_cast<std::int64_t>(gy);

    const unsigned int colorWord = ColorWord(color);
    PixelBuffer output =
        pixelScale.first > 1.0f && pixelScale.second > 1.0f
            ? GlowOnScaledGrid(image, outWidth, outHeight, radius, pixelScale, colorWord)
            : GlowOnQuarterGrid(image, outWidth, outHeight, gx, gy, radius, pixelScale, colorWord);
    if (output.empty())
        return none;
    InstallPixels(pixels, output);

    // -(gx + rect.x) in two's-complement 32-bit arithmetic: a shape far out near the int limits
    // wraps instead of overflowing.
    const auto negatedSum = [](int margin, int corner) {
        return static_cast<int>(
            0u - (static_cast<unsigned int>(margin) + static_cast<unsigned int>(corner)));
    };
    return EffectOffset{negatedSum(gx, rect.x), negatedSum(gy, rect.y)};
}

} // namespace Render
} // namespace Shape
} // namespace Quor
