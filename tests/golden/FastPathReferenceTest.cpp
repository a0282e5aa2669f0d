// The fast kernels against their straightforward forms, pixel for pixel, over generated cases
// that the golden digests do not reach: many random maps, sizes and edge positions. The
// straightforward forms are the plain per-pixel loops the fast ones must reproduce: the transform's
// written out here from its rule, the resampler's shared with its own test.

#include "imageeffect/Effector.h"
#include "shape/ImageEffectUtil.h"
#include "support/PixelAssert.h"
#include "support/ResampleReferee.h"
#include "util/Degree.h"
#include "util/Transform2D.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Quor::ImageEffect::Effector;
using Quor::Type::PointImpl;
using Quor::Util::Degree;
using Quor::Util::Transform2D;
using Words = std::vector<uint32_t>;

// ---- Transform ----

// The affine map of the transform as its rule reads, one destination pixel at a time: the forward
// transform built in the order the operations act on a source point (centre to the origin, the
// prescaled shrink, skew, mirror, scale, origin to the destination's centre), inverted once; each
// destination pixel mapped back in double, its coordinates plus one half truncated toward zero,
// and the source pixel there taken when both indexes fall in the source.
Transform2D ForwardMap(unsigned dstWidth, unsigned dstHeight, unsigned srcWidth, unsigned srcHeight,
                       float scaleX, float scaleY, const Degree& skewX, const Degree& skewY,
                       bool prescaled) {
    const PointImpl<float> origin = {0.0f, 0.0f};
    const float sourceCentreX = 0.5f * static_cast<float>(srcWidth - 1u);
    const float sourceCentreY = 0.5f * static_cast<float>(srcHeight - 1u);
    const float destinationCentreX = 0.5f * static_cast<float>(dstWidth - 1u);
    const float destinationCentreY = 0.5f * static_cast<float>(dstHeight - 1u);
    Transform2D map;
    map.Translate({-sourceCentreX, -sourceCentreY});
    if (prescaled && scaleX != 0.0f && scaleY != 0.0f)
        map.Scale(1.0f / std::fabs(scaleX), 1.0f / std::fabs(scaleY), origin);
    map.Skew(skewX, skewY, origin);
    if (scaleX < 0.0f)
        map.FlipHoriz(0.0f);
    if (scaleY < 0.0f)
        map.FlipVert(0.0f);
    map.Scale(std::fabs(scaleX), std::fabs(scaleY), origin);
    map.Translate({destinationCentreX, destinationCentreY});
    return map;
}

// The source index of a mapped coordinate, or -1 when it lies outside [0, length): the sum with
// one half truncated toward zero, a sum beyond the int range (or NaN) counting as outside.
long long SourceIndex(double coordinate, unsigned length) {
    const double sum = coordinate + 0.5;
    if (!(sum > static_cast<double>(INT_MIN) - 1.0 && sum < static_cast<double>(INT_MAX) + 1.0))
        return -1;
    const long long index = static_cast<int>(sum);
    return index >= 0 && index < static_cast<long long>(length) ? index : -1;
}

Words PlainTransform(unsigned dstWidth, unsigned dstHeight, const Words& src, unsigned srcWidth,
                     unsigned srcHeight, float scaleX, float scaleY, const Degree& skewX,
                     const Degree& skewY, unsigned background, bool prescaled) {
    Transform2D inverse = ForwardMap(dstWidth, dstHeight, srcWidth, srcHeight, scaleX, scaleY,
                                     skewX, skewY, prescaled);
    inverse.Inverse();
    // The elements come as m0, m3, m1, m4, m2, m5: u = m0 x + m1 y + m2, v = m3 x + m4 y + m5.
    double m[6];
    for (unsigned i = 0; i < 6; ++i)
        m[(i % 2) * 3 + i / 2] = inverse.GetElement(i);
    Words dst(static_cast<std::size_t>(dstWidth) * dstHeight);
    for (unsigned y = 0; y < dstHeight; ++y)
        for (unsigned x = 0; x < dstWidth; ++x) {
            const double u = m[0] * x + (m[1] * y + m[2]);
            const double v = m[3] * x + (m[4] * y + m[5]);
            const long long iu = SourceIndex(u, srcWidth), iv = SourceIndex(v, srcHeight);
            dst[static_cast<std::size_t>(y) * dstWidth + x] =
                iu < 0 || iv < 0
                    ? background
                    : src[static_cast<std::size_t>(iv) * srcWidth + static_cast<std::size_t>(iu)];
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
        const Words expected = QuorTest::ReferenceResample(src, sw, sh, dw, dh);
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
