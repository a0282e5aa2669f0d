// Alpha masks, the linear alpha fade and the two compositing kernels.
//
// Plan:
// - AddGradientAlpha projects every pixel onto the ramp direction with one column table and one
//   row table (running float sums), so a pixel costs one float addition, one rounding and one
//   table read. The ramp table only covers the indices the image can reach: the float sum is
//   monotonic in both terms, so the smallest and largest index come from the extreme table
//   entries. That keeps the table no larger than the image's extent along the ramp however far
//   away the end points lie; all positions and indices are 64-bit.
// - The placement kernels share one overlap computation (64-bit, so any offset is safe) and one
//   row loop; the two that derive alpha from a colour tabulate the 256 products once.
// - The compositing kernels clip their region against all four edges of both images. A negative
//   corner advances both corners together, which leaves the pairing of pixels as it was.
// Products of two alphas are shifted right by 8 (not divided by 255), so 255 x 255 gives 254; the
// shape effects depend on that.

#include "imageeffect/Effector.h"

#include "color/PixelWord.h"
#include "util/WorkCeiling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace Quor {
namespace ImageEffect {

namespace {

// ---- Linear alpha fade ----

// The largest ramp table the finer resolutions may use; beyond it one entry per pixel is kept.
constexpr double s_MaxFineRampEntries = 65536.0;

struct RampResolution {
    int perPixel;  // S: ramp entries per pixel of length
    int64_t count; // n: entries of the whole ramp, at least 1
};

// The finest of 64, 32, ..., 2 entries per pixel whose ramp stays within 65536 entries, else one.
// n = (int)((len + 0.5) x S) <= 65536 exactly when the product is below 65537.
RampResolution ChooseRampResolution(float length) {
    const double rounded = static_cast<double>(length) + 0.5;
    for (int perPixel = 64; perPixel >= 2; perPixel /= 2) {
        const double count = rounded * perPixel;
        if (count < s_MaxFineRampEntries + 1.0)
            return {perPixel, static_cast<int64_t>(count)};
    }
    // length <= |dx| + |dy| < 2^33, so this fits; length >= 1 makes it at least 1.
    return {1, static_cast<int64_t>(rounded)};
}

// The ramp index of a projected position: rounded half up, limited to 0..count-1. The clamping is
// done in double so that no out-of-range value is converted.
inline int64_t RampIndex(float position, int64_t count) {
    const double t = static_cast<double>(position) + 0.5;
    if (!(t >= 1.0))
        return 0;
    const double last = static_cast<double>(count - 1);
    if (t >= last)
        return count - 1;
    return static_cast<int64_t>(t);
}

// i x magnitude = quotient x count + remainder, for 0 <= i < count < 2^34 and magnitude < 2^32:
// the product needs up to 66 bits.
struct Quotient {
    uint64_t quotient;
    uint64_t remainder;
};
inline Quotient DivideProduct(int64_t i, uint64_t magnitude, uint64_t count) {
    const unsigned __int128 product = static_cast<unsigned __int128>(i) * magnitude;
    return {static_cast<uint64_t>(product / count), static_cast<uint64_t>(product % count)};
}

// The ramp values alpha0 + trunc(i x (alpha1 - alpha0) / count) for i = first..last, kept in
// 0..65536: any value below 0 gives alpha 0 and any value from 65536 on gives 255 for every pixel
// alpha, so the clamp changes no result and keeps the per-pixel product in 32 bits. The quotient
// is carried forward by its remainder instead of dividing per entry.
std::vector<int> BuildRamp(int64_t first, int64_t last, int64_t count, int alpha0, int alpha1) {
    std::vector<int> ramp(static_cast<size_t>(last - first + 1));
    const int64_t difference = static_cast<int64_t>(alpha1) - alpha0;
    const uint64_t magnitude = static_cast<uint64_t>(difference < 0 ? -difference : difference);
    const int64_t sign = difference < 0 ? -1 : 1;
    const uint64_t n = static_cast<uint64_t>(count);
    const uint64_t wholeStep = magnitude / n;
    const uint64_t partStep = magnitude % n;
    const Quotient start = DivideProduct(first, magnitude, n);
    uint64_t quotient = start.quotient;
    uint64_t remainder = start.remainder;
    for (size_t k = 0; k < ramp.size(); ++k) {
        const int64_t value = alpha0 + sign * static_cast<int64_t>(quotient);
        ramp[k] = static_cast<int>(std::min<int64_t>(std::max<int64_t>(value, 0), 65536));
        quotient += wholeStep;
        remainder += partStep;
        if (remainder >= n) {
            remainder -= n;
            ++quotient;
        }
    }
    return ramp;
}

// Running projections start x step, start x step + step, ... of `count` entries.
std::vector<float> ProjectionTable(int count, int64_t start, float step) {
    std::vector<float> table(static_cast<size_t>(count));
    float position = static_cast<float>(-start) * step;
    for (int k = 0; k < count; ++k) {
        table[k] = position;
        position += step;
    }
    return table;
}

inline unsigned int FadedAlpha(unsigned int alpha, int ramp) {
    const unsigned int value = static_cast<unsigned int>(ramp);
    if (alpha == 255)
        return std::min(value, 255u);
    return std::min((alpha * value) >> 8, 255u);
}

// ---- Placement ----

struct Span {
    int64_t dstStart;
    int64_t srcStart;
    int64_t count; // <= 0: empty
};

// The overlap along one axis of a source line placed at `offset` on a destination line.
Span PlacedSpan(int64_t offset, int64_t dstLength, int64_t srcLength) {
    if (offset >= 0)
        return {offset, 0, std::min(srcLength, dstLength - offset)};
    return {0, -offset, std::min(dstLength, srcLength + offset)};
}

// Runs newWord(s, d) over every overlapping pair, row by row.
template <class Op>
void ForEachPlacedPair(unsigned int* dst, int dstWidth, int dstHeight, const unsigned int* src,
                       int srcWidth, int srcHeight, int offsetX, int offsetY, Op newWord) {
    const Span rows = PlacedSpan(offsetY, dstHeight, srcHeight);
    const Span cols = PlacedSpan(offsetX, dstWidth, srcWidth);
    if (rows.count <= 0 || cols.count <= 0)
        return;
    for (int64_t r = 0; r < rows.count; ++r) {
        unsigned int* d = dst +
                          static_cast<size_t>(rows.dstStart + r) * static_cast<size_t>(dstWidth) +
                          static_cast<size_t>(cols.dstStart);
        const unsigned int* s =
            src + static_cast<size_t>(rows.srcStart + r) * static_cast<size_t>(srcWidth) +
            static_cast<size_t>(cols.srcStart);
        for (int64_t c = 0; c < cols.count; ++c)
            d[c] = newWord(s[c], d[c]);
    }
}

// T[a] = ((A(color) x a) >> 8) in the alpha byte.
struct AlphaProducts {
    unsigned int shifted[256];
    explicit AlphaProducts(unsigned int color) {
        const unsigned int alpha = PixelWord::AlphaOf(color);
        for (unsigned int a = 0; a < 256; ++a)
            shifted[a] = ((alpha * a) >> 8) << PixelWord::s_AlphaShift;
    }
};

// ---- Compositing ----

struct Region {
    int64_t dstX, dstY, srcX, srcY, cols, rows;
};

// Along one axis: skips the part before either image's edge on both sides at once, then limits
// the extent by both images' far edges. Returns the extent (<= 0: empty).
int64_t ClipAxis(int64_t& dstPos, int64_t& srcPos, int64_t extent, int64_t dstLength,
                 int64_t srcLength) {
    const int64_t skip = std::max<int64_t>({0, -dstPos, -srcPos});
    dstPos += skip;
    srcPos += skip;
    extent -= skip;
    return std::min({extent, dstLength - dstPos, srcLength - srcPos});
}

bool ClipRegion(int dstWidth, int dstHeight, const Quor::Type::RectImpl<int>& dstRect, int srcWidth,
                int srcHeight, const Quor::Type::RectImpl<int>& srcRect, Region& region) {
    region.dstX = dstRect.x;
    region.dstY = dstRect.y;
    region.srcX = srcRect.x;
    region.srcY = srcRect.y;
    region.cols = ClipAxis(region.dstX, region.srcX, dstRect.width, dstWidth, srcWidth);
    region.rows = ClipAxis(region.dstY, region.srcY, dstRect.height, dstHeight, srcHeight);
    return region.cols > 0 && region.rows > 0;
}

// Runs blend(d, s) on the 4-byte pixels of every pair of the region. The pixel kernels below
// take bytes 0 to 2 as the colour channels and s_AlphaByte as alpha.
static_assert(PixelWord::s_AlphaByte == 3, "the colour bytes of a pixel are its bytes 0 to 2");

template <class Blend>
void ForEachRegionPair(unsigned char* dst, int dstWidth, int dstHeight,
                       const Quor::Type::RectImpl<int>& dstRect, const unsigned char* src,
                       int srcWidth, int srcHeight, const Quor::Type::RectImpl<int>& srcRect,
                       Blend blend) {
    Region region;
    if (!dst || !src ||
        !ClipRegion(dstWidth, dstHeight, dstRect, srcWidth, srcHeight, srcRect, region))
        return;
    const size_t dstStride = 4 * static_cast<size_t>(dstWidth);
    const size_t srcStride = 4 * static_cast<size_t>(srcWidth);
    for (int64_t r = 0; r < region.rows; ++r) {
        unsigned char* d = dst + static_cast<size_t>(region.dstY + r) * dstStride +
                           4 * static_cast<size_t>(region.dstX);
        const unsigned char* s = src + static_cast<size_t>(region.srcY + r) * srcStride +
                                 4 * static_cast<size_t>(region.srcX);
        for (int64_t c = 0; c < region.cols; ++c, d += 4, s += 4)
            blend(d, s);
    }
}

inline void CopyPixel(unsigned char* d, const unsigned char* s) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    d[3] = s[3];
}

// Source-over with straight alpha; the branches at 0 and 255 skip the general formula and give
// its own results (for instance a transparent source over an opaque pixel still scales its colour
// by 255 / 256).
inline void BlendNormalPixel(unsigned char* d, const unsigned char* s) {
    const unsigned int sa = s[PixelWord::s_AlphaByte];
    const unsigned int da = d[PixelWord::s_AlphaByte];
    if (sa == 255 || da == 0) {
        CopyPixel(d, s);
        return;
    }
    if (da == 255) {
        const unsigned int keep = 255 - sa;
        for (int k = 0; k < 3; ++k)
            d[k] = static_cast<unsigned char>((d[k] * keep + s[k] * sa) >> 8);
        return;
    }
    if (sa == 0)
        return;
    // v = 255^2 - (255 - sa)(255 - da): the combined alpha scaled by 255.
    const unsigned int v = 65025 - (255 - sa) * (255 - da);
    const unsigned int sourceWeight = sa * 255;
    const unsigned int destWeight = (255 - sa) * da;
    for (int k = 0; k < 3; ++k)
        d[k] = static_cast<unsigned char>((s[k] * sourceWeight + d[k] * destWeight) / v);
    d[PixelWord::s_AlphaByte] = static_cast<unsigned char>(v >> 8);
}

inline void BlendAlphaMaskPixel(unsigned char* d, const unsigned char* s) {
    const unsigned int da = d[PixelWord::s_AlphaByte];
    const unsigned int sa = s[PixelWord::s_AlphaByte];
    CopyPixel(d, s);
    if (da == 0)
        d[PixelWord::s_AlphaByte] = 0;
    else if (da != 255)
        d[PixelWord::s_AlphaByte] = static_cast<unsigned char>((sa * da) >> 8);
}

} // namespace

int Effector::AddGradientAlpha(unsigned int* pixels, int width, int height, int x0, int y0, int x1,
                               int y1, int alpha0, int alpha1) {
    if (width <= 0 || height <= 0)
        return 0;
    const float dx = static_cast<float>(static_cast<int64_t>(x1) - x0);
    const float dy = static_cast<float>(static_cast<int64_t>(y1) - y0);
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f)
        return 0;
    // The image, and with it the two projection tables, within the work ceiling; refused as an
    // allocation failure would be, before anything is written.
    if (!Util::FitsWorkCeiling(width, height))
        throw std::bad_alloc();
    const RampResolution resolution = ChooseRampResolution(length);
    const float stepX = dx / length * static_cast<float>(resolution.perPixel);
    const float stepY = dy / length * static_cast<float>(resolution.perPixel);

    const std::vector<float> px = ProjectionTable(width, x0, stepX);
    const std::vector<float> py = ProjectionTable(height, y0, stepY);
    const auto xRange = std::minmax_element(px.begin(), px.end());
    const auto yRange = std::minmax_element(py.begin(), py.end());
    const int64_t first = RampIndex(*xRange.first + *yRange.first, resolution.count);
    const int64_t last = RampIndex(*xRange.second + *yRange.second, resolution.count);
    // At most the image's extent along the ramp (or 65536 entries), which may still pass the
    // ceiling by a rounding or two for an image right at it.
    if (last - first + 1 > Util::s_MaxWorkWords)
        throw std::bad_alloc();
    const std::vector<int> ramp = BuildRamp(first, last, resolution.count, alpha0, alpha1);

    for (int j = 0; j < height; ++j) {
        unsigned int* row = pixels + static_cast<size_t>(j) * static_cast<size_t>(width);
        const float rowPosition = py[j];
        for (int k = 0; k < width; ++k) {
            const unsigned int word = row[k];
            const unsigned int alpha = PixelWord::AlphaOf(word);
            if (alpha == 0)
                continue;
            const int64_t i = RampIndex(px[k] + rowPosition, resolution.count);
            row[k] = (word & PixelWord::s_ColourMask) |
                     (FadedAlpha(alpha, ramp[i - first]) << PixelWord::s_AlphaShift);
        }
    }
    return 0;
}

int Effector::CopyAlpha(unsigned int* dst, int dstWidth, int dstHeight, unsigned int* src,
                        int srcWidth, int srcHeight, int offsetX, int offsetY) {
    ForEachPlacedPair(dst, dstWidth, dstHeight, src, srcWidth, srcHeight, offsetX, offsetY,
                      [](unsigned int s, unsigned int) { return s | PixelWord::s_ColourMask; });
    return 0;
}

int Effector::CopyAlphaImage(unsigned int* dst, int dstWidth, int dstHeight, unsigned int* src,
                             int srcWidth, int srcHeight, int offsetX, int offsetY,
                             unsigned int color) {
    const AlphaProducts products(color);
    const unsigned int rgb = color & PixelWord::s_ColourMask;
    ForEachPlacedPair(dst, dstWidth, dstHeight, src, srcWidth, srcHeight, offsetX, offsetY,
                      [&](unsigned int s, unsigned int) {
                          return rgb | products.shifted[PixelWord::AlphaOf(s)];
                      });
    return 0;
}

int Effector::CopyInverseAlphaImage(unsigned int* dst, int dstWidth, int dstHeight,
                                    unsigned int* src, int srcWidth, int srcHeight, int offsetX,
                                    int offsetY, unsigned int color) {
    if (dstWidth <= 0 || dstHeight <= 0)
        return 0;
    std::fill_n(dst, static_cast<size_t>(dstWidth) * static_cast<size_t>(dstHeight), color);
    const AlphaProducts products(color);
    const unsigned int rgb = color & PixelWord::s_ColourMask;
    ForEachPlacedPair(dst, dstWidth, dstHeight, src, srcWidth, srcHeight, offsetX, offsetY,
                      [&](unsigned int s, unsigned int) {
                          return rgb | products.shifted[255 - PixelWord::AlphaOf(s)];
                      });
    return 0;
}

int Effector::MaskAlphaImage(unsigned int* dst, int dstWidth, int dstHeight, unsigned int* src,
                             int srcWidth, int srcHeight, int offsetX, int offsetY) {
    // A source alpha of 0 gives a product of 0, the transparent result without a branch.
    ForEachPlacedPair(dst, dstWidth, dstHeight, src, srcWidth, srcHeight, offsetX, offsetY,
                      [](unsigned int s, unsigned int d) {
                          const unsigned int alpha =
                              (PixelWord::AlphaOf(s) * PixelWord::AlphaOf(d)) >> 8;
                          return (d & PixelWord::s_ColourMask) | alpha << PixelWord::s_AlphaShift;
                      });
    return 0;
}

void Effector::BlendNormal(unsigned char* dst, int dstWidth, int dstHeight,
                           const Quor::Type::RectImpl<int>& dstRect, unsigned char* src,
                           int srcWidth, int srcHeight, const Quor::Type::RectImpl<int>& srcRect) {
    ForEachRegionPair(dst, dstWidth, dstHeight, dstRect, src, srcWidth, srcHeight, srcRect,
                      BlendNormalPixel);
}

void Effector::BlendAlphaMask(unsigned char* dst, int dstWidth, int dstHeight,
                              const Quor::Type::RectImpl<int>& dstRect, unsigned char* src,
                              int srcWidth, int srcHeight,
                              const Quor::Type::RectImpl<int>& srcRect) {
    ForEachRegionPair(dst, dstWidth, dstHeight, dstRect, src, srcWidth, srcHeight, srcRect,
                      BlendAlphaMaskPixel);
}

} // namespace ImageEffect
} // namespace Quor
