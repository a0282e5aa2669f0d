// Geometry kernels of the effects that reshape an image.
//
// GetBounds maps the four corners of a rectangle through a skew and then a scale about one point
// and returns their bounding box. Transform builds the forward map (source centre to the origin,
// skew, mirror, scale, origin to the destination centre), inverts it once and walks the
// destination in row order, taking the nearest source pixel of each mapped point. Texturize
// scales a tile with Transform and repeats it over the output.

#include "imageeffect/Effector.h"

#include "util/Degree.h"
#include "util/SaturatingCast.h"
#include "util/Transform2D.h"
#include "util/WorkCeiling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

namespace Quor {
namespace ImageEffect {

using Quor::Type::PointImpl;
using Quor::Type::RectImpl;
using Quor::Util::Degree;
using Quor::Util::Transform2D;

RectImpl<float> Effector::GetBounds(const RectImpl<float>& bounds, float scaleX, float scaleY,
                                    const Degree& skewX, const Degree& skewY,
                                    const PointImpl<float>& center) {
    const float right = bounds.x + bounds.width;
    const float bottom = bounds.y + bounds.height;
    PointImpl<float> corners[4] = {
        {bounds.x, bounds.y}, {bounds.x, bottom}, {right, bounds.y}, {right, bottom}};
    Transform2D transform;
    transform.Skew(skewX, skewY, center);
    transform.Scale(scaleX, scaleY, center);
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        transform.Apply(corners[i]);
        const PointImpl<float>& p = corners[i];
        if (i == 0 || p.x < minX)
            minX = p.x;
        if (i == 0 || p.x > maxX)
            maxX = p.x;
        if (i == 0 || p.y < minY)
            minY = p.y;
        if (i == 0 || p.y > maxY)
            maxY = p.y;
    }
    return {true, minX, minY, maxX - minX, maxY - minY};
}

namespace {

// Upper limit of a rounded source coordinate: the source extent, but never beyond the int range,
// where a coordinate counts as outside.
double IndexLimit(unsigned int extent) {
    return std::min(static_cast<double>(extent), 2147483648.0);
}

// One source coordinate along a destination row: c(x) = m x + b + 0.5, evaluated in exactly this
// order. (int)c lies in [0, limit) exactly when c lies in (-1, limit), since the conversion
// truncates toward zero; NaN fails both comparisons.
struct RowAxis {
    double m;
    double b;
    double limit;

    double At(double x) const { return m * x + b + 0.5; }
    bool Inside(double x) const {
        const double c = At(x);
        return c > -1.0 && c < limit;
    }
};

// The first x in [0, n) for which the monotone predicate turns true, or n.
template <class Predicate> unsigned int FirstTrue(unsigned int n, Predicate predicate) {
    unsigned int lo = 0, hi = n;
    while (lo < hi) {
        const unsigned int mid = lo + (hi - lo) / 2;
        if (predicate(static_cast<double>(mid)))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

struct Span {
    unsigned int begin;
    unsigned int end;
};

// The x in [0, n) where axis.Inside(x) holds. With finite m and b, c(x) is monotone in x (each
// rounded step, a product by a constant and two sums with constants, is monotone), so those x
// form one run, and its ends are found by bisection on the same expression the pixel loop
// evaluates.
Span InsideSpan(const RowAxis& axis, unsigned int n) {
    if (axis.m > 0.0) {
        const unsigned int begin = FirstTrue(n, [&](double x) { return axis.At(x) > -1.0; });
        const unsigned int end = FirstTrue(n, [&](double x) { return !(axis.At(x) < axis.limit); });
        return {begin, std::max(begin, end)};
    }
    if (axis.m < 0.0) {
        const unsigned int begin = FirstTrue(n, [&](double x) { return axis.At(x) < axis.limit; });
        const unsigned int end = FirstTrue(n, [&](double x) { return !(axis.At(x) > -1.0); });
        return {begin, std::max(begin, end)};
    }
    // m x is 0 for every x: c is the same along the row.
    return axis.Inside(0.0) ? Span{0, n} : Span{0, 0};
}

Span Intersect(Span a, Span b) {
    const unsigned int begin = std::max(a.begin, b.begin);
    return {begin, std::max(begin, std::min(a.end, b.end))};
}

// Source columns are worked out for blocks of this many pixels at a time.
constexpr unsigned int s_Block = 64;

// The columns (int)u(x0 + k) of one block, all inside the row: a fixed trip count without memory
// dependences, which compiles to vector code. x0 + k is below 2^32, so the double sum is exact and
// equals (double)(x0 + k).
inline void BlockColumns(int* columns, const RowAxis& u, unsigned int x0, const double* offsets) {
    const double base = static_cast<double>(x0);
    for (unsigned int k = 0; k < s_Block; ++k)
        columns[k] = static_cast<int>(u.At(base + offsets[k]));
}

inline bool Consecutive(const int* columns) {
    int mismatches = 0;
    for (unsigned int k = 0; k < s_Block; ++k)
        mismatches += columns[k] != columns[0] + static_cast<int>(k);
    return mismatches == 0;
}

// True when u(x) = x + b + 0.5 holds exactly: m is 1 and b a multiple of one half small enough
// that every sum of the row (multiples of 0.5 below 2^53) is exact.
bool ExactUnitStep(const RowAxis& u) {
    return u.m == 1.0 && std::fabs(u.b) < 2147483648.0 && std::floor(2.0 * u.b) == 2.0 * u.b;
}

// out[x] = row[(int)u(x)] over the run, whose columns all lie inside the row; where a block's
// columns are consecutive (a scale of 1) the block is one copy.
void CopyRowRun(unsigned int* out, const unsigned int* row, const RowAxis& u, Span run) {
    if (ExactUnitStep(u)) {
        // Once u(x) >= 0 its truncation is its floor, and u grows by exactly 1 per pixel: the
        // rest of the run is one copy. Before that (u in (-1, 0), one pixel at most) column 0.
        unsigned int x = run.begin;
        for (; x < run.end && u.At(static_cast<double>(x)) < 0.0; ++x)
            out[x] = row[static_cast<int>(u.At(static_cast<double>(x)))];
        if (x < run.end) {
            const int column = static_cast<int>(u.At(static_cast<double>(x)));
            std::copy(row + column, row + column + (run.end - x), out + x);
        }
        return;
    }
    double offsets[s_Block];
    for (unsigned int k = 0; k < s_Block; ++k)
        offsets[k] = static_cast<double>(k);
    int columns[s_Block];
    unsigned int x0 = run.begin;
    for (; run.end - x0 >= s_Block; x0 += s_Block) {
        BlockColumns(columns, u, x0, offsets);
        unsigned int* block = out + x0;
        if (Consecutive(columns)) {
            std::copy(row + columns[0], row + columns[0] + s_Block, block);
        } else {
            for (unsigned int k = 0; k < s_Block; ++k)
                block[k] = row[columns[k]];
        }
    }
    double xd = static_cast<double>(x0);
    for (unsigned int x = x0; x < run.end; ++x, xd += 1.0)
        out[x] = row[static_cast<int>(u.At(xd))];
}

} // namespace

// Plan: the source coordinates of a destination row are u(x) = m0 x + bu + 0.5 and
// v(x) = m3 x + bv + 0.5 (one rounding per step, as written). When the map is finite each is
// monotone in x, so the pixels that fall inside the source form one run per row: its ends are
// found by bisection, the rest of the row is background, and the run is copied without tests.
// Without a vertical term (no skew of the y axis) the run reads one source row, in blocks whose
// columns are computed together and copied at once where they are consecutive. A map with a
// non-finite coefficient (a factor of 0 or an overflow) takes the plain per-pixel test.
void Effector::Transform(unsigned int* dst, unsigned int dstWidth, unsigned int dstHeight,
                         const unsigned int* src, unsigned int srcWidth, unsigned int srcHeight,
                         float scaleX, float scaleY, const Degree& skewX, const Degree& skewY,
                         unsigned int background, bool prescaled) {
    if (dstWidth == 0 || dstHeight == 0)
        return;
    // Buffers above the work ceiling are refused as an allocation failure would be, before any
    // write; the row table holds one pointer (two words) per source row.
    constexpr int64_t wordsPerRowPointer = sizeof(const unsigned int*) / sizeof(unsigned int);
    if (!Util::FitsWorkCeiling(dstWidth, dstHeight) || !Util::FitsWorkCeiling(srcWidth, srcHeight))
        throw std::bad_alloc();
    // An empty source has no pixel for any point to fall on: all background, and no row table
    // (which would otherwise be sized by a height that has no pixels behind it).
    if (srcWidth == 0 || srcHeight == 0) {
        std::fill(dst, dst + static_cast<std::size_t>(dstWidth) * dstHeight, background);
        return;
    }
    const PointImpl<float> origin = {0.0f, 0.0f};
    const float absX = std::fabs(scaleX), absY = std::fabs(scaleY);
    Transform2D forward;
    forward.Translate(
        {-0.5f * static_cast<float>(srcWidth - 1u), -0.5f * static_cast<float>(srcHeight - 1u)});
    if (prescaled && scaleX != 0.0f && scaleY != 0.0f)
        forward.Scale(1.0f / absX, 1.0f / absY, origin);
    forward.Skew(skewX, skewY, origin);
    if (scaleX < 0.0f)
        forward.FlipHoriz(0.0f);
    if (scaleY < 0.0f)
        forward.FlipVert(0.0f);
    forward.Scale(absX, absY, origin);
    forward.Translate(
        {0.5f * static_cast<float>(dstWidth - 1u), 0.5f * static_cast<float>(dstHeight - 1u)});
    forward.Inverse();
    const double m0 = forward.GetElement(0), m3 = forward.GetElement(1);
    const double m1 = forward.GetElement(2), m4 = forward.GetElement(3);
    const double m2 = forward.GetElement(4), m5 = forward.GetElement(5);

    if (!Util::FitsWorkCeiling(wordsPerRowPointer, srcHeight))
        throw std::bad_alloc();
    std::vector<const unsigned int*> rows(srcHeight);
    for (unsigned int r = 0; r < srcHeight; ++r)
        rows[r] = src + static_cast<std::size_t>(r) * srcWidth;

    const double limitU = IndexLimit(srcWidth), limitV = IndexLimit(srcHeight);
    const bool finite = std::isfinite(m0) && std::isfinite(m1) && std::isfinite(m2) &&
                        std::isfinite(m3) && std::isfinite(m4) && std::isfinite(m5);
    for (unsigned int y = 0; y < dstHeight; ++y) {
        const RowAxis u{m0, m1 * y + m2, limitU};
        const RowAxis v{m3, m4 * y + m5, limitV};
        unsigned int* out = dst + static_cast<std::size_t>(y) * dstWidth;
        if (!finite || !std::isfinite(u.b) || !std::isfinite(v.b)) {
            for (unsigned int x = 0; x < dstWidth; ++x) {
                const double xd = static_cast<double>(x);
                out[x] = u.Inside(xd) && v.Inside(xd)
                             ? rows[static_cast<int>(v.At(xd))][static_cast<int>(u.At(xd))]
                             : background;
            }
            continue;
        }
        const Span run = Intersect(InsideSpan(u, dstWidth), InsideSpan(v, dstWidth));
        std::fill(out, out + run.begin, background);
        if (m3 == 0.0) {
            if (run.begin < run.end)
                CopyRowRun(out, rows[static_cast<int>(v.At(0.0))], u, run);
        } else {
            double xd = static_cast<double>(run.begin);
            for (unsigned int x = run.begin; x < run.end; ++x, xd += 1.0)
                out[x] = rows[static_cast<int>(v.At(xd))][static_cast<int>(u.At(xd))];
        }
        std::fill(out + run.end, out + dstWidth, background);
    }
}

bool Effector::Texturize(std::vector<unsigned int>& pixels, unsigned int width, unsigned int height,
                         unsigned int* tile, unsigned int tileWidth, unsigned int tileHeight,
                         float scaleX, float scaleY) {
    if (width == 0 || height == 0)
        return false;
    if (tileWidth == 0 || tileHeight == 0 || tile == nullptr)
        return false;
    // The scaled tile size is truncated, not rounded up.
    const int e = Quor::Util::SaturatingCast<int>(static_cast<float>(tileWidth) * scaleX);
    const int f = Quor::Util::SaturatingCast<int>(static_cast<float>(tileHeight) * scaleY);
    if (e <= 0 || f <= 0)
        return false;
    // The tile, its scaled copy and the output stay within the work ceiling; beyond it the sizes
    // are refused before anything is allocated or written.
    if (!Util::FitsWorkCeiling(tileWidth, tileHeight) || !Util::FitsWorkCeiling(e, f) ||
        !Util::FitsWorkCeiling(width, height))
        return false;
    const std::uint64_t tileWords = static_cast<std::uint64_t>(e) * static_cast<std::uint64_t>(f);
    const std::uint64_t outWords = static_cast<std::uint64_t>(width) * height;

    std::vector<unsigned int> scaled(static_cast<std::size_t>(tileWords), 0u);
    const Degree none(0.0f);
    Transform(scaled.data(), static_cast<unsigned int>(e), static_cast<unsigned int>(f), tile,
              tileWidth, tileHeight, scaleX, scaleY, none, none, 0u, false);

    pixels.resize(static_cast<std::size_t>(outWords));
    const std::size_t tileW = static_cast<std::size_t>(e);
    const std::size_t tileH = static_cast<std::size_t>(f);
    for (std::size_t y = 0; y < height; ++y) {
        const unsigned int* tileRow = scaled.data() + (y % tileH) * tileW;
        unsigned int* out = pixels.data() + y * width;
        for (std::size_t x = 0; x < width; x += tileW) {
            const std::size_t run = std::min(tileW, width - x);
            std::copy(tileRow, tileRow + run, out + x);
        }
    }
    return true;
}

} // namespace ImageEffect
} // namespace Quor
