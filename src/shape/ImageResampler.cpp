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
// source rows into destination rows (the shrink in blocks of adjacent columns, so its accumulators
// stay in cache), which gives the same bytes as resampling each column on its own while reading
// and writing consecutive memory. All scratch is allocated before dst is written; a pass that
// cannot get it writes nothing and reports it, and the resize then stops.

#include "shape/ImageEffectUtil.h"

#include "util/MathUtil.h"
#include "util/SaturatingCast.h"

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
using Quor::Util::MathUtil;
using Quor::Util::SaturatingCast;

constexpr size_t kBytesPerPixel = 4;

size_t RowBytes(int width) {
    return kBytesPerPixel * static_cast<size_t>(width);
}

// ---- Box shrink ----

// The mean of a box is sum / count, truncated. For 2 <= count <= 4096 it is computed as
// (sum x m) >> 32 with m = floor(2^32 / count) + 1 = 2^32 / count + e, 0 < e <= 1: the product
// exceeds sum / count by sum x e / 2^32 <= 255 x count / 2^32, which stays below 1 / count (the
// smallest gap between sum / count and the next integer) while 255 x count^2 < 2^32, that is for
// count <= 4104. Larger boxes divide.
constexpr int kMaxReciprocalCount = 4096;

enum class BoxKind { Empty, Copy, Reciprocal, Divide };

struct BoxSpan {
    int start;
    int count;
    uint32_t reciprocal;
    BoxKind kind;
};

BoxSpan MakeBoxSpan(int start, int end) {
    const int count = end - start;
    if (count <= 0)
        return {start, 0, 0, BoxKind::Empty};
    if (count == 1)
        return {start, 1, 0, BoxKind::Copy};
    if (count <= kMaxReciprocalCount) {
        const uint32_t m =
            static_cast<uint32_t>((uint64_t(1) << 32) / static_cast<uint64_t>(count) + 1);
        return {start, count, m, BoxKind::Reciprocal};
    }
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

template <class Sum> inline Byte BoxMean(Sum sum, const BoxSpan& span) {
    if (span.kind == BoxKind::Reciprocal)
        return static_cast<Byte>((static_cast<uint64_t>(sum) * span.reciprocal) >> 32);
    return static_cast<Byte>(static_cast<uint64_t>(sum) / static_cast<uint64_t>(span.count));
}

// Shrinks each of `rows` rows from srcWidth to dstWidth pixels.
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
            const Byte* p = in + kBytesPerPixel * static_cast<size_t>(span.start);
            if (span.kind == BoxKind::Copy) {
                std::memcpy(out, p, kBytesPerPixel);
            } else if (span.kind == BoxKind::Empty) {
                std::memset(out, 0, kBytesPerPixel);
            } else {
                uint64_t sum[4] = {0, 0, 0, 0};
                for (int n = 0; n < span.count; ++n, p += kBytesPerPixel)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
                for (int c = 0; c < 4; ++c)
                    out[c] = BoxMean(sum[c], span);
            }
            out += kBytesPerPixel;
        }
    }
    return true;
}

// Bytes of adjacent columns that a height shrink sums together: the accumulators of one block
// (4 or 8 bytes per byte) stay in the first-level cache.
constexpr size_t kColumnBlockBytes = 2048;

// One block of columns of a height shrink: every destination row of the block is the box mean of
// its source rows, summed row after row into `sums`.
template <class Sum>
void ShrinkHeightBlock(Byte* dst, const Byte* src, size_t rowBytes, size_t blockBytes,
                       const std::vector<BoxSpan>& spans, Sum* sums) {
    Byte* out = dst;
    for (const BoxSpan& span : spans) {
        const Byte* first = src + static_cast<size_t>(span.start) * rowBytes;
        if (span.kind == BoxKind::Copy) {
            std::memcpy(out, first, blockBytes);
        } else if (span.kind == BoxKind::Empty) {
            std::memset(out, 0, blockBytes);
        } else {
            for (size_t k = 0; k < blockBytes; ++k)
                sums[k] = first[k];
            for (int n = 1; n < span.count; ++n) {
                const Byte* in = first + static_cast<size_t>(n) * rowBytes;
                for (size_t k = 0; k < blockBytes; ++k)
                    sums[k] += in[k];
            }
            if (span.kind == BoxKind::Reciprocal) {
                const uint64_t m = span.reciprocal;
                for (size_t k = 0; k < blockBytes; ++k)
                    out[k] = static_cast<Byte>((static_cast<uint64_t>(sums[k]) * m) >> 32);
            } else {
                const uint64_t count = static_cast<uint64_t>(span.count);
                for (size_t k = 0; k < blockBytes; ++k)
                    out[k] = static_cast<Byte>(static_cast<uint64_t>(sums[k]) / count);
            }
        }
        out += rowBytes;
    }
}

template <class Sum>
bool ShrinkHeightWith(Byte* dst, size_t rowBytes, const Byte* src,
                      const std::vector<BoxSpan>& spans) {
    std::vector<Sum> sums;
    try {
        sums.resize(std::min(rowBytes, kColumnBlockBytes));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t x = 0; x < rowBytes; x += kColumnBlockBytes)
        ShrinkHeightBlock(dst + x, src + x, rowBytes, std::min(kColumnBlockBytes, rowBytes - x),
                          spans, sums.data());
    return true;
}

// Shrinks every column of a width-pixel image from srcHeight to dstHeight rows.
bool ShrinkHeightBox(Byte* dst, int width, int dstHeight, const Byte* src, int srcHeight) {
    std::vector<BoxSpan> spans;
    try {
        spans = BoxSpans(srcHeight, dstHeight);
    } catch (const std::bad_alloc&) {
        return false;
    }
    int widest = 0;
    for (const BoxSpan& span : spans)
        widest = std::max(widest, span.count);
    // 32-bit sums hold up to 2^32 / 255 = 16843009 bytes of 255.
    const size_t rowBytes = RowBytes(width);
    if (widest <= 16843009)
        return ShrinkHeightWith<uint32_t>(dst, rowBytes, src, spans);
    return ShrinkHeightWith<uint64_t>(dst, rowBytes, src, spans);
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
            for (size_t k = 0; k < outBytes; ++k)
                out[k] = Interpolate(a[k], b[k], wa, wb);
        }
        out += outBytes;
    }
    return true;
}

// Resizes each of `rows` rows from srcWidth to dstWidth pixels.
bool ResizeWidthLinear(Byte* dst, int dstWidth, int rows, const Byte* src, int srcWidth) {
    std::vector<LinearSpan> spans;
    try {
        spans = LinearSpans(srcWidth, dstWidth);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int y = 0; y < rows; ++y) {
        const Byte* in = src + static_cast<size_t>(y) * RowBytes(srcWidth);
        Byte* out = dst + static_cast<size_t>(y) * RowBytes(dstWidth);
        for (const LinearSpan& span : spans) {
            const Byte* a = in + kBytesPerPixel * static_cast<size_t>(span.first);
            if (span.first == span.second) {
                std::memcpy(out, a, kBytesPerPixel);
            } else {
                const Byte* b = in + kBytesPerPixel * static_cast<size_t>(span.second);
                for (int c = 0; c < 4; ++c)
                    out[c] = Interpolate(a[c], b[c], span.firstWeight, span.secondWeight);
            }
            out += kBytesPerPixel;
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
    // Not caught, as documented: nothing else is held at this point. Both factors are below
    // 2^31, so the byte count fits a 64-bit size_t.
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
