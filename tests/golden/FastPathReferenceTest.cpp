// The fast kernels against their straightforward forms, pixel for pixel, over generated cases
// that the golden digests do not reach: many random maps, sizes and edge positions. The
// straightforward forms here are the plain per-pixel loops the fast ones must reproduce.

#include "imageeffect/Effector.h"
#include "shape/ImageEffectUtil.h"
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
    // Scales near 1 give long runs of consecutive columns broken now and then.
    const float specialScales[] = {1.0f, -1.0f, 0.5f, 2.0f,  1e-4f,  3e4f,
                                   0.0f, -0.0f, 1.0f, 1.01f, 0.993f, -1.0003f};
    const float specialSkews[] = {0.0f, 45.0f, 90.0f, 135.0f, 180.0f, 270.0f, 359.0f};
    for (int trial = 0; trial < 600; ++trial) {
        // Every fifth case has long rows, where the run ends fall far from the row's start and
        // whole blocks of columns are copied.
        const bool wide = trial % 10 == 9 || trial % 10 == 4;
        const unsigned sw = wide ? 300 + Next(state) % 3000 : 1 + Next(state) % 40;
        const unsigned sh = 1 + Next(state) % 40;
        const unsigned dw = wide ? 500 + Next(state) % 3000 : 1 + Next(state) % 70;
        const unsigned dh = 1 + Next(state) % 50;
        // Drawn, not taken from the trial number, so that every kind of size meets every kind of
        // map; a skew of the x axis of 0 (half the cases) keeps each row on one source row.
        const bool special = Next(state) % 3 == 0;
        const float sx = special ? specialScales[Next(state) % 12] : Uniform(state, -3.0f, 3.0f);
        const float sy = special ? specialScales[Next(state) % 12] : Uniform(state, -3.0f, 3.0f);
        const float kx = Next(state) % 3 == 0 ? 0.0f
                         : special            ? specialSkews[Next(state) % 7]
                                              : Uniform(state, -60.0f, 60.0f);
        const float ky = Next(state) % 2 == 0 ? 0.0f
                         : special            ? specialSkews[Next(state) % 7]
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

// ---- Resampler ----

// One axis of the resampler over `lines` lines of `length` bytes spaced `step` bytes apart
// (element k of line j at j x lineStep + k x step), byte by byte.
void PlainAxis(unsigned char* dst, const unsigned char* src, int srcLength, int dstLength,
               int lines, std::size_t step, std::size_t srcLineStep, std::size_t dstLineStep) {
    const float ratio = static_cast<float>(srcLength) / static_cast<float>(dstLength);
    for (int j = 0; j < lines; ++j) {
        const unsigned char* in = src + j * srcLineStep;
        unsigned char* out = dst + j * dstLineStep;
        for (int i = 0; i < dstLength; ++i) {
            unsigned value;
            if (dstLength == srcLength) {
                value = in[i * step];
            } else if (dstLength < srcLength) {
                const int start =
                    std::min(static_cast<int>(ratio * static_cast<float>(i)), srcLength);
                const int end =
                    std::min(static_cast<int>(
                                 std::ceil(static_cast<double>(ratio * static_cast<float>(i + 1)))),
                             srcLength);
                unsigned long long sum = 0;
                for (int n = start; n < end; ++n)
                    sum += in[n * step];
                value = end > start
                            ? static_cast<unsigned>(sum / static_cast<unsigned>(end - start))
                            : 0u;
            } else {
                const float position = static_cast<float>(i) * ratio;
                const int whole = static_cast<int>(position);
                int first = srcLength - 1, second = srcLength - 1;
                if (whole < srcLength) {
                    first = whole;
                    second = std::min(whole + 1, srcLength - 1);
                }
                const float f = position - static_cast<float>(first);
                const unsigned char p = in[first * step], q = in[second * step];
                if (first == second) {
                    value = p;
                } else {
                    const float v = static_cast<float>(p) * (1.0f - f) + static_cast<float>(q) * f;
                    value = static_cast<unsigned>(static_cast<int>(static_cast<double>(v) + 0.5));
                }
            }
            out[i * step] = static_cast<unsigned char>(value);
        }
    }
}

// The height first (every byte column on its own), then the width, through a byte temporary.
Words PlainResample(const Words& src, int sw, int sh, int dw, int dh) {
    Words temporary(static_cast<std::size_t>(sw) * dh);
    const auto* in = reinterpret_cast<const unsigned char*>(src.data());
    auto* mid = reinterpret_cast<unsigned char*>(temporary.data());
    PlainAxis(mid, in, sh, dh, 4 * sw, 4u * sw, 1, 1);
    Words dst(static_cast<std::size_t>(dw) * dh);
    auto* out = reinterpret_cast<unsigned char*>(dst.data());
    for (int c = 0; c < 4; ++c)
        PlainAxis(out + c, mid + c, sw, dw, dh, 4, 4u * sw, 4u * dw);
    return dst;
}

// Images with flat areas (runs of equal words, as in shapes) beside noise, so that both the
// copies of equal neighbours and the interpolation are reached.
Words PatchyImage(int w, int h, uint32_t& state) {
    Words image(static_cast<std::size_t>(w) * h);
    // Neighbouring patches that differ in one byte only (the alpha, the top byte) matter most.
    const uint32_t flat[] = {0x00000000u, 0xFFFFFFFFu, 0x00FFFFFFu,
                             0x80FF0000u, 0x81FF0000u, Next(state)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int patch = ((x / 7) * 5 + (y / 5) * 3) % 8;
            image[static_cast<std::size_t>(y) * w + x] =
                patch < 6 ? flat[patch] : Next(state) * 2654435761u;
        }
    return image;
}

// One word almost everywhere, with one byte of about one pixel in eight changed: neighbours that
// differ in a single byte at any position.
Words SparseImage(int w, int h, uint32_t& state) {
    Words image(static_cast<std::size_t>(w) * h, 0x80FF4020u);
    for (uint32_t& word : image)
        if (Next(state) % 8 == 0) {
            const unsigned shift = 8 * (Next(state) % 4);
            word = (word & ~(0xFFu << shift)) | ((Next(state) & 0xFFu) << shift);
        }
    return image;
}

TEST(FastPathReference, ResampleMatchesTheByteByByteForm) {
    uint32_t state = 777;
    for (int trial = 0; trial < 400; ++trial) {
        const int sw = 1 + static_cast<int>(Next(state) % 60),
                  sh = 1 + static_cast<int>(Next(state) % 60);
        const int dw = 1 + static_cast<int>(Next(state) % 130),
                  dh = 1 + static_cast<int>(Next(state) % 130);
        Words src = trial % 2 ? SparseImage(sw, sh, state) : PatchyImage(sw, sh, state);
        const Words expected = PlainResample(src, sw, sh, dw, dh);
        Words actual(expected.size(), 0x12345678u);
        Quor::Shape::Render::ImageEffectUtil::ResampleImage(
            reinterpret_cast<unsigned char*>(actual.data()), dw, dh,
            reinterpret_cast<unsigned char*>(src.data()), sw, sh);
        ASSERT_TRUE(QuorTest::SamePixels(
            expected, actual, dw,
            "trial " + std::to_string(trial) + ": " + std::to_string(sw) + "x" +
                std::to_string(sh) + " -> " + std::to_string(dw) + "x" + std::to_string(dh)));
    }
}

} // namespace
