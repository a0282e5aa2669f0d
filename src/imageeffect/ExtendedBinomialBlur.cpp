// Tent blur with running sums.
//
// Plan: every pass blurs lines (rows or columns) of one byte channel with the same running-sum
// recurrence: a float accumulator that follows the tent-weighted sum and an integer slope, its
// change from one position to the next, updated by the second difference of the input. Each
// output costs the same few additions whatever the half-width; only the lead-in before a line's
// first output takes 2r steps. Where its float sums are exact (see LeadInIsExact) the two runs
// of outside values in it are summed in closed form, so a line costs about one step per pixel
// whatever r; beyond that the steps are the only exact form, and a pass whose half-width is out
// of proportion to its lines is refused (HalfWidthFits), which keeps every call linear in its
// pixels.
// - Column passes run straight in the image on blocks of adjacent columns: a block's pixels in one
//   row are contiguous bytes, and every byte (or every alpha byte) is one lane. A block is up to
//   16 chunks of 16 columns stepping down the rows together, so that each step reads up to 1 KiB
//   along a row, which the hardware prefetches (one 64-byte chunk per row and step ran several
//   times slower on large images, each step waiting for a row far below).
// - Row passes stage a block of up to 16 rows side by side in a scratch buffer (position-major),
//   so that the same kernel runs on them, and write the blurred block back.
// - The lanes of a block advance in lockstep with a lane count fixed at compile time, so that the
//   lane loops vectorise; the float arithmetic of each lane is exactly that of one line on its own.
// - Half-width 1 is the identity (the accumulator then holds each input byte plus 0.5), so such a
//   pass is a copy.
// All sizes and half-widths are checked, and all scratch allocated, before the first pixel is
// written, so a refusal or std::bad_alloc leaves the destination as it was.

#include "imageeffect/ExtendedBinomialBlur.h"

#include "color/PixelWord.h"
#include "util/SaturatingCast.h"
#include "util/WorkCeiling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace Quor {
namespace ImageEffect {

namespace {

// Lines per chunk: with four bytes a pixel, 16 columns are 64 lanes, one cache line of a row.
constexpr int s_BlockLines = 16;
constexpr int s_MaxLanes = 4 * s_BlockLines;
// Chunks of a column block: 16 x 64 bytes of each row per step.
constexpr int s_MaxChunks = 16;

// The slope is the difference of two neighbouring tent sums, so it stays within 255 r in size;
// inside the lead-in it reaches 2 x 255 r and one update adds at most 2 x 255 more. Below 2^21
// all of that fits in 32 bits with room to spare; longer tents keep the slope in 64 bits. The
// value converted to float is the same in either width.
constexpr std::int64_t s_MaxHalfWidthForInt32Slope = std::int64_t(1) << 21;

// Whether the lead-in's float sums are all exact for half-width r, so that a closed form gives
// the same bits as the steps: they are tent-weighted sums of bytes (non-negative weights summing
// to at most r^2) plus the bias r^2 / 2, so they lie in [0, 255.5 r^2], integers for an even r
// and halves for an odd one, and a float holds every such value below 2^24 (2^23 for the halves).
// 255.5 r^2 < 2^24 for r <= 256 and < 2^23 for r <= 181.
constexpr std::int64_t s_MaxExactEvenHalfWidth = 256;
constexpr std::int64_t s_MaxExactOddHalfWidth = 181;

constexpr bool LeadInIsExact(std::int64_t r) {
    return r % 2 == 0 ? r <= s_MaxExactEvenHalfWidth : r <= s_MaxExactOddHalfWidth;
}
static_assert(255.5 * s_MaxExactEvenHalfWidth * s_MaxExactEvenHalfWidth < (1 << 24) &&
                  255.5 * (s_MaxExactEvenHalfWidth + 2) * (s_MaxExactEvenHalfWidth + 2) >=
                      (1 << 24),
              "the largest even half-width whose lead-in sums are exact");
static_assert(255.5 * s_MaxExactOddHalfWidth * s_MaxExactOddHalfWidth < (1 << 23) &&
                  255.5 * (s_MaxExactOddHalfWidth + 2) * (s_MaxExactOddHalfWidth + 2) >= (1 << 23),
              "the largest odd half-width whose lead-in sums are exact");

// The longest half-width a pass computes over lines of length len: any with an exact lead-in,
// otherwise r <= 2 len. A line then costs at most about 2r + len <= 5 len steps (an exact
// lead-in costs min(r, len) + len), a few steps per pixel. Why 2: from about r = 2 len on, the
// values outside the line carry more than half of every output's weight, and ever more as r
// grows, so longer tents add little that a caller could want.
constexpr std::int64_t s_HalfWidthPerLength = 2;

bool HalfWidthFits(std::int64_t r, std::int64_t length) {
    return LeadInIsExact(r) || r <= s_HalfWidthPerLength * length;
}

// A set of lines blurred together, in chunks of Lanes lanes (a compile-time count). Lane l of
// chunk c at position k is the byte in[k * inStride + (c * Lanes + l) * Step]. left and right
// hold the values standing before and after the lines in the same layout, or, when
// constantOutside, one value for every chunk in the layout of chunk 0.
struct Lines {
    const unsigned char* in;
    std::ptrdiff_t inStride;
    unsigned char* out;
    std::ptrdiff_t outStride;
    std::int64_t length;
    const unsigned char* left;
    const unsigned char* right;
    bool constantOutside;
    int chunks; // 1 ... s_MaxChunks
};

// The mean rounded by the bias, truncated into a byte. Rounding in the float sums can carry the
// value just outside [0, 255]; the clamp keeps it a byte (and would turn NaN into 0, though finite
// sums times a finite inverse never give one).
inline unsigned char ToByte(float value) {
    const float clamped = std::min(std::max(0.0f, value), 255.0f);
    return static_cast<unsigned char>(static_cast<int>(clamped));
}

// Lead-in over the left outside: the slope grows by the outside value each step.
template <int Lanes, int Step, class Slope>
inline void StepOutside(float* __restrict acc, Slope* __restrict slope,
                        const unsigned char* __restrict left) {
    for (int l = 0; l < Lanes; ++l) {
        acc[l] += static_cast<float>(slope[l]);
        slope[l] += left[l * Step];
    }
}

// Lead-in over the first r positions.
template <int Lanes, int Step, class Slope>
inline void StepInside(float* __restrict acc, Slope* __restrict slope,
                       const unsigned char* __restrict value, const Slope* __restrict twiceLeft) {
    for (int l = 0; l < Lanes; ++l) {
        acc[l] += static_cast<float>(slope[l]);
        slope[l] += static_cast<Slope>(value[l * Step]) - twiceLeft[l];
    }
}

// The sum of `steps` updates of an exact lead-in in closed form: each adds the slope to the
// accumulator and then `change` to the slope, so the accumulator gains steps x slope +
// change x steps (steps - 1) / 2. Every partial sum is exact (LeadInIsExact), so the float the
// steps would reach is this exact value; it is formed in double (exact below 2^53) and rounds to
// itself.
template <class Slope>
inline void SkipSteps(float& acc, Slope& slope, std::int64_t change, std::int64_t steps) {
    const std::int64_t gain =
        steps * static_cast<std::int64_t>(slope) + change * (steps * (steps - 1) / 2);
    acc = static_cast<float>(static_cast<double>(acc) + static_cast<double>(gain));
    slope += static_cast<Slope>(change * steps);
}

// StepOutside r times, for an exact lead-in.
template <int Lanes, int Step, class Slope>
inline void RunOutside(float* __restrict acc, Slope* __restrict slope,
                       const unsigned char* __restrict left, std::int64_t r) {
    for (int l = 0; l < Lanes; ++l)
        SkipSteps(acc[l], slope[l], left[l * Step], r);
}

// StepInside `steps` times over the right outside value, for an exact lead-in.
template <int Lanes, int Step, class Slope>
inline void RunInside(float* __restrict acc, Slope* __restrict slope,
                      const unsigned char* __restrict right, const Slope* __restrict twiceLeft,
                      std::int64_t steps) {
    for (int l = 0; l < Lanes; ++l)
        SkipSteps(acc[l], slope[l], static_cast<std::int64_t>(right[l * Step]) - twiceLeft[l],
                  steps);
}

// One output position.
template <int Lanes, int Step, class Slope>
inline void StepOutput(float* __restrict acc, Slope* __restrict slope,
                       const unsigned char* __restrict behind,
                       const unsigned char* __restrict ahead, const unsigned char* __restrict here,
                       unsigned char* __restrict out, float inverseArea) {
    for (int l = 0; l < Lanes; ++l) {
        acc[l] += static_cast<float>(slope[l]);
        out[l * Step] = ToByte(acc[l] * inverseArea);
        slope[l] += static_cast<Slope>(behind[l * Step]) + static_cast<Slope>(ahead[l * Step]) -
                    2 * static_cast<Slope>(here[l * Step]);
    }
}

template <int Lanes, int Step, class Slope> void TentLines(const Lines& lines, std::int64_t r) {
    const std::int64_t length = lines.length;
    const int chunks = lines.chunks;
    const std::int64_t area = r * r; // r < 2^31: fits
    const float inverseArea = 1.0f / static_cast<float>(area);
    const float bias = static_cast<float>(area) * 0.5f;
    constexpr std::ptrdiff_t chunkBytes = Lanes * Step;
    const std::ptrdiff_t outsideChunkBytes = lines.constantOutside ? 0 : chunkBytes;
    const unsigned char* left = lines.left;
    const unsigned char* right = lines.right;

    float acc[s_MaxChunks][Lanes];
    Slope slope[s_MaxChunks][Lanes], twiceLeft[s_MaxChunks][Lanes];
    for (int c = 0; c < chunks; ++c)
        for (int l = 0; l < Lanes; ++l) {
            acc[c][l] = bias;
            slope[c][l] = 0;
            twiceLeft[c][l] = 2 * static_cast<Slope>(left[c * outsideChunkBytes + l * Step]);
        }
    const bool exact = LeadInIsExact(r);
    if (exact)
        for (int c = 0; c < chunks; ++c)
            RunOutside<Lanes, Step, Slope>(acc[c], slope[c], left + c * outsideChunkBytes, r);
    else
        for (std::int64_t i = 0; i < r; ++i)
            for (int c = 0; c < chunks; ++c)
                StepOutside<Lanes, Step, Slope>(acc[c], slope[c], left + c * outsideChunkBytes);
    const std::int64_t inside = std::min(r, length);
    for (std::int64_t j = 0; j < inside; ++j) {
        const unsigned char* value = lines.in + j * lines.inStride;
        for (int c = 0; c < chunks; ++c)
            StepInside<Lanes, Step, Slope>(acc[c], slope[c], value + c * chunkBytes, twiceLeft[c]);
    }
    if (exact)
        for (int c = 0; c < chunks; ++c)
            RunInside<Lanes, Step, Slope>(acc[c], slope[c], right + c * outsideChunkBytes,
                                          twiceLeft[c], r - inside);
    else
        for (std::int64_t j = inside; j < r; ++j)
            for (int c = 0; c < chunks; ++c)
                StepInside<Lanes, Step, Slope>(acc[c], slope[c], right + c * outsideChunkBytes,
                                               twiceLeft[c]);
    for (std::int64_t k = 0; k < length; ++k) {
        const bool behindInside = k - r >= 0, aheadInside = k + r < length;
        const unsigned char* behind = behindInside ? lines.in + (k - r) * lines.inStride : left;
        const unsigned char* ahead = aheadInside ? lines.in + (k + r) * lines.inStride : right;
        const std::ptrdiff_t behindChunkBytes = behindInside ? chunkBytes : outsideChunkBytes;
        const std::ptrdiff_t aheadChunkBytes = aheadInside ? chunkBytes : outsideChunkBytes;
        const unsigned char* here = lines.in + k * lines.inStride;
        unsigned char* out = lines.out + k * lines.outStride;
        for (int c = 0; c < chunks; ++c)
            StepOutput<Lanes, Step, Slope>(acc[c], slope[c], behind + c * behindChunkBytes,
                                           ahead + c * aheadChunkBytes, here + c * chunkBytes,
                                           out + c * chunkBytes, inverseArea);
    }
}

template <int Step, class Slope> void TentBlock(const Lines& lines, int lanes, std::int64_t r) {
    switch (lanes) {
    case 64:
        return TentLines<64, Step, Slope>(lines, r);
    case 32:
        return TentLines<32, Step, Slope>(lines, r);
    case 16:
        return TentLines<16, Step, Slope>(lines, r);
    case 8:
        return TentLines<8, Step, Slope>(lines, r);
    case 4:
        return TentLines<4, Step, Slope>(lines, r);
    case 2:
        return TentLines<2, Step, Slope>(lines, r);
    default:
        return TentLines<1, Step, Slope>(lines, r);
    }
}

// lanes (per chunk) is a power of two, at most 64 for Step 1 and 16 for Step 4.
template <int Step> void Tent(const Lines& lines, int lanes, std::int64_t r) {
    if (r <= s_MaxHalfWidthForInt32Slope)
        TentBlock<Step, std::int32_t>(lines, lanes, r);
    else
        TentBlock<Step, std::int64_t>(lines, lanes, r);
}

// Calls block(first, count) over the lines [0, total): blocks of 16 while that many remain, then
// the binary parts of the rest (8, 4, 2, 1), the lane counts the kernel is built for.
template <class Block> void ForEachBlock(std::int64_t total, Block&& block) {
    std::int64_t first = 0;
    for (; total - first >= s_BlockLines; first += s_BlockLines)
        block(first, s_BlockLines);
    for (int count = s_BlockLines / 2; count >= 1; count /= 2)
        if (total - first >= count) {
            block(first, count);
            first += count;
        }
}

// What stands beyond the ends of a line: its own end values, or one constant.
struct Outside {
    bool replicate;
    unsigned char value[s_MaxLanes];

    static Outside EndValues() { return Outside{true, {}}; }
    static Outside Constant(int value) {
        Outside outside{false, {}};
        std::memset(outside.value, value & 0xFF, sizeof outside.value);
        return outside;
    }
    // A constant chunk is read inside value: 16 lanes x step 4 and 64 lanes x step 1 both span
    // 64 bytes.
    void Apply(Lines& lines) const {
        lines.constantOutside = !replicate;
        if (replicate) {
            lines.left = lines.in;
            lines.right = lines.in + (lines.length - 1) * lines.inStride;
        } else {
            lines.left = value;
            lines.right = value;
        }
    }
};

// Whether a pass over width x height pixels runs: the image within the work ceiling and the
// half-width within the bound for lines of the given length.
bool PassRuns(int width, int height, std::int64_t r, std::int64_t length) {
    return Util::FitsWorkCeiling(width, height) && HalfWidthFits(r, length);
}

std::int64_t ClampHalfWidth(int halfWidth) {
    return std::max<std::int64_t>(1, halfWidth);
}

// sqrt(6) as a float. The tent of half-width r has the variance (r^2 - 1) / 6, so r = radius x
// sqrt(6) / 2 makes its standard deviation about half the radius; + 0.5 rounds, with the halving
// and the addition fused into one rounding.
std::int64_t HalfWidthOfRadius(float radius) {
    const float scaled = radius * 2.4494898f;
    return std::max(1, Util::SaturatingCast<int>(std::fma(scaled, 0.5f, 0.5f)));
}

std::size_t PixelCount(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); // < 2^62
}

void CopyPixels(unsigned int* dst, const unsigned int* src, std::size_t count) {
    if (dst != src)
        std::memmove(dst, src, count * sizeof(unsigned int));
}

// Staging for the row passes: a block of rows side by side, before and after the blur.
class RowScratch {
public:
    // Room for min(16, height) rows of width pixels of bytesPerPixel bytes each.
    RowScratch(int width, int height, int bytesPerPixel) {
        const std::size_t bytes = static_cast<std::size_t>(width) *
                                  static_cast<std::size_t>(std::min(height, s_BlockLines)) *
                                  static_cast<std::size_t>(bytesPerPixel);
        const std::size_t words = (bytes + 3) / 4;
        staged.reset(new unsigned int[words]);
        blurred.reset(new unsigned int[words]);
    }
    std::unique_ptr<unsigned int[]> staged, blurred;
};

// Both passes below take validated sizes (width, height >= 1) and r >= 2.

void RowPass(unsigned int* dst, const unsigned int* src, int width, int height, std::int64_t r,
             RowScratch& scratch) {
    const std::ptrdiff_t w = width;
    unsigned int* staged = scratch.staged.get();
    unsigned int* blurred = scratch.blurred.get();
    ForEachBlock(height, [&](std::int64_t first, int count) {
        for (int i = 0; i < count; ++i) {
            const unsigned int* row = src + (first + i) * w;
            for (std::ptrdiff_t k = 0; k < w; ++k)
                staged[k * count + i] = row[k];
        }
        Lines lines{reinterpret_cast<const unsigned char*>(staged),
                    4 * count,
                    reinterpret_cast<unsigned char*>(blurred),
                    4 * count,
                    w,
                    nullptr,
                    nullptr,
                    false,
                    1};
        Outside::EndValues().Apply(lines);
        Tent<1>(lines, 4 * count, r);
        for (int i = 0; i < count; ++i) {
            unsigned int* row = dst + (first + i) * w;
            for (std::ptrdiff_t k = 0; k < w; ++k)
                row[k] = blurred[k * count + i];
        }
    });
}

void RowAlphaPass(unsigned int* dst, const unsigned int* src, int width, int height, std::int64_t r,
                  const Outside& outside, RowScratch& scratch) {
    const std::ptrdiff_t w = width;
    unsigned char* staged = reinterpret_cast<unsigned char*>(scratch.staged.get());
    unsigned char* blurred = reinterpret_cast<unsigned char*>(scratch.blurred.get());
    ForEachBlock(height, [&](std::int64_t first, int count) {
        for (int i = 0; i < count; ++i) {
            const unsigned int* row = src + (first + i) * w;
            for (std::ptrdiff_t k = 0; k < w; ++k)
                staged[k * count + i] = static_cast<unsigned char>(PixelWord::AlphaOf(row[k]));
        }
        Lines lines{staged, count, blurred, count, w, nullptr, nullptr, false, 1};
        outside.Apply(lines);
        Tent<1>(lines, count, r);
        for (int i = 0; i < count; ++i) {
            const unsigned int* in = src + (first + i) * w;
            unsigned int* row = dst + (first + i) * w;
            for (std::ptrdiff_t k = 0; k < w; ++k) {
                const unsigned int alpha = blurred[k * count + i];
                row[k] = alpha << PixelWord::s_AlphaShift | (in[k] & PixelWord::s_ColourMask);
            }
        }
    });
}

// The column kernel over all columns of an image whose channel byte (or bytes) of pixel 0 is at
// in and out: wide blocks of up to s_MaxChunks chunks of 16 columns, then the last columns in
// blocks of 8, 4, 2 and 1.
template <int Step>
void ColumnBlocks(const unsigned char* in, unsigned char* out, int width, int height,
                  std::int64_t r, const Outside& outside) {
    constexpr int lanesPerColumn = 4 / Step;
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(width) * 4;
    auto run = [&](std::int64_t first, int columns, int chunks) {
        Lines lines{in + first * 4, rowBytes, out + first * 4, rowBytes, height,
                    nullptr,        nullptr,  false,           chunks};
        outside.Apply(lines);
        Tent<Step>(lines, columns * lanesPerColumn, r);
    };
    std::int64_t first = 0;
    while (width - first >= s_BlockLines) {
        const int chunks =
            static_cast<int>(std::min<std::int64_t>(s_MaxChunks, (width - first) / s_BlockLines));
        run(first, s_BlockLines, chunks);
        first += static_cast<std::int64_t>(s_BlockLines) * chunks;
    }
    ForEachBlock(width - first, [&](std::int64_t f, int count) { run(first + f, count, 1); });
}

void ColumnPass(unsigned int* dst, const unsigned int* src, int width, int height, std::int64_t r) {
    ColumnBlocks<1>(reinterpret_cast<const unsigned char*>(src),
                    reinterpret_cast<unsigned char*>(dst), width, height, r, Outside::EndValues());
}

void ColumnAlphaPass(unsigned int* dst, const unsigned int* src, int width, int height,
                     std::int64_t r, const Outside& outside) {
    // The colour bytes come through unchanged; the kernel then writes only the alpha bytes.
    CopyPixels(dst, src, PixelCount(width, height));
    ColumnBlocks<4>(reinterpret_cast<const unsigned char*>(src) + PixelWord::s_AlphaByte,
                    reinterpret_cast<unsigned char*>(dst) + PixelWord::s_AlphaByte, width, height,
                    r, outside);
}

Outside OutsideAlpha(int outsideAlpha) {
    return outsideAlpha < 0 ? Outside::EndValues() : Outside::Constant(outsideAlpha);
}

// The two passes of a full blur: rows into a full-size intermediate, then columns into dst. A
// half-width of 1 is an exact identity, so that pass is a copy. Every buffer is allocated before
// dst is written, so an out-of-memory exception leaves dst as it was.
template <class RowStep, class ColumnStep>
int SeparableBlur(unsigned int* dst, const unsigned int* src, int width, int height,
                  std::int64_t rX, std::int64_t rY, RowStep rowPass, ColumnStep columnPass) {
    const std::size_t count = PixelCount(width, height);
    if (rX == 1 && rY == 1) {
        CopyPixels(dst, src, count);
        return 0;
    }
    std::unique_ptr<unsigned int[]> between(new unsigned int[count]);
    if (rX == 1)
        CopyPixels(between.get(), src, count);
    else
        rowPass(between.get(), src);
    if (rY == 1)
        CopyPixels(dst, between.get(), count);
    else
        columnPass(dst, between.get());
    return 0;
}

} // namespace

int ExtendedBinomialBlur::Blur(unsigned int* dst, unsigned int* src, int width, int height,
                               float radiusX, float radiusY) {
    if (!std::isfinite(radiusX) || !std::isfinite(radiusY))
        return -1;
    if (width <= 0 || height <= 0)
        return 0;
    const std::int64_t rX = HalfWidthOfRadius(radiusX), rY = HalfWidthOfRadius(radiusY);
    if (!PassRuns(width, height, rX, width) || !HalfWidthFits(rY, height))
        return -1;
    return SeparableBlur(
        dst, src, width, height, rX, rY,
        [&](unsigned int* out, const unsigned int* in) {
            RowScratch scratch(width, height, 4);
            RowPass(out, in, width, height, rX, scratch);
        },
        [&](unsigned int* out, const unsigned int* in) { ColumnPass(out, in, width, height, rY); });
}

int ExtendedBinomialBlur::BlurAlpha(unsigned int* dst, unsigned int* src, int width, int height,
                                    float radiusX, float radiusY) {
    if (!std::isfinite(radiusX) || !std::isfinite(radiusY))
        return -1;
    if (width <= 0 || height <= 0)
        return 0;
    const std::int64_t rX = HalfWidthOfRadius(radiusX), rY = HalfWidthOfRadius(radiusY);
    if (!PassRuns(width, height, rX, width) || !HalfWidthFits(rY, height))
        return -1;
    const Outside transparent = Outside::Constant(0);
    return SeparableBlur(
        dst, src, width, height, rX, rY,
        [&](unsigned int* out, const unsigned int* in) {
            RowScratch scratch(width, height, 1);
            RowAlphaPass(out, in, width, height, rX, transparent, scratch);
        },
        [&](unsigned int* out, const unsigned int* in) {
            ColumnAlphaPass(out, in, width, height, rY, transparent);
        });
}

void ExtendedBinomialBlur::BlurX(unsigned int* dst, unsigned int* src, int width, int height,
                                 int halfWidth) {
    if (width <= 0 || height <= 0)
        return;
    const std::int64_t r = ClampHalfWidth(halfWidth);
    if (!PassRuns(width, height, r, width))
        return;
    if (r == 1)
        return CopyPixels(dst, src, PixelCount(width, height));
    RowScratch scratch(width, height, 4);
    RowPass(dst, src, width, height, r, scratch);
}

void ExtendedBinomialBlur::BlurY(unsigned int* dst, unsigned int* src, int width, int height,
                                 int halfWidth) {
    if (width <= 0 || height <= 0)
        return;
    const std::int64_t r = ClampHalfWidth(halfWidth);
    if (!PassRuns(width, height, r, height))
        return;
    if (r == 1)
        return CopyPixels(dst, src, PixelCount(width, height));
    ColumnPass(dst, src, width, height, r);
}

void ExtendedBinomialBlur::BlurXAlphaOnly(unsigned int* dst, unsigned int* src, int width,
                                          int height, int halfWidth, int outsideAlpha) {
    if (width <= 0 || height <= 0)
        return;
    const std::int64_t r = ClampHalfWidth(halfWidth);
    if (!PassRuns(width, height, r, width))
        return;
    if (r == 1)
        return CopyPixels(dst, src, PixelCount(width, height));
    RowScratch scratch(width, height, 1);
    RowAlphaPass(dst, src, width, height, r, OutsideAlpha(outsideAlpha), scratch);
}

void ExtendedBinomialBlur::BlurYAlphaOnly(unsigned int* dst, unsigned int* src, int width,
                                          int height, int halfWidth, int outsideAlpha) {
    if (width <= 0 || height <= 0)
        return;
    const std::int64_t r = ClampHalfWidth(halfWidth);
    if (!PassRuns(width, height, r, height))
        return;
    if (r == 1)
        return CopyPixels(dst, src, PixelCount(width, height));
    ColumnAlphaPass(dst, src, width, height, r, OutsideAlpha(outsideAlpha));
}

} // namespace ImageEffect
} // namespace Quor
