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
// - the resizes run on planes of alpha bytes. The resampler treats every byte by itself and a
//   height pass keeps columns apart, so a plane packed four bytes to a pixel resamples its height
//   exactly; the width is resampled as the height of the transposed plane (the two passes apply
//   the same rule along their axis), keeping the height-then-width order of the resampler.

#include "shape/ImageEffect.h"

#include "color/Color.h"
#include "imageeffect/Effector.h"
#include "shape/EffectBuffer.h"
#include "shape/EffectSteps.h"
#include "shape/TransformedSize.h"
#include "util/Degree.h"
#include "util/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace Quor {
namespace Shape {
namespace Render {

namespace {

using Quor::ImageEffect::Effector;
using Quor::Util::Degree;
using Quor::Util::MathUtil;

// ---- Alpha planes ----

// `rows` rows of `width` alpha bytes, each row padded to a whole number of 4-byte pixels so that
// the resampler can take the plane as an image of pitch / 4 pixels per row. The bytes are left
// unset (every step writes the whole rows it reads later) except the padding, which is zeroed so
// that no pass reads an unset byte.
struct Plane {
    std::unique_ptr<unsigned int[]> words;
    std::size_t width = 0;
    std::size_t rows = 0;
    std::size_t pitch = 0; // bytes per row, a multiple of 4

    unsigned char* Row(std::size_t r) {
        return reinterpret_cast<unsigned char*>(words.get()) + r * pitch;
    }
    const unsigned char* Row(std::size_t r) const {
        return reinterpret_cast<const unsigned char*>(words.get()) + r * pitch;
    }
    int PixelsPerRow() const { return static_cast<int>(pitch / 4); }
};

Plane NewPlane(std::size_t width, std::size_t rows) {
    Plane plane;
    const std::size_t pixelsPerRow = (width + 3) / 4;
    plane.words.reset(new unsigned int[CheckedPixelCount(static_cast<std::int64_t>(pixelsPerRow),
                                                         static_cast<std::int64_t>(rows))]);
    plane.width = width;
    plane.rows = rows;
    plane.pitch = 4 * pixelsPerRow;
    if (plane.pitch != width)
        for (std::size_t r = 0; r < rows; ++r)
            std::fill(plane.Row(r) + width, plane.Row(r) + plane.pitch, 0);
    return plane;
}

// The height pass of the resampler on every column of the plane.
Plane ResizeRows(Plane src, std::size_t rows) {
    if (rows == src.rows)
        return src;
    Plane dst = NewPlane(src.width, rows);
    ResampleOrThrow(dst.words.get(), dst.PixelsPerRow(), static_cast<int>(rows), src.words.get(),
                    src.PixelsPerRow(), static_cast<int>(src.rows));
    return dst;
}

// Square tiles of a transpose: 64 rows of 64 source bytes stay in the first-level cache while
// the destination is written one contiguous run at a time.
constexpr std::size_t kTile = 64;

// Transposes src into rows given by rowOut: rowOut(c)[r] = convert(byte (r, c) of src), for every
// source row r and column c. Writes run along destination rows; reads stay within a tile.
template <class RowOut, class Convert>
void TransposeInto(const Plane& src, RowOut rowOut, Convert convert) {
    for (std::size_t r0 = 0; r0 < src.rows; r0 += kTile) {
        const std::size_t r1 = std::min(src.rows, r0 + kTile);
        const unsigned char* tileRow = src.Row(r0);
        for (std::size_t c0 = 0; c0 < src.width; c0 += kTile) {
            const std::size_t c1 = std::min(src.width, c0 + kTile);
            for (std::size_t c = c0; c < c1; ++c) {
                auto* out = rowOut(c);
                const unsigned char* in = tileRow + c;
                for (std::size_t r = r0; r < r1; ++r, in += src.pitch)
                    out[r] = convert(*in);
            }
        }
    }
}

unsigned char SameByte(unsigned char value) {
    return value;
}

Plane Transposed(const Plane& src) {
    Plane dst = NewPlane(src.rows, src.width);
    TransposeInto(
        src, [&](std::size_t c) { return dst.Row(c); }, SameByte);
    return dst;
}

// Maps `count` words to bytes in fixed chunks of 16, copied through local arrays: a fixed trip
// count without aliasing, which compilers turn into vector code for any CPU.
template <class Map>
void MapWords(unsigned char* out, const unsigned int* in, std::size_t count, Map map) {
    constexpr std::size_t kChunk = 16;
    std::size_t x = 0;
    for (; x + kChunk <= count; x += kChunk) {
        unsigned int words[kChunk];
        unsigned char bytes[kChunk];
        std::memcpy(words, in + x, sizeof words);
        for (std::size_t k = 0; k < kChunk; ++k)
            bytes[k] = map(words[k]);
        std::memcpy(out + x, bytes, kChunk);
    }
    for (; x < count; ++x)
        out[x] = map(in[x]);
}

unsigned char AlphaByte(unsigned int word) {
    return static_cast<unsigned char>(word >> 24);
}

// The alpha bytes of a width x height image as a plane.
Plane AlphaPlane(const unsigned int* image, std::size_t width, std::size_t height) {
    Plane alpha = NewPlane(width, height);
    for (std::size_t y = 0; y < height; ++y)
        MapWords(alpha.Row(y), image + y * width, width, AlphaByte);
    return alpha;
}

// Writes a transposed plane (width rows of height bytes) into words of a width x height image:
// word (x, y) = rgb | (byte (y, x) << 24).
void StoreTransposed(const Plane& transposed, unsigned int* words, std::size_t width,
                     unsigned int rgb) {
    TransposeInto(
        transposed, [=](std::size_t y) { return words + y * width; },
        [=](unsigned char alpha) { return rgb | (static_cast<unsigned int>(alpha) << 24); });
}

// The resampler's height pass, then its width pass as the height pass of the transposed plane.
// Returns the result transposed (width rows of `rows` bytes); the caller turns it back.
Plane ResizeTransposed(Plane src, std::size_t width, std::size_t rows) {
    const Plane resizedRows = ResizeRows(std::move(src), rows);
    return ResizeRows(Transposed(resizedRows), width);
}

// The last width pass runs in strips of this many output rows: a strip (output width x 64 bytes)
// stays in cache while it is read across into whole output rows.
constexpr std::size_t kStripRows = 64;

// ---- The shadow's steps ----

struct ShadowColor {
    unsigned int rgb; // the colour with alpha 0: also the transform's background
    unsigned int a;   // the colour's alpha A

    // The silhouette alpha (A x a) >> 8 of a word with alpha a.
    unsigned char SilhouetteAlpha(unsigned int word) const {
        return static_cast<unsigned char>((a * (word >> 24)) >> 8);
    }
};

ShadowColor MakeShadowColor(const Color& color) {
    const unsigned int rgb = (static_cast<unsigned int>(color.GetR()) << 16) |
                             (static_cast<unsigned int>(color.GetG()) << 8) | color.GetB();
    return {rgb, color.GetA()};
}

// The source for the resize path: the image's alpha resized to iw x ih, as words whose alpha
// byte is that alpha (the other bytes 0).
PixelBuffer ResizedAlpha(const unsigned int* image, unsigned int width, unsigned int height, int iw,
                         int ih) {
    const Plane transposed =
        ResizeTransposed(AlphaPlane(image, width, height), static_cast<std::size_t>(iw),
                         static_cast<std::size_t>(ih));
    PixelBuffer resized = NewPixelBuffer(iw, ih);
    StoreTransposed(transposed, resized.data(), static_cast<std::size_t>(iw), 0u);
    return resized;
}

// The blur's grid: the reduced copy's size and the radii used on it.
struct BlurGrid {
    int width;
    int height;
    float radiusX;
    float radiusY;
};

BlurGrid ChooseBlurGrid(int outWidth, int outHeight, float blurRadius, float fx, float fy) {
    const float w = static_cast<float>(static_cast<unsigned int>(outWidth));
    const float h = static_cast<float>(static_cast<unsigned int>(outHeight));
    // Reduced by the pixel scale, one grid pixel covers fx x fy output pixels: the unscaled
    // radius is the radius on the grid. A factor of 0 there gives an infinite (saturated) size.
    if (fx > 1.0f || fy > 1.0f)
        return {MathUtil::Ceil(w / fx), MathUtil::Ceil(h / fy), blurRadius, blurRadius};
    return {MathUtil::Ceil(w * 0.25f), MathUtil::Ceil(h * 0.25f), blurRadius * fx * 0.25f,
            blurRadius * fy * 0.25f};
}

// Shrinks the silhouette alpha of the transformed output (ow x oh words holding the source alpha
// in their top byte) to sw x sh. Returns the result transposed (sw rows of sh bytes).
Plane ShrinkToGrid(const PixelBuffer& output, std::size_t ow, std::size_t oh, std::size_t sw,
                   std::size_t sh, const ShadowColor& shadow) {
    Plane full = NewPlane(ow, oh);
    const ShadowColor color = shadow; // a local copy, which the byte stores cannot alias
    const auto silhouette = [color](unsigned int word) { return color.SilhouetteAlpha(word); };
    for (std::size_t y = 0; y < oh; ++y)
        MapWords(full.Row(y), output.data() + y * ow, ow, silhouette);
    return ResizeTransposed(std::move(full), sw, sh);
}

// Enlarges the grid's alpha (sw x sh words) into all ow x oh words of the output, with the shadow
// colour: the height pass on the small plane, then the width pass on its transposed columns, strip
// by strip of output rows, each strip stored straight into the output.
void EnlargeFromGrid(const PixelBuffer& reduced, std::size_t sw, std::size_t sh,
                     PixelBuffer& output, std::size_t ow, std::size_t oh, unsigned int rgb) {
    const Plane columns =
        Transposed(ResizeRows(AlphaPlane(reduced.data(), sw, sh), oh)); // sw rows of oh bytes
    for (std::size_t y0 = 0; y0 < oh; y0 += kStripRows) {
        const std::size_t count = std::min(kStripRows, oh - y0);
        Plane strip = NewPlane(count, sw);
        for (std::size_t x = 0; x < sw; ++x)
            std::copy(columns.Row(x) + y0, columns.Row(x) + y0 + count, strip.Row(x));
        const Plane widened = ResizeRows(std::move(strip), ow); // ow rows of `count` bytes
        // Whole output rows in turn: the strip is small enough to stay in cache while read
        // across, and the output is written front to back.
        for (std::size_t c = 0; c < count; ++c) {
            unsigned int* out = output.data() + (y0 + c) * ow;
            const unsigned char* in = widened.Row(0) + c;
            for (std::size_t x = 0; x < ow; ++x)
                out[x] = rgb | (static_cast<unsigned int>(in[x * widened.pitch]) << 24);
        }
    }
}

// The transformed output's words hold the source alpha in their top byte; the finished shadow
// takes the silhouette alpha of it, blurred on `grid`, with the shadow colour.
void BlurOnGrid(PixelBuffer& output, int outWidth, int outHeight, const BlurGrid& grid,
                const ShadowColor& shadow) {
    const std::size_t ow = static_cast<std::size_t>(outWidth);
    const std::size_t oh = static_cast<std::size_t>(outHeight);
    const std::size_t sw = static_cast<std::size_t>(grid.width);
    const std::size_t sh = static_cast<std::size_t>(grid.height);
    // The grid's words first: a size that cannot be had throws before any other work.
    PixelBuffer reduced = NewPixelBuffer(grid.width, grid.height);
    StoreTransposed(ShrinkToGrid(output, ow, oh, sw, sh, shadow), reduced.data(), sw, 0u);
    BlurAlphaOrThrow(reduced.data(), grid.width, grid.height, grid.radiusX, grid.radiusY);
    EnlargeFromGrid(reduced, sw, sh, output, ow, oh, shadow.rgb);
}

// Throws std::bad_alloc unless a plane of `rows` rows of `width` bytes (NewPlane) fits the work
// ceiling. Both are at least 0 where it is called.
void CheckPlane(std::int64_t width, std::int64_t rows) {
    CheckedPixelCount((width + 3) / 4, rows);
}

// Every buffer the shadow will allocate, checked against the work ceiling before the first one
// is: the output, the resized copy and its planes (width x height source, resized to iw x ih), the
// blur grid and the planes that carry the alpha between it and the output. A plane mixing a grid
// side with an output side can outgrow both (a grid much wider and an output much taller), so
// each is checked on its own. Throws std::bad_alloc, a side being negative or a count too large.
void CheckShadowBuffers(unsigned int width, const TransformedSize& size, bool direct, int iw,
                        int ih, bool blur, const BlurGrid& grid) {
    const std::int64_t ow = size.width, oh = size.height;
    CheckedPixelCount(ow, oh);
    if (!direct) {
        CheckedPixelCount(iw, ih);
        CheckPlane(width, ih); // ResizeTransposed: the height pass,
        CheckPlane(ih, width); // its transpose,
        CheckPlane(ih, iw);    // and the width pass
    }
    if (blur) {
        const std::int64_t gw = grid.width, gh = grid.height;
        CheckedPixelCount(gw, gh);
        CheckPlane(ow, gh); // ShrinkToGrid
        CheckPlane(gh, ow);
        CheckPlane(gh, gw);
        CheckPlane(gw, oh); // EnlargeFromGrid: the height pass, its transpose, the strips
        CheckPlane(oh, gw);
        const std::int64_t strip = std::min(static_cast<std::int64_t>(kStripRows), oh);
        CheckPlane(strip, gw);
        CheckPlane(strip, ow);
    }
}

// Without a blur: every word takes the silhouette alpha of its source alpha and the colour.
void PaintSilhouette(PixelBuffer& output, const ShadowColor& shadow) {
    for (unsigned int& word : output)
        word = shadow.rgb | (static_cast<unsigned int>(shadow.SilhouetteAlpha(word)) << 24);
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
    BlurGrid grid = {};
    if (blur) {
        grid = ChooseBlurGrid(size.width, size.height, blurRadius, fx, fy);
        if (grid.width == 0 || grid.height == 0)
            return {0, 0};
    }
    CheckShadowBuffers(width, size, direct, iw, ih, blur, grid);

    PixelBuffer output = NewPixelBuffer(size.width, size.height);
    const unsigned int ow = static_cast<unsigned int>(size.width);
    const unsigned int oh = static_cast<unsigned int>(size.height);
    // The transform's words carry the (resized) source alpha; background 0 has alpha 0, whose
    // silhouette alpha is 0 as well.
    if (direct) {
        Effector::Transform(output.data(), ow, oh, pixels.data(), width, height, scaleX, scaleY,
                            -skewX, -skewY, 0u, false);
    } else {
        const PixelBuffer resized = ResizedAlpha(pixels.data(), width, height, iw, ih);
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
