// The fast kernels against their straightforward forms, pixel for pixel, over generated cases
// that the golden digests do not reach: many random maps, sizes and edge positions. The
// straightforward forms here are the plain per-pixel loops the fast ones must reproduce.

#include "imageeffect/Effector.h"
#include "support/PixelAssert.h"
#include "util/Degree.h"
#include "util/Transform2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using Quor::ImageEffect::Effector;
using Quor::Type::PointImpl;
using Quor::Util::Degree;
using Quor::Util::Transform2D;
using Words = std::vector<uint32_t>;

// ---- Transform ----

// The nearest-pixel inverse map tested pixel by pixel, as the kernel's contract reads.
Words PlainTransform(unsigned dstWidth, unsigned dstHeight, const Words& src, unsigned srcWidth,
                     unsigned srcHeight, float scaleX, float scaleY, const Degree& skewX,
                     const Degree& skewY, unsigned background, bool prescaled) {
    Words dst(static_cast<std::size_t>(dstWidth) * dstHeight, background);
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
    const double limitU = std::min(static_cast<double>(srcWidth), 2147483648.0);
    const double limitV = std::min(static_cast<double>(srcHeight), 2147483648.0);
    for (unsigned y = 0; y < dstHeight; ++y)
        for (unsigned x = 0; x < dstWidth; ++x) {
            const double u = m0 * x + (m1 * y + m2) + 0.5;
            const double v = m3 * x + (m4 * y + m5) + 0.5;
            if (u > -1.0 && u < limitU && v > -1.0 && v < limitV)
                dst[static_cast<std::size_t>(y) * dstWidth + x] =
                    src[static_cast<std::size_t>(static_cast<int>(v)) * srcWidth +
                        static_cast<int>(u)];
        }
    return dst;
}

uint32_t Next(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

float Uniform(uint32_t& state, float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(Next(state) & 0xFFFF) / 65535.0f;
}

TEST(FastPathReference, TransformMatchesThePerPixelTest) {
    uint32_t state = 12345;
    const float specialScales[] = {1.0f, -1.0f, 0.5f, 2.0f, 1e-4f, 3e4f, 0.0f, -0.0f};
    const float specialSkews[] = {0.0f, 45.0f, 90.0f, 135.0f, 180.0f, 270.0f, 359.0f};
    for (int trial = 0; trial < 600; ++trial) {
        const unsigned sw = 1 + Next(state) % 40, sh = 1 + Next(state) % 40;
        const unsigned dw = 1 + Next(state) % 70, dh = 1 + Next(state) % 50;
        const bool special = trial % 4 == 0;
        const float sx = special ? specialScales[Next(state) % 8] : Uniform(state, -3.0f, 3.0f);
        const float sy = special ? specialScales[Next(state) % 8] : Uniform(state, -3.0f, 3.0f);
        const float kx = trial % 3 == 0 ? 0.0f
                         : special      ? specialSkews[Next(state) % 7]
                                        : Uniform(state, -60.0f, 60.0f);
        const float ky = trial % 5 == 0 ? 0.0f
                         : special      ? specialSkews[Next(state) % 7]
                                        : Uniform(state, -60.0f, 60.0f);
        const bool prescaled = (trial & 1) != 0;
        Words src(static_cast<std::size_t>(sw) * sh);
        for (std::size_t i = 0; i < src.size(); ++i)
            src[i] = 0xFF000000u | static_cast<uint32_t>(i);
        const Words expected = PlainTransform(dw, dh, src, sw, sh, sx, sy, Degree(kx), Degree(ky),
                                              0x00ABCDEFu, prescaled);
        Words actual(expected.size(), 0x12345678u);
        Effector::Transform(actual.data(), dw, dh, src.data(), sw, sh, sx, sy, Degree(kx),
                            Degree(ky), 0x00ABCDEFu, prescaled);
        ASSERT_TRUE(QuorTest::SamePixels(
            expected, actual, static_cast<int>(dw),
            "trial " + std::to_string(trial) + ": " + std::to_string(sw) + "x" +
                std::to_string(sh) + " -> " + std::to_string(dw) + "x" + std::to_string(dh) +
                " scale " + std::to_string(sx) + "," + std::to_string(sy) + " skew " +
                std::to_string(kx) + "," + std::to_string(ky) + (prescaled ? " prescaled" : "")));
    }
}

} // namespace
