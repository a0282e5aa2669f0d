// Motion blur: every pixel becomes the alpha-weighted mean of bilinear samples taken at fixed
// offsets along one straight segment.
//
// Plan: the offsets are computed once per call by interpolating between the two end points of the
// segment; each pixel then samples the source at its position plus every offset that lands inside
// the image and averages what it took with PixelUtil::Blend. In place (src null or equal to dst)
// the source is a copy, so that no pixel reads an already blurred neighbour.
//
// An offset whose x or y alone puts every position outside the image (|ox| > width - 1 or
// |oy| > height - 1) can never give a sample: float addition is monotone, so x + ox with x >= 0
// stays above ox, and with x <= width - 1 it stays below zero when ox < -(width - 1). Such
// offsets are dropped, which changes no result but bounds the offsets and the sample buffer by
// the image size even for huge lengths. The sample count is formed in 64 bits.

#include "imageeffect/Effector.h"

#include "imageeffect/PixelUtil.h"
#include "type/PointImpl.h"
#include "util/MathUtil.h"
#include "util/SaturatingCast.h"
#include "util/WorkCeiling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quor {
namespace ImageEffect {

namespace {

using PointF = Quor::Type::PointImpl<float>;

// The offsets of the samples along the segment, in order, without those that cannot reach the
// image. length + 1 is formed in 64 bits, so no length wraps the count to 0.
bool SampleOffsets(unsigned int width, unsigned int height, unsigned int angle, unsigned int length,
                   bool centered, std::vector<PointF>& offsets) {
    if (angle > 360)
        angle = 360;
    const double rad =
        (static_cast<double>((angle + 180) * 2) * Quor::Util::MathUtil::s_Pi) / 360.0;
    const float X = static_cast<float>(std::cos(rad) * static_cast<double>(length));
    const float Y = static_cast<float>(std::sin(rad) * static_cast<double>(length));
    PointF p0 = {0.0f, 0.0f}, p1 = {X, -Y};
    if (centered) {
        p0 = {-(X * 0.5f), Y * 0.5f};
        p1 = {X * 0.5f, -(Y * 0.5f)};
    }
    const float samples = static_cast<float>(static_cast<std::uint64_t>(length) + 1) * 1.5f;
    const auto n = Quor::Util::SaturatingCast<std::uint64_t>(samples);

    const float maxX = static_cast<float>(width - 1), maxY = static_cast<float>(height - 1);
    if (n == 1) {
        offsets.push_back({0.0f, 0.0f});
        return true;
    }
    const float last = static_cast<float>(n - 1);
    const auto offsetAt = [&](std::uint64_t i) {
        return Quor::Util::MathUtil::Lerp(p0, p1, static_cast<float>(i) / last);
    };
    // Both coordinates are monotone in i (the fraction is, and a correctly rounded multiply-add
    // is monotone in it), so each of the four bounds holds on a prefix or a suffix of 0 .. n - 1
    // and the offsets that can reach the image form one run: found by bisection, so that even
    // billions of samples cost only the run's length.
    std::uint64_t first = 0, end = n; // the run [first, end)
    const auto limit = [&](auto holds) {
        const bool atFirst = holds(offsetAt(0)), atLast = holds(offsetAt(n - 1));
        if (atFirst == atLast) {
            if (!atFirst)
                end = first; // holds nowhere
            return;
        }
        std::uint64_t lo = 0, hi = n - 1; // holds(lo) == atFirst, holds(hi) == atLast
        while (hi - lo > 1) {
            const std::uint64_t mid = lo + (hi - lo) / 2;
            (holds(offsetAt(mid)) == atFirst ? lo : hi) = mid;
        }
        if (atFirst)
            end = std::min(end, hi);
        else
            first = std::max(first, hi);
    };
    limit([&](PointF o) { return o.x <= maxX; });
    limit([&](PointF o) { return o.x >= -maxX; });
    limit([&](PointF o) { return o.y <= maxY; });
    limit([&](PointF o) { return o.y >= -maxY; });
    if (first >= end)
        return true;
    // The offsets (two words each) and the samples of one pixel (one word each) within the work
    // ceiling. The run spans at most the image's extent both ways, so only an image near the
    // ceiling can pass it.
    if (!Util::FitsWorkCeiling(2, static_cast<std::int64_t>(end - first)))
        return false;
    offsets.reserve(end - first);
    for (std::uint64_t i = first; i < end; ++i)
        offsets.push_back(offsetAt(i));
    return true;
}

} // namespace

bool Effector::MotionBlur(unsigned int* dst, unsigned int const* src, unsigned int width,
                          unsigned int height, unsigned int angle, unsigned int length,
                          bool centered) {
    if (dst == nullptr || width == 0 || height == 0 || !Util::FitsWorkCeiling(width, height))
        return false;
    std::vector<PointF> offsets;
    if (!SampleOffsets(width, height, angle, length, centered, offsets))
        return false;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    std::vector<unsigned int> copy;
    if (src == nullptr || src == dst) {
        copy.assign(dst, dst + count);
        src = copy.data();
    }
    // Never empty: Blend reads a null buffer as "no image" (0), while a pixel without samples must
    // get the mean of nothing, 0x00FFFFFF.
    std::vector<unsigned int> samples(std::max<std::size_t>(offsets.size(), 1));

    const float maxX = static_cast<float>(width - 1), maxY = static_cast<float>(height - 1);
    unsigned int* out = dst;
    for (unsigned int y = 0; y < height; ++y) {
        const float fy = static_cast<float>(y);
        for (unsigned int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x);
            unsigned int taken = 0;
            for (const PointF& o : offsets) {
                const PointF at = {fx + o.x, fy + o.y};
                if (at.x >= 0.0f && at.x <= maxX && at.y >= 0.0f && at.y <= maxY)
                    samples[taken++] = PixelUtil::GetBiLerpPixel(src, width, height, at);
            }
            *out++ = PixelUtil::Blend(samples.data(), taken);
        }
    }
    return true;
}

} // namespace ImageEffect
} // namespace Quor
