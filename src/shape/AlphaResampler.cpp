// The resampler on planes of alpha bytes.
//
// Plan: the resampler resizes the height first, then the width, each byte by itself, and a height
// pass keeps columns apart. So a plane of alpha bytes, packed four to a resampler pixel, resizes
// its height exactly as the alpha bytes of the whole words would; the width is resized as the
// height of the transposed plane (the two passes apply the same rule along their axis), which
// keeps the height-then-width order:
// - Resized: the alpha plane of the source, its height pass, the transpose, the width pass, and
//   the result transposed back into the new words while they are packed. Every plane is at most
//   a quarter of the words it stands for.
// - ResizeOnto, for a destination larger than the source: the height pass and the transpose as
//   above, then the width pass in strips of output rows, each strip stored straight into the
//   destination, so that the only planes of the destination's height are the narrow ones of the
//   source's width.
// Transposes run in square tiles and the alpha bytes are gathered in fixed chunks, so both stay
// in cache and vectorise.

#include "shape/AlphaResampler.h"

#include "color/PixelWord.h"
#include "shape/EffectSteps.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace Quor {
namespace Shape {
namespace Render {

namespace {

using Quor::ImageEffect::PixelWord;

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

// Resampler pixels in a row of `width` bytes.
std::int64_t PixelsPerRow(std::int64_t width) {
    return (width + 3) / 4;
}

Plane NewPlane(std::size_t width, std::size_t rows) {
    Plane plane;
    const std::size_t pixelsPerRow =
        static_cast<std::size_t>(PixelsPerRow(static_cast<std::int64_t>(width)));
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

// Throws std::bad_alloc unless a plane of `rows` rows of `width` bytes (NewPlane) fits the work
// ceiling; a negative side never does.
void CheckPlane(std::int64_t width, std::int64_t rows) {
    if (width < 0)
        throw std::bad_alloc();
    CheckedPixelCount(PixelsPerRow(width), rows);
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

// Square tiles of a transpose: 64 rows of 64 source bytes (4 KiB) stay in the first-level cache
// while the destination is written one contiguous run at a time.
constexpr std::size_t s_TileSide = 64;

// Transposes src into rows given by rowOut: rowOut(c)[r] = convert(byte (r, c) of src), for every
// source row r and column c. Writes run along destination rows; reads stay within a tile.
template <class RowOut, class Convert>
void TransposeInto(const Plane& src, RowOut rowOut, Convert convert) {
    for (std::size_t r0 = 0; r0 < src.rows; r0 += s_TileSide) {
        const std::size_t r1 = std::min(src.rows, r0 + s_TileSide);
        const unsigned char* tileRow = src.Row(r0);
        for (std::size_t c0 = 0; c0 < src.width; c0 += s_TileSide) {
            const std::size_t c1 = std::min(src.width, c0 + s_TileSide);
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
    constexpr std::size_t s_Chunk = 16;
    std::size_t x = 0;
    for (; x + s_Chunk <= count; x += s_Chunk) {
        unsigned int words[s_Chunk];
        unsigned char bytes[s_Chunk];
        std::memcpy(words, in + x, sizeof words);
        for (std::size_t k = 0; k < s_Chunk; ++k)
            bytes[k] = map(words[k]);
        std::memcpy(out + x, bytes, s_Chunk);
    }
    for (; x < count; ++x)
        out[x] = map(in[x]);
}

// The alpha bytes of a width x height image as a plane, each alpha a taken as (factor x a) >> 8.
Plane AlphaPlane(const unsigned int* image, std::size_t width, std::size_t height,
                 unsigned int factor) {
    Plane alpha = NewPlane(width, height);
    // factor is a local copy, which the byte stores cannot alias.
    const auto scaled = [factor](unsigned int word) {
        return static_cast<unsigned char>((factor * PixelWord::AlphaOf(word)) >> 8);
    };
    for (std::size_t y = 0; y < height; ++y)
        MapWords(alpha.Row(y), image + y * width, width, scaled);
    return alpha;
}

// The height pass, then the width pass as the height pass of the transposed plane: the result
// transposed (width rows of `rows` bytes). Each plane is freed as soon as the next is made, the
// height pass's when this returns.
Plane ResizeTransposed(Plane src, std::size_t width, std::size_t rows) {
    const Plane resizedRows = ResizeRows(std::move(src), rows);
    return ResizeRows(Transposed(resizedRows), width);
}

// The width pass of ResizeOnto runs in strips of this many output rows: a strip (output width x
// 64 bytes) stays in cache while it is read across into whole output rows.
constexpr std::size_t s_StripRows = 64;

} // namespace

PixelBuffer AlphaResampler::Resized(const unsigned int* src, int srcWidth, int srcHeight,
                                    int dstWidth, int dstHeight, unsigned int alphaFactor) {
    const std::size_t sw = static_cast<std::size_t>(srcWidth);
    const std::size_t dw = static_cast<std::size_t>(dstWidth);
    const std::size_t dh = static_cast<std::size_t>(dstHeight);
    const Plane transposed =
        ResizeTransposed(AlphaPlane(src, sw, static_cast<std::size_t>(srcHeight), alphaFactor), dw,
                         dh); // dw rows of dh bytes
    PixelBuffer words = NewPixelBuffer(dstWidth, dstHeight);
    // word (x, y) = byte (y, x) of the transposed result as its alpha
    TransposeInto(
        transposed, [&](std::size_t y) { return words.data() + y * dw; },
        [](unsigned char alpha) { return PixelWord::Pack(alpha, 0, 0, 0); });
    return words;
}

void AlphaResampler::ResizeOnto(unsigned int* dst, int dstWidth, int dstHeight, unsigned int rgb,
                                const unsigned int* src, int srcWidth, int srcHeight) {
    const std::size_t sw = static_cast<std::size_t>(srcWidth);
    const std::size_t dw = static_cast<std::size_t>(dstWidth);
    const std::size_t dh = static_cast<std::size_t>(dstHeight);
    const Plane columns =
        Transposed(ResizeRows(AlphaPlane(src, sw, static_cast<std::size_t>(srcHeight), s_SameAlpha),
                              dh)); // sw rows of dh bytes
    for (std::size_t y0 = 0; y0 < dh; y0 += s_StripRows) {
        const std::size_t count = std::min(s_StripRows, dh - y0);
        Plane strip = NewPlane(count, sw);
        for (std::size_t x = 0; x < sw; ++x)
            std::copy(columns.Row(x) + y0, columns.Row(x) + y0 + count, strip.Row(x));
        const Plane widened = ResizeRows(std::move(strip), dw); // dw rows of `count` bytes
        // Whole output rows in turn: the strip is small enough to stay in cache while read
        // across, and the output is written front to back.
        for (std::size_t c = 0; c < count; ++c) {
            unsigned int* out = dst + (y0 + c) * dw;
            const unsigned char* in = widened.Row(0) + c;
            for (std::size_t x = 0; x < dw; ++x)
                out[x] = rgb | PixelWord::Pack(in[x * widened.pitch], 0, 0, 0);
        }
    }
}

void AlphaResampler::CheckResized(std::int64_t srcWidth, std::int64_t srcHeight,
                                  std::int64_t dstWidth, std::int64_t dstHeight) {
    CheckPlane(srcWidth, srcHeight); // the source's alphas,
    CheckPlane(srcWidth, dstHeight); // the height pass,
    CheckPlane(dstHeight, srcWidth); // its transpose,
    CheckPlane(dstHeight, dstWidth); // the width pass
    CheckedPixelCount(dstWidth, dstHeight);
}

void AlphaResampler::CheckResizeOnto(std::int64_t srcWidth, std::int64_t srcHeight,
                                     std::int64_t dstWidth, std::int64_t dstHeight) {
    CheckPlane(srcWidth, srcHeight); // the source's alphas,
    CheckPlane(srcWidth, dstHeight); // the height pass,
    CheckPlane(dstHeight, srcWidth); // its transpose,
    const std::int64_t strip = std::min(static_cast<std::int64_t>(s_StripRows), dstHeight);
    CheckPlane(strip, srcWidth); // a strip of it
    CheckPlane(strip, dstWidth); // and the strip's width pass
}

} // namespace Render
} // namespace Shape
} // namespace Quor
