// Displacement, rank, histogram and mean-shift filters.
//
// Plan: every filter reads a snapshot of its input (a copy of the words, or for the mean shift
// the YIQ planes) and writes the result straight into the caller's buffer, so pixels already
// written never feed later ones. All snapshots and tables are allocated before the first write:
// an out-of-memory exception leaves the image as it was.
//
//  - OffsetFilter, RandomJitter and Pixelate are one kernel, Displace, that copies the colour
//    bytes of a target pixel and keeps the alpha byte; they differ only in how a pixel's target
//    is chosen (a caller's list, two rand() draws, the next block corner).
//  - Median gathers the in-image samples of each square window, sorts them by luma with qsort and
//    CompareColors, and takes the upper middle one, alpha and all.
//  - OilPaint runs MostFrequentColor (a luma histogram of the window; the mean colour of its
//    fullest bucket) for every pixel with the bucket table built once per call and the buckets on
//    the stack, so no pixel allocates.
//  - MeanShift moves a centre in position and YIQ colour to the mean of the samples inside a disc
//    and a colour ball until the move is small, then writes the mean colour back as RGB.
//
// Coordinates, window edges and counts are 64-bit, so no image or window size wraps. Every filter
// refuses an image above the work ceiling, since each takes a snapshot of it.

#include "imageeffect/Effector.h"
#include "imageeffect/PixelLuma.h"

#include "color/GrayscaleTable.h"
#include "color/PixelWord.h"
#include "util/SaturatingCast.h"
#include "util/WorkCeiling.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Quor {
namespace ImageEffect {

namespace {

inline std::size_t PixelCount(unsigned int width, unsigned int height) {
    return static_cast<std::size_t>(width) * height;
}

// Whether a filter may run: a buffer, and a non-empty image whose snapshot fits the work ceiling.
inline bool Filterable(const unsigned int* pixels, unsigned int width, unsigned int height) {
    return pixels != nullptr && width != 0 && height != 0 && Util::FitsWorkCeiling(width, height);
}

// YIQ, the colour space of analogue television: Y is the luma (the broadcast weights of red,
// green and blue), I and Q the orange-blue and purple-green chroma axes. The mean shift
// measures colour distances there rather than in RGB because brightness and hue lie on separate
// axes, so a distance follows the visible difference more closely. The inverse is that of the
// forward matrix, both rounded to about four places as they are usually quoted.
struct ColorWeights {
    float first, second, third;
    float Apply(float a, float b, float c) const { return first * a + second * b + third * c; }
};
constexpr ColorWeights s_RgbToY = {0.299f, 0.587f, 0.114f};
constexpr ColorWeights s_RgbToI = {0.5957f, -0.2744f, -0.3212f};
constexpr ColorWeights s_RgbToQ = {0.2114f, -0.5226f, 0.3111f};
constexpr ColorWeights s_YiqToR = {1.0f, 0.9563f, 0.621f};
constexpr ColorWeights s_YiqToG = {1.0f, -0.2721f, -0.6473f};
constexpr ColorWeights s_YiqToB = {1.0f, -1.107f, 1.7046f};

// For every pixel in memory order asks targetOf(x, y, tx, ty) for the pixel whose colour it takes;
// a false answer leaves the pixel as it is. Targets are read from a snapshot of the input and
// must lie inside the image.
template <class TargetOf>
void Displace(unsigned int* pixels, unsigned int width, unsigned int height, TargetOf targetOf) {
    const std::vector<unsigned int> snapshot(pixels, pixels + PixelCount(width, height));
    unsigned int* out = pixels;
    for (std::uint64_t y = 0; y < height; ++y) {
        for (std::uint64_t x = 0; x < width; ++x, ++out) {
            std::uint64_t tx, ty;
            if (targetOf(x, y, tx, ty))
                *out = (*out & PixelWord::s_AlphaMask) |
                       (snapshot[ty * width + tx] & PixelWord::s_ColourMask);
        }
    }
}

// One inclusive span [first, last] of a window clipped to [0, size); empty when first > last.
struct Span {
    std::int64_t first;
    std::int64_t last;
};

// The window of `extent` cells starting `before` cells ahead of `centre`, clipped to the image.
inline Span ClippedSpan(std::int64_t centre, std::int64_t before, std::int64_t extent,
                        std::int64_t size) {
    const std::int64_t first = centre - before;
    return {std::max<std::int64_t>(first, 0), std::min<std::int64_t>(first + extent - 1, size - 1)};
}

// luma -> bucket floor(luma x levels / 255), levels at most 255. The single-precision factor
// levels / 255 times the luma in double, truncated, gives this integer quotient for every luma
// and level count in range, so the table is built in integers.
struct BucketTable {
    unsigned int levels;
    unsigned char ofLuma[256];

    explicit BucketTable(unsigned int requestedLevels) : levels(std::min(requestedLevels, 255u)) {
        for (unsigned int luma = 0; luma < 256; ++luma)
            ofLuma[luma] = static_cast<unsigned char>(luma * levels / 255);
    }
};

unsigned int ModeColor(const unsigned int* pixels, unsigned int width, unsigned int height,
                       unsigned int x, unsigned int y, unsigned int windowWidth,
                       unsigned int windowHeight, const BucketTable& buckets,
                       const GrayscaleTable& luma) {
    // Counts and sums in 64 bits: a window may hold the whole image.
    std::uint64_t count[256], red[256], green[256], blue[256];
    const unsigned int bucketCount = buckets.levels + 1;
    std::fill(count, count + bucketCount, 0);
    std::fill(red, red + bucketCount, 0);
    std::fill(green, green + bucketCount, 0);
    std::fill(blue, blue + bucketCount, 0);

    const Span rows = ClippedSpan(y, windowHeight / 2, windowHeight, height);
    const Span cols = ClippedSpan(x, windowWidth / 2, windowWidth, width);
    bool any = false;
    for (std::int64_t row = rows.first; row <= rows.last; ++row) {
        const unsigned int* line = pixels + static_cast<std::size_t>(row) * width;
        for (std::int64_t col = cols.first; col <= cols.last; ++col) {
            const unsigned int pixel = line[col];
            const unsigned int b = buckets.ofLuma[LumaOf(luma, pixel)];
            ++count[b];
            red[b] += PixelWord::RedOf(pixel);
            green[b] += PixelWord::GreenOf(pixel);
            blue[b] += PixelWord::BlueOf(pixel);
            any = true;
        }
    }
    const unsigned int centre = pixels[static_cast<std::size_t>(y) * width + x];
    if (!any)
        return centre;

    unsigned int winner = 0;
    for (unsigned int b = 1; b < bucketCount; ++b)
        if (count[b] > count[winner])
            winner = b;
    const std::uint64_t n = count[winner];
    return PixelWord::Pack(PixelWord::AlphaOf(centre), static_cast<unsigned int>(red[winner] / n),
                           static_cast<unsigned int>(green[winner] / n),
                           static_cast<unsigned int>(blue[winner] / n));
}

// |a - b| of two coordinates.
inline std::uint64_t Distance(std::int64_t a, std::int64_t b) {
    return static_cast<std::uint64_t>(a > b ? a - b : b - a);
}

// A YIQ-to-RGB channel value (a mean of pixel colours, so at most 255) truncated to a byte.
inline unsigned int ChannelByte(float value) {
    return std::min(Util::SaturatingCast<unsigned int>(value), 255u);
}

} // namespace

bool Effector::OffsetFilter(unsigned int* pixels, unsigned int width, unsigned int height,
                            std::vector<Quor::Type::PointImpl<int>>& offsets) {
    if (!Filterable(pixels, width, height) || offsets.size() < PixelCount(width, height))
        return false;
    const Quor::Type::PointImpl<int>* offset = offsets.data();
    Displace(pixels, width, height,
             [&](std::uint64_t x, std::uint64_t y, std::uint64_t& tx, std::uint64_t& ty) {
                 const Quor::Type::PointImpl<int> d = offset[y * width + x];
                 const std::int64_t sx = static_cast<std::int64_t>(x) + d.x;
                 const std::int64_t sy = static_cast<std::int64_t>(y) + d.y;
                 if (sx < 0 || sx >= width || sy < 0 || sy >= height)
                     return false;
                 tx = static_cast<std::uint64_t>(sx);
                 ty = static_cast<std::uint64_t>(sy);
                 return true;
             });
    return true;
}

bool Effector::RandomJitter(unsigned int* pixels, unsigned int width, unsigned int height,
                            unsigned int jitter) {
    if (!Filterable(pixels, width, height) || jitter == 0)
        return false;
    const std::int64_t half = jitter / 2;
    // A displaced coordinate of 0 or less, or past the edge, is not moved: column 0 and row 0
    // never lend their colour.
    auto draw = [&](std::uint64_t at, std::uint64_t size) {
        const std::int64_t moved =
            static_cast<std::int64_t>(at) +
            static_cast<std::int64_t>(static_cast<unsigned int>(rand()) % jitter) - half;
        return moved <= 0 || moved >= static_cast<std::int64_t>(size)
                   ? at
                   : static_cast<std::uint64_t>(moved);
    };
    Displace(pixels, width, height,
             [&](std::uint64_t x, std::uint64_t y, std::uint64_t& tx, std::uint64_t& ty) {
                 tx = draw(x, width); // x before y: two draws per pixel in this order
                 ty = draw(y, height);
                 return true;
             });
    return true;
}

bool Effector::Pixelate(unsigned int* pixels, unsigned int width, unsigned int height,
                        unsigned int blockSize, bool grid) {
    if (!Filterable(pixels, width, height) || blockSize == 0)
        return false;
    // The next multiple of blockSize on the axis, or the coordinate itself in the last block;
    // with grid a multiple of blockSize goes to 0.
    auto targets = [&](unsigned int size) {
        std::vector<unsigned int> target(size);
        for (std::uint64_t at = 0; at < size; ++at) {
            const std::uint64_t phase = at % blockSize;
            const std::uint64_t next = at + (blockSize - phase);
            target[at] = static_cast<unsigned int>(grid && phase == 0 ? 0
                                                   : next < size      ? next
                                                                      : at);
        }
        return target;
    };
    const std::vector<unsigned int> columns = targets(width);
    const std::vector<unsigned int> rows = targets(height);
    Displace(pixels, width, height,
             [&](std::uint64_t x, std::uint64_t y, std::uint64_t& tx, std::uint64_t& ty) {
                 tx = columns[x];
                 ty = rows[y];
                 return true;
             });
    return true;
}

int Effector::CompareColors(void const* first, void const* second) {
    const GrayscaleTable& luma = GrayscaleTable::GetInstance();
    return static_cast<int>(LumaOf(luma, *static_cast<const unsigned int*>(first))) -
           static_cast<int>(LumaOf(luma, *static_cast<const unsigned int*>(second)));
}

bool Effector::Median(unsigned int* pixels, unsigned int width, unsigned int height,
                      unsigned int windowSize) {
    if (!Filterable(pixels, width, height) || windowSize == 0)
        return false;
    const std::vector<unsigned int> snapshot(pixels, pixels + PixelCount(width, height));
    // A clipped window holds at most min(windowSize, side) samples along each axis.
    std::vector<unsigned int> samples(static_cast<std::size_t>(std::min(windowSize, width)) *
                                      std::min(windowSize, height));
    const std::int64_t half = windowSize / 2;
    unsigned int* out = pixels;
    for (std::int64_t y = 0; y < height; ++y) {
        const Span rows = ClippedSpan(y, half, windowSize, height);
        for (std::int64_t x = 0; x < width; ++x, ++out) {
            const Span cols = ClippedSpan(x, half, windowSize, width);
            std::size_t count = 0;
            for (std::int64_t row = rows.first; row <= rows.last; ++row) {
                const unsigned int* line = snapshot.data() + static_cast<std::size_t>(row) * width;
                for (std::int64_t col = cols.first; col <= cols.last; ++col)
                    samples[count++] = line[col];
            }
            qsort(samples.data(), count, sizeof(unsigned int), &Effector::CompareColors);
            *out = samples[count / 2];
        }
    }
    return true;
}

unsigned int Effector::MostFrequentColor(unsigned int const* pixels, unsigned int width,
                                         unsigned int height, unsigned int x, unsigned int y,
                                         unsigned int windowWidth, unsigned int windowHeight,
                                         unsigned int levels) {
    if (pixels == nullptr || x >= width || y >= height)
        return 0;
    const BucketTable buckets(levels);
    return ModeColor(pixels, width, height, x, y, windowWidth, windowHeight, buckets,
                     GrayscaleTable::GetInstance());
}

bool Effector::OilPaint(unsigned int* pixels, unsigned int width, unsigned int height,
                        unsigned int windowWidth, unsigned int windowHeight, unsigned int levels) {
    if (!Filterable(pixels, width, height) || levels > 254)
        return false;
    const std::vector<unsigned int> snapshot(pixels, pixels + PixelCount(width, height));
    const BucketTable buckets(levels);
    const GrayscaleTable& luma = GrayscaleTable::GetInstance();
    unsigned int* out = pixels;
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            *out++ = ModeColor(snapshot.data(), width, height, x, y, windowWidth, windowHeight,
                               buckets, luma);
    return true;
}

bool Effector::MeanShift(unsigned int* pixels, unsigned int width, unsigned int height,
                         unsigned int spatialRadius, unsigned int colorRadius) {
    if (!Filterable(pixels, width, height))
        return false;
    // Three planes of their own, each the size of the image, so that none exceeds the ceiling.
    const std::size_t count = PixelCount(width, height);
    std::vector<float> yPlane(count), iPlane(count), qPlane(count);
    float* const planeY = yPlane.data();
    float* const planeI = iPlane.data();
    float* const planeQ = qPlane.data();
    for (std::size_t i = 0; i < count; ++i) {
        const float r = static_cast<float>(PixelWord::RedOf(pixels[i]));
        const float g = static_cast<float>(PixelWord::GreenOf(pixels[i]));
        const float b = static_cast<float>(PixelWord::BlueOf(pixels[i]));
        planeY[i] = s_RgbToY.Apply(r, g, b);
        planeI[i] = s_RgbToI.Apply(r, g, b);
        planeQ[i] = s_RgbToQ.Apply(r, g, b);
    }

    // Squares in 64 bits: every 32-bit radius fits. A colour distance never exceeds 338.3, so the
    // float of a large square admits everything as it should.
    const std::uint64_t spatial = spatialRadius;
    const std::uint64_t spatialSquare = spatial * spatial;
    const float colorSquare =
        static_cast<float>(static_cast<std::uint64_t>(colorRadius) * colorRadius);
    const std::int64_t reach = static_cast<std::int64_t>(spatial);
    constexpr int s_MaxIterations = 100;
    constexpr float s_ConvergedShift = 3.0f;

    std::size_t i = 0;
    for (std::int64_t y = 0; y < height; ++y) {
        for (std::int64_t x = 0; x < width; ++x, ++i) {
            std::int64_t cx = x, cy = y;
            float cY = planeY[i], cI = planeI[i], cQ = planeQ[i];
            float mY = cY, mI = cI, mQ = cQ;
            for (int k = 1;; ++k) {
                const std::int64_t row0 = std::max<std::int64_t>(0, cy - reach);
                const std::int64_t row1 = std::min<std::int64_t>(height - 1, cy + reach);
                const std::int64_t col0 = std::max<std::int64_t>(0, cx - reach);
                const std::int64_t col1 = std::min<std::int64_t>(width - 1, cx + reach);
                std::uint64_t m = 0;
                float sumY = 0.0f, sumI = 0.0f, sumQ = 0.0f, sumCol = 0.0f, sumRow = 0.0f;
                for (std::int64_t row = row0; row <= row1; ++row) {
                    // dx^2 + dy^2 <= r^2 tested as dx^2 <= r^2 - dy^2 (|dy| <= r in the
                    // window), which cannot overflow.
                    const std::uint64_t dy = Distance(row, cy);
                    const std::uint64_t room = spatialSquare - dy * dy;
                    const std::size_t line = static_cast<std::size_t>(row) * width;
                    for (std::int64_t col = col0; col <= col1; ++col) {
                        const std::uint64_t dx = Distance(col, cx);
                        if (dx * dx > room)
                            continue;
                        const std::size_t j = line + static_cast<std::size_t>(col);
                        const float dY = cY - planeY[j], dI = cI - planeI[j], dQ = cQ - planeQ[j];
                        if (dY * dY + dI * dI + dQ * dQ > colorSquare)
                            continue;
                        ++m;
                        sumY += planeY[j];
                        sumI += planeI[j];
                        sumQ += planeQ[j];
                        sumCol += static_cast<float>(col);
                        sumRow += static_cast<float>(row);
                    }
                }
                // The first pass always counts the centre pixel itself; a later empty window has
                // no mean to move to, so the previous means stand.
                if (m == 0)
                    break;
                const float n = static_cast<float>(m);
                const std::int64_t nx = Util::SaturatingCast<std::int64_t>(sumCol / n + 0.5f);
                const std::int64_t ny = Util::SaturatingCast<std::int64_t>(sumRow / n + 0.5f);
                mY = sumY / n;
                mI = sumI / n;
                mQ = sumQ / n;
                const std::uint64_t mx = Distance(nx, cx), my = Distance(ny, cy);
                const std::uint64_t moveX = mx * mx, moveY = my * my;
                const std::uint64_t move = moveX > UINT64_MAX - moveY ? UINT64_MAX : moveX + moveY;
                const float shift = static_cast<float>(move) + (mY - cY) * (mY - cY) +
                                    (mI - cI) * (mI - cI) + (mQ - cQ) * (mQ - cQ);
                if (shift <= s_ConvergedShift || k == s_MaxIterations)
                    break;
                cx = nx;
                cy = ny;
                cY = mY;
                cI = mI;
                cQ = mQ;
            }
            const unsigned int r = ChannelByte(s_YiqToR.Apply(mY, mI, mQ));
            const unsigned int g = ChannelByte(s_YiqToG.Apply(mY, mI, mQ));
            const unsigned int b = ChannelByte(s_YiqToB.Apply(mY, mI, mQ));
            pixels[i] = PixelWord::Pack(PixelWord::AlphaOf(pixels[i]), r, g, b);
        }
    }
    return true;
}

} // namespace ImageEffect
} // namespace Quor
