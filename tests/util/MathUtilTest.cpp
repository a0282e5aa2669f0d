/*
 * Pins the numeric edge cases of the maths helpers: what happens at the integer limits, on NaN, at
 * halves and at the zero vector. Rounding and casts clamp to the target type instead of
 * overflowing. The angle and circle tests then fix quadrants, rounding steps and the choice of pi,
 * down to the bits where a nearby float would also look right.
 */
#include "util/MathUtil.h"
#include "util/SaturatingCast.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using Quor::Type::PointImpl;
using Quor::Util::MathUtil;
using Quor::Util::SaturatingCast;

namespace {

// Copies the bytes, because reading a double through an integer pointer would break the aliasing
// rules.
uint64_t BitsOf(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

uint32_t BitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// s_Pi is pi to double precision and the two conversion factors are pi / 180 and 180 / pi,
// correctly rounded; s_PI is not pi but the float nearest 3.141592, widened exactly.
TEST(MathUtilTest, ConstantsArePiItsFloatStandInAndTheDegreeFactors) {
    const double pi = std::acos(-1.0);
    EXPECT_EQ(MathUtil::s_Pi, pi);
    EXPECT_EQ(MathUtil::s_DegreeToRadian, pi / 180.0);
    EXPECT_EQ(MathUtil::s_RadianToDegree, 180.0 / pi);

    const float narrowed = static_cast<float>(MathUtil::s_PI);
    EXPECT_EQ(static_cast<double>(narrowed), MathUtil::s_PI) << "a float value, widened";
    EXPECT_EQ(narrowed, 3.141592f);
    EXPECT_NE(MathUtil::s_PI, pi);
    // Widening a float leaves the low 29 of a double's 52 fraction bits at zero; for this value
    // the low 32 bits are all clear.
    EXPECT_EQ(BitsOf(MathUtil::s_PI) & 0xFFFFFFFFull, 0u) << "no bits below float precision";
}

struct RoundCase {
    double in;
    int round, ceil, floor;
};

TEST(MathUtilTest, RoundCeilFloorSaturate) {
    const double inf = std::numeric_limits<double>::infinity();
    // Round takes halves away from zero, so 0.5 gives 1 and -2.5 gives -3. NaN gives 0 in all
    // three functions. Values beyond the int range, infinities included, stop at the nearest
    // limit.
    const RoundCase cases[] = {
        {0.5, 1, 1, 0},
        {-0.5, -1, 0, -1},
        {2.5, 3, 3, 2},
        {-2.5, -3, -2, -3},
        {-0.4, 0, 0, -1},
        {1e10, INT_MAX, INT_MAX, INT_MAX},
        {-1e10, INT_MIN, INT_MIN, INT_MIN},
        {inf, INT_MAX, INT_MAX, INT_MAX},
        {-inf, INT_MIN, INT_MIN, INT_MIN},
        {std::nan(""), 0, 0, 0},
        {2147483647.4, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MathUtil::Round(c.in), c.round) << c.in;
        EXPECT_EQ(MathUtil::Ceil(c.in), c.ceil) << c.in;
        EXPECT_EQ(MathUtil::Floor(c.in), c.floor) << c.in;
    }
}

TEST(MathUtilTest, SaturatingCastTruncatesAndClamps) {
    EXPECT_EQ(SaturatingCast<int>(-2.9), -2);
    EXPECT_EQ(SaturatingCast<int>(2147483648.0), INT_MAX);
    // Dropping the fraction first leaves exactly INT_MIN, so this value is in range, unlike the
    // one above it.
    EXPECT_EQ(SaturatingCast<int>(-2147483648.9), INT_MIN);
    EXPECT_EQ(SaturatingCast<int>(3e9f), INT_MAX);
    EXPECT_EQ(SaturatingCast<int>(std::nanf("")), 0);
    EXPECT_EQ(SaturatingCast<unsigned char>(300.0), 255);
    // Truncates to 0, while -7.0 below reaches 0 by clamping.
    EXPECT_EQ(SaturatingCast<unsigned char>(-0.5), 0);
    EXPECT_EQ(SaturatingCast<unsigned char>(-7.0), 0);
    EXPECT_EQ(SaturatingCast<int64_t>(1e19), INT64_MAX);
    EXPECT_EQ(SaturatingCast<int64_t>(-1e19), INT64_MIN);
}

TEST(MathUtilTest, SaturatingNarrowKeepsInRangeValuesAndClampsTheRest) {
    using Quor::Util::SaturatingNarrow;
    EXPECT_EQ(SaturatingNarrow<int>(int64_t{-5}), -5);
    EXPECT_EQ(SaturatingNarrow<int>(int64_t{INT_MAX}), INT_MAX);
    // The sum is formed in 64 bits, so the addition itself does not overflow before the narrowing
    // is tested.
    EXPECT_EQ(SaturatingNarrow<int>(int64_t{INT_MAX} + 1), INT_MAX);
    EXPECT_EQ(SaturatingNarrow<int>(int64_t{INT_MIN}), INT_MIN);
    EXPECT_EQ(SaturatingNarrow<int>(int64_t{INT_MIN} - 1), INT_MIN);
    EXPECT_EQ(SaturatingNarrow<int>(INT64_MAX), INT_MAX);
    EXPECT_EQ(SaturatingNarrow<int>(INT64_MIN), INT_MIN);
}

TEST(MathUtilTest, GetSetaGivesDirectionOfVector) {
    // The direction runs from the first point to the second, from 0 up to 360 degrees, and the
    // zero vector gives 0.
    struct Case {
        float x, y;
        float degrees;
    } cases[] = {{0, 0, 0},     {1, 0, 0},    {0, 1, 90},   {-1, 0, 180},
                 {-1, -1, 225}, {0, -5, 270}, {1, -1, 315}, {1, 1, 45}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MathUtil::GetSeta({0, 0}, {c.x, c.y}).GetValue(), c.degrees)
            << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(MathUtil::GetSeta({2, 3}, {3, 4}).GetValue(), 45.0f);
}

TEST(MathUtilTest, ArcTanRangeIsMinus90To270) {
    // Differs from GetSeta in two places: the zero vector gives 90, and (1, -1) gives -45 instead
    // of 315.
    struct Case {
        float x, y, degrees;
    } cases[] = {{0, 0, 90},   {0, -1, 270},  {0, 2, 90},   {3, 0, 0}, {-3, 0, 180},
                 {1, -1, -45}, {-1, -1, 225}, {-1, 1, 135}, {1, 1, 45}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MathUtil::ArcTan(c.x, c.y), c.degrees) << c.x << "," << c.y;
}

TEST(MathUtilTest, LerpAndCircleOutline) {
    PointImpl<float> p = MathUtil::Lerp({1, 2}, {3, 6}, 0.5f);
    EXPECT_EQ(p.x, 2.0f);
    EXPECT_EQ(p.y, 4.0f);
    // One rounding: 0.1f * (1 - 0) + 0 in one fused step.
    p = MathUtil::Lerp({0.1f, 0}, {1.0f, 0}, 0.3f);
    // A separate multiply and add would round twice and could differ in the last bit.
    EXPECT_EQ(p.x, std::fmaf(0.3f, 1.0f - 0.1f, 0.1f));
    // Twice 3.141592, so the result follows s_PI; with s_Pi it would be about 6.283185.
    EXPECT_EQ(MathUtil::GetCircleOutline(1.0f), 6.283184f);
    EXPECT_EQ(BitsOf(MathUtil::GetCircleOutline(1.0f)), 0x40C90FD8u);
}

} // namespace
