// Separable resampler of 4-byte pixels, each byte resampled by itself.
//
// Plan: the height is resized first, then the width, through a temporary of srcWidth x dstHeight
// pixels when both change (the intermediate is rounded to bytes, so the order matters). Along one
// axis:
// - equal sizes copy;
// - a shrink averages a box of source pixels per destination pixel; neighbouring boxes share the
//   source pixel where the box edge is not a whole number (start truncated, end rounded up);
// - an enlargement interpolates linearly between two neighbours, destination i sampling source
//   i x S / D with no half-pixel offset.
// Every pass builds its span table once, then runs over whole rows: the height passes combine
// source rows into destination rows, 16 adjacent bytes (four columns) at a time, which gives the
// same bytes as resampling each column on its own while reading and writing consecutive memory;
// the width passes treat the four bytes of a pixel side by side. All scratch is allocated before
// dst is written; a pass that cannot get it writes nothing and reports it, and the resize then
// stops.

#include "shape/ImageEffectUtil.h"

#include "color/PixelWord.h"
#include "util/MathUtil.h"
#include "util/SaturatingCast.h"
#include "util/WorkCeiling.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace Quor {
namespace Shape {
namespace Render {

namespace {

using Byte = unsigned char;
using Status = ImageEffectUtil::ResampleStatus;
using Quor::ImageEffect::PixelWord;
using Quor::Util::MathUtil;
using Quor::Util::SaturatingCast;

constexpr size_t s_BytesPerPixel = 4;

size_t RowBytes(int width) {
    return s_BytesPerPixel * static_cast<size_t>(width);
}

// ---- Chunks ----
// The hot loops work on fixed chunks of adjacent bytes (16 along a row, four pixels; 4 for one
// pixel) copied into local arrays: fixed trip counts without aliasing, which compilers turn into
// vector code for any CPU.

constexpr size_t s_ChunkBytes = 16;

// ---- Box shrink ----

// The mean of a box is sum / count, truncated, with sum <= 255 x count. Two exact shortcuts:
// - count <= 16: (sum x m) >> 16 with m = floor(2^16 / count) + 1 = 2^16 / count + e, 0 < e <= 1.
//   The product exceeds sum / count by sum x e / 2^16 <= 255 x count / 2^16, which stays below
//   1 / count (the smallest gap between sum / count and the next integer) while
//   255 x count^2 < 2^16, that is for count <= 16.
// - count <= 65536: the single-precision quotient, truncated. It is exact when sum / count is
//   whole; otherwise sum / count <= k - 1 / count below the next integer k <= 255, and a relative
//   rounding error of at most 2^-24 cannot reach k while k x count < 2^24.
// Larger boxes divide in 64 bits.
constexpr int s_MaxSmallCount = 16;
constexpr int s_MaxFloatCount = 65536;

enum class BoxKind { Empty, Copy, Small, Float, Divide };

struct BoxSpan {
    int start;
    int count;
    uint32_t reciprocal; // m of the small boxes
    BoxKind kind;
};

BoxSpan MakeBoxSpan(int start, int end) {
    const int count = end - start;
    if (count <= 0)
        return {start, 0, 0, BoxKind::Empty};
    if (count == 1)
        return {start, 1, 0, BoxKind::Copy};
    if (count <= s_MaxSmallCount)
        return {start, count, (1u << 16) / static_cast<uint32_t>(count) + 1, BoxKind::Small};
    if (count <= s_MaxFloatCount)
        return {start, count, 0, BoxKind::Float};
    return {start, count, 0, BoxKind::Divide};
}

// Spans of a shrink from S to D pixels: [trunc(r i), ceil(r (i + 1))) with r = S / D in single
// precision, both ends limited to S.
std::vector<BoxSpan> BoxSpans(int srcLength, int dstLength) {
    std::vector<BoxSpan> spans(static_cast<size_t>(dstLength));
    const float ratio = static_cast<float>(srcLength) / static_cast<float>(dstLength);
    for (int i = 0; i < dstLength; ++i) {
        const int start = std::min(SaturatingCast<int>(ratio * static_cast<float>(i)), srcLength);
        const float edge = ratio * static_cast<float>(i + 1);
        const int end = std::min(MathUtil::Ceil(static_cast<double>(edge)), srcLength);
        spans[i] = MakeBoxSpan(start, end);
    }
    return spans;
}

// Means of `lanes` sums of a Small or Float box (sums below 2^24).
template <size_t lanes> inline void BoxMeans(Byte* out, const uint32_t* sums, const BoxSpan& span) {
    if (span.kind == BoxKind::Small) {
        const uint32_t m = span.reciprocal;
        for (size_t k = 0; k < lanes; ++k)
            out[k] = static_cast<Byte>((sums[k] * m) >> 16);
        return;
    }
    const float count = static_cast<float>(span.count);
    for (size_t k = 0; k < lanes; ++k)
        out[k] = static_cast<Byte>(static_cast<int>(static_cast<float>(sums[k]) / count));
}

// Shrinks each of `rows` rows from srcWidth to dstWidth pixels, the four bytes of a pixel summed
// side by side.
bool ShrinkWidthBox(Byte* dst, int dstWidth, int rows, const Byte* src, int srcWidth) {
    std::vector<BoxSpan> spans;
    try {
        spans = BoxSpans(srcWidth, dstWidth);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int y = 0; y < rows; ++y) {
        const Byte* in = src + static_cast<size_t>(y) * RowBytes(srcWidth);
        Byte* out = dst + static_cast<size_t>(y) * RowBytes(dstWidth);
        for (const BoxSpan& span : spans) {
            const Byte* p = in + s_BytesPerPixel * static_cast<size_t>(span.start);
            switch (span.kind) {
            case BoxKind::Empty:
                std::memset(out, 0, s_BytesPerPixel);
                break;
            case BoxKind::Copy:
                std::memcpy(out, p, s_BytesPerPixel);
                break;
            case BoxKind::Small:
            case BoxKind::Float: {
                // Four named sums stay in registers.
                uint32_t blue = 0, green = 0, red = 0, alpha = 0;
                for (int n = 0; n < span.count; ++n, p += s_BytesPerPixel) {
                    blue += p[PixelWord::s_BlueByte];
                    green += p[PixelWord::s_GreenByte];
                    red += p[PixelWord::s_RedByte];
                    alpha += p[PixelWord::s_AlphaByte];
                }
                const uint32_t sums[s_BytesPerPixel] = {blue, green, red, alpha};
                BoxMeans<s_BytesPerPixel>(out, sums, span);
                break;
            }
            case BoxKind::Divide:
                for (int c = 0; c < 4; ++c) {
                    uint64_t sum = 0;
                    for (int n = 0; n < span.count; ++n)
                        sum += p[s_BytesPerPixel * static_cast<size_t>(n) + c];
                    out[c] = static_cast<Byte>(sum / static_cast<uint64_t>(span.count));
                }
                break;
            }
            out += s_BytesPerPixel;
        }
    }
    return true;
}

// One destination row of a height shrink: the mean of `span` source rows, byte by byte, in
// chunks of 16 adjacent bytes whose sums stay in registers.
void ShrinkHeightRow(Byte* out, const Byte* first, size_t rowBytes, const BoxSpan& span) {
    if (span.kind == BoxKind::Empty) {
        std::memset(out, 0, rowBytes);
        return;
    }
    if (span.kind == BoxKind::Copy) {
        std::memcpy(out, first, rowBytes);
        return;
    }
    const size_t count = static_cast<size_t>(span.count);
    size_t x = 0;
    if (span.kind != BoxKind::Divide) {
        for (; x + s_ChunkBytes <= rowBytes; x += s_ChunkBytes) {
            uint32_t sums[s_ChunkBytes];
            Byte chunk[s_ChunkBytes];
            std::memcpy(chunk, first + x, s_ChunkBytes);
            for (size_t k = 0; k < s_ChunkBytes; ++k)
                sums[k] = chunk[k];
            for (size_t n = 1; n < count; ++n) {
                std::memcpy(chunk, first + x + n * rowBytes, s_ChunkBytes);
                for (size_t k = 0; k < s_ChunkBytes; ++k)
                    sums[k] += chunk[k];
            }
            BoxMeans<s_ChunkBytes>(chunk, sums, span);
            std::memcpy(out + x, chunk, s_ChunkBytes);
        }
    }
    for (; x < rowBytes; ++x) {
        uint64_t sum = 0;
        for (size_t n = 0; n < count; ++n)
            sum += first[x + n * rowBytes];
        out[x] = static_cast<Byte>(sum / count);
    }
}

// Shrinks every column of a width-pixel image from srcHeight to dstHeight rows.
bool ShrinkHeightBox(Byte* dst, int width, int dstHeight, const Byte* src, int srcHeight) {
    std::vector<BoxSpan> spans;
    try {
        spans = BoxSpans(srcHeight, dstHeight);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const size_t rowBytes = RowBytes(width);
    Byte* out = dst;
    for (const BoxSpan& span : spans) {
        ShrinkHeightRow(out, src + static_cast<size_t>(span.start) * rowBytes, rowBytes, span);
        out += rowBytes;
    }
    return true;
}

// ---- Linear enlargement ----

struct LinearSpan {
    int first;
    int second;
    float firstWeight;  // 1 - f
    float secondWeight; // f
};

// Destination i samples the source at pos = i x (S / D), single precision: between trunc(pos)
// and the next pixel, the last source pixel repeated once pos reaches it.
std::vector<LinearSpan> LinearSpans(int srcLength, int dstLength) {
    std::vector<LinearSpan> spans(static_cast<size_t>(dstLength));
    const float ratio = static_cast<float>(srcLength) / static_cast<float>(dstLength);
    const int lastIndex = srcLength - 1;
    for (int i = 0; i < dstLength; ++i) {
        const float position = static_cast<float>(i) * ratio;
        const int whole = SaturatingCast<int>(position);
        int first = lastIndex;
        int second = lastIndex;
        if (whole < srcLength) {
            first = whole;
            second = whole + 1 >= srcLength ? lastIndex : whole + 1;
        }
        const float f = position - static_cast<float>(first);
        spans[i] = {first, second, 1.0f - f, f};
    }
    return spans;
}

// v = p (1 - f) + q f in single precision, rounded half up through double.
inline Byte Interpolate(Byte p, Byte q, float firstWeight, float secondWeight) {
    const float v = static_cast<float>(p) * firstWeight + static_cast<float>(q) * secondWeight;
    return static_cast<Byte>(static_cast<int>(static_cast<double>(v) + 0.5));
}

// The same over `lanes` adjacent bytes. For 0 <= v < 256 the double sum v + 0.5 is exact, so its
// truncation is trunc(v) plus one when the fraction v - trunc(v) (exact in float) is at least one
// half: the same bytes without leaving single precision.
template <size_t lanes>
inline void InterpolateLanes(Byte* out, const Byte* p, const Byte* q, float firstWeight,
                             float secondWeight) {
    Byte a[lanes], b[lanes], result[lanes];
    std::memcpy(a, p, lanes);
    std::memcpy(b, q, lanes);
    for (size_t k = 0; k < lanes; ++k) {
        const float v =
            static_cast<float>(a[k]) * firstWeight + static_cast<float>(b[k]) * secondWeight;
        const int whole = static_cast<int>(v);
        result[k] = static_cast<Byte>(whole + (v - static_cast<float>(whole) >= 0.5f ? 1 : 0));
    }
    std::memcpy(out, result, lanes);
}

// Where both neighbours hold the same byte p the interpolation gives p back, so equal chunks are
// copied. With wb = f in [0, 1) and wa = 1 - f rounded (|wa + wb - 1| <= 2^-25), the float sum
// p wa + p wb (two rounded products, one rounded sum) lies within 255 x 3.5 x 2^-24 < 0.001 of p,
// and rounding half up returns p. Flat areas of an image (transparent or opaque runs) are then
// copies.
template <size_t lanes> inline bool SameBytes(const Byte* a, const Byte* b) {
    return std::memcmp(a, b, lanes) == 0;
}

// Resizes the first dstWidth columns of src (row stride srcWidth pixels) from srcHeight to
// dstHeight rows, one destination row from two source rows.
bool ResizeHeightLinear(Byte* dst, int dstWidth, int dstHeight, const Byte* src, int srcWidth,
                        int srcHeight) {
    std::vector<LinearSpan> spans;
    try {
        spans = LinearSpans(srcHeight, dstHeight);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const size_t outBytes = RowBytes(dstWidth);
    const size_t inStride = RowBytes(srcWidth);
    Byte* out = dst;
    for (const LinearSpan& span : spans) {
        const Byte* a = src + static_cast<size_t>(span.first) * inStride;
        if (span.first == span.second) {
            std::memcpy(out, a, outBytes);
        } else {
            const Byte* b = src + static_cast<size_t>(span.second) * inStride;
            const float wa = span.firstWeight;
            const float wb = span.secondWeight;
            size_t k = 0;
            for (; k + s_ChunkBytes <= outBytes; k += s_ChunkBytes) {
                if (SameBytes<s_ChunkBytes>(a + k, b + k))
                    std::memcpy(out + k, a + k, s_ChunkBytes);
                else
                    InterpolateLanes<s_ChunkBytes>(out + k, a + k, b + k, wa, wb);
            }
            for (; k < outBytes; ++k)
                out[k] = Interpolate(a[k], b[k], wa, wb);
        }
        out += outBytes;
    }
    return true;
}

// InterpolateLanes with a pair of weights per byte.
template <size_t lanes>
inline void InterpolateWeighted(Byte* out, const Byte* a, const Byte* b, const float* firstWeights,
                                const float* secondWeights) {
    Byte result[lanes];
    for (size_t k = 0; k < lanes; ++k) {
        const float v = static_cast<float>(a[k]) * firstWeights[k] +
                        static_cast<float>(b[k]) * secondWeights[k];
        const int whole = static_cast<int>(v);
        result[k] = static_cast<Byte>(whole + (v - static_cast<float>(whole) >= 0.5f ? 1 : 0));
    }
    std::memcpy(out, result, lanes);
}

// Four pixels as one vector of 32-bit words (GCC and Clang vector extensions). Gathered into
// registers by four word loads, it is stored whole: a chunk assembled by narrow stores and read
// back by one wide load would stall on store forwarding.
using WordVector = uint32_t __attribute__((vector_size(16)));

inline uint32_t LoadPixel(const Byte* p) {
    uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Resizes each of `rows` rows from srcWidth to dstWidth pixels. Four destination pixels at a time
// gather their two source pixels each and interpolate 16 bytes side by side, with the weights
// spread to every byte once per pass. A destination pixel that repeats one source pixel gets the
// weights 1 and 0, which give that pixel exactly (p x 1 + p x 0 = p).
bool ResizeWidthLinear(Byte* dst, int dstWidth, int rows, const Byte* src, int srcWidth) {
    std::vector<LinearSpan> spans;
    std::vector<float> firstWeights, secondWeights;
    try {
        spans = LinearSpans(srcWidth, dstWidth);
        firstWeights.resize(RowBytes(dstWidth));
        secondWeights.resize(RowBytes(dstWidth));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t i = 0; i < spans.size(); ++i) {
        const bool repeat = spans[i].first == spans[i].second;
        for (size_t c = 0; c < s_BytesPerPixel; ++c) {
            firstWeights[s_BytesPerPixel * i + c] = repeat ? 1.0f : spans[i].firstWeight;
            secondWeights[s_BytesPerPixel * i + c] = repeat ? 0.0f : spans[i].secondWeight;
        }
    }
    constexpr size_t s_ChunkPixels = s_ChunkBytes / s_BytesPerPixel;
    static_assert(s_ChunkPixels == 4, "a chunk gathers four pixels");
    const size_t pixels = spans.size();
    for (int y = 0; y < rows; ++y) {
        const Byte* in = src + static_cast<size_t>(y) * RowBytes(srcWidth);
        Byte* out = dst + static_cast<size_t>(y) * RowBytes(dstWidth);
        size_t i = 0;
        for (; i + s_ChunkPixels <= pixels; i += s_ChunkPixels) {
            const LinearSpan* span = &spans[i];
            // Built in registers from four word loads each, not through memory.
            const WordVector a = {LoadPixel(in + s_BytesPerPixel * span[0].first),
                                  LoadPixel(in + s_BytesPerPixel * span[1].first),
                                  LoadPixel(in + s_BytesPerPixel * span[2].first),
                                  LoadPixel(in + s_BytesPerPixel * span[3].first)};
            const WordVector b = {LoadPixel(in + s_BytesPerPixel * span[0].second),
                                  LoadPixel(in + s_BytesPerPixel * span[1].second),
                                  LoadPixel(in + s_BytesPerPixel * span[2].second),
                                  LoadPixel(in + s_BytesPerPixel * span[3].second)};
            const size_t x = s_BytesPerPixel * i;
            Byte first[s_ChunkBytes], second[s_ChunkBytes];
            std::memcpy(first, &a, s_ChunkBytes);
            std::memcpy(second, &b, s_ChunkBytes);
            if (SameBytes<s_ChunkBytes>(first, second))
                std::memcpy(out + x, first, s_ChunkBytes);
            else
                InterpolateWeighted<s_ChunkBytes>(out + x, first, second, &firstWeights[x],
                                                  &secondWeights[x]);
        }
        for (; i < pixels; ++i) {
            const LinearSpan& span = spans[i];
            const Byte* a = in + s_BytesPerPixel * static_cast<size_t>(span.first);
            const Byte* b = in + s_BytesPerPixel * static_cast<size_t>(span.second);
            Byte* o = out + s_BytesPerPixel * i;
            for (size_t c = 0; c < s_BytesPerPixel; ++c)
                o[c] = span.first == span.second
                           ? a[c]
                           : Interpolate(a[c], b[c], span.firstWeight, span.secondWeight);
        }
    }
    return true;
}

// ---- The two passes of a resize ----

bool WidthPass(Byte* dst, int dstWidth, int rows, const Byte* src, int srcWidth) {
    if (dstWidth == srcWidth) {
        std::memmove(dst, src, static_cast<size_t>(rows) * RowBytes(srcWidth));
        return true;
    }
    if (dstWidth > srcWidth)
        return ResizeWidthLinear(dst, dstWidth, rows, src, srcWidth);
    return ShrinkWidthBox(dst, dstWidth, rows, src, srcWidth);
}

bool HeightPass(Byte* dst, int width, int dstHeight, const Byte* src, int srcHeight) {
    if (dstHeight > srcHeight)
        return ResizeHeightLinear(dst, width, dstHeight, src, width, srcHeight);
    return ShrinkHeightBox(dst, width, dstHeight, src, srcHeight);
}

bool AnyNotPositive(int a, int b, int c, int d) {
    return a <= 0 || b <= 0 || c <= 0 || d <= 0;
}

} // namespace

ImageEffectUtil::ResampleStatus ImageEffectUtil::TryResampleImage(unsigned char* dst, int dstWidth,
                                                                  int dstHeight,
                                                                  const unsigned char* src,
                                                                  int srcWidth, int srcHeight) {
    if (AnyNotPositive(dstWidth, dstHeight, srcWidth, srcHeight))
        return Status::Refused;
    if (dstHeight == srcHeight)
        return WidthPass(dst, dstWidth, dstHeight, src, srcWidth) ? Status::Done
                                                                  : Status::OutOfMemory;
    // With equal widths the width pass would be a copy: the height pass writes dst directly.
    if (dstWidth == srcWidth)
        return HeightPass(dst, srcWidth, dstHeight, src, srcHeight) ? Status::Done
                                                                    : Status::OutOfMemory;
    // Not caught, as documented: nothing else is held at this point. A temporary above the work
    // ceiling is refused the same way, before it is allocated. Both factors are below 2^31, so
    // the byte count fits a 64-bit size_t.
    if (!Quor::Util::FitsWorkCeiling(srcWidth, dstHeight))
        throw std::bad_alloc();
    const size_t temporaryBytes = static_cast<size_t>(dstHeight) * RowBytes(srcWidth);
    std::unique_ptr<Byte[]> temporary(new Byte[temporaryBytes]);
    if (!HeightPass(temporary.get(), srcWidth, dstHeight, src, srcHeight))
        return Status::OutOfMemory;
    return WidthPass(dst, dstWidth, dstHeight, temporary.get(), srcWidth) ? Status::Done
                                                                          : Status::OutOfMemory;
}

int ImageEffectUtil::ResampleImage(unsigned char* dst, int dstWidth, int dstHeight,
                                   unsigned char* src, int srcWidth, int srcHeight) {
    TryResampleImage(dst, dstWidth, dstHeight, src, srcWidth, srcHeight);
    return 0;
}

int ImageEffectUtil::EnlargeHeight(unsigned char* dst, int dstWidth, int dstHeight,
                                   unsigned char* src, int srcWidth, int srcHeight) {
    if (AnyNotPositive(dstWidth, dstHeight, srcWidth, srcHeight) || srcWidth < dstWidth)
        return 0;
    ResizeHeightLinear(dst, dstWidth, dstHeight, src, srcWidth, srcHeight);
    return 0;
}

int ImageEffectUtil::EnlargeWidth(unsigned char* dst, int dstWidth, int dstHeight,
                                  unsigned char* src, int srcWidth, int srcHeight) {
    if (AnyNotPositive(dstWidth, dstHeight, srcWidth, srcHeight) || srcHeight < dstHeight)
        return 0;
    ResizeWidthLinear(dst, dstWidth, dstHeight, src, srcWidth);
    return 0;
}

} // namespace Render
} // namespace Shape
} // namespace Quor
