/*
 * Checks that an angle is folded into 0 to 360, with both ends allowed: 360 itself is kept, while
 * other multiples of a full turn become 0. The later tests build on that rule, since arithmetic,
 * negation and conversion from radians all return folded values. Comparisons are exact except
 * where a float subtraction has to round.
 */
#include "util/Degree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using Quor::Util::Degree;

namespace {

struct ConstrainCase {
    float in;
    float out;
};

TEST(DegreeTest, ConstructorBringsAngleIntoClosedRange) {
    const ConstrainCase cases[] = {
        {0.0f, 0.0f},    {360.0f, 360.0f}, {720.0f, 0.0f},  {361.0f, 1.0f},
        {360.5f, 0.5f},  {-30.0f, 330.0f}, {-0.5f, 359.5f}, {-360.0f, 0.0f},
        {-720.0f, 0.0f}, {180.0f, 180.0f}, {1080.0f, 0.0f}, {-1.0f, 359.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Degree(c.in).GetValue(), c.out) << "in " << c.in;
    // Floats near 720 are spaced twice as widely as those near 360, so the remainder misses the
    // nearest float to 359.9 and needs a tolerance.
    EXPECT_FLOAT_EQ(Degree(719.9f).GetValue(), 359.9f);
}

TEST(DegreeTest, ConstrainLeavesNonFiniteAndHugeValuesAlone) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(std::isnan(Degree::Constrain(std::nanf(""))));
    EXPECT_EQ(Degree::Constrain(inf), inf);
    EXPECT_EQ(Degree::Constrain(-inf), -inf);
    // n saturates at the int limits, so a huge angle is not brought into range.
    EXPECT_GT(Degree::Constrain(1e20f), 360.0f);
}

TEST(DegreeTest, ArithmeticConstrainsWithEitherOperandType) {
    // 180 + 180 lands exactly on 360 and stays there, whereas 350 + 20 = 370 folds to 10.
    Degree a(180.0f);
    a += Degree(180.0f);
    EXPECT_EQ(a.GetValue(), 360.0f);
    Degree b(350.0f);
    b += 20.0f;
    EXPECT_EQ(b.GetValue(), 10.0f);
    Degree c(350.0f);
    c += Degree(20.0f);
    EXPECT_EQ(c.GetValue(), 10.0f);
    Degree d(10.0f);
    d -= 20.0f;
    EXPECT_EQ(d.GetValue(), 350.0f);
    Degree e(10.0f);
    e -= Degree(20.0f);
    EXPECT_EQ(e.GetValue(), 350.0f);
    Degree f(0.0f);
    f = -30.0f;
    EXPECT_EQ(f.GetValue(), 330.0f);
}

TEST(DegreeTest, NegationFoldsTheFullTurnToZero) {
    EXPECT_EQ((-Degree(30.0f)).GetValue(), 330.0f);
    EXPECT_EQ((-Degree(0.0f)).GetValue(), 0.0f);
    EXPECT_EQ((-Degree(360.0f)).GetValue(), 0.0f);
}

TEST(DegreeTest, NormalizeSnapsToNearestStep) {
    // A half step rounds up: 225 / 90 = 2.5 becomes 3, giving 270. 350 rounds to a full turn,
    // which is reported as 0.
    const ConstrainCase cases[] = {{44.0f, 0.0f},   {45.0f, 90.0f}, {350.0f, 0.0f},
                                   {134.0f, 90.0f}, {316.0f, 0.0f}, {225.0f, 270.0f}};
    for (const auto& c : cases) {
        Degree d(c.in);
        d.Normalize(Degree(90.0f));
        EXPECT_EQ(d.GetValue(), c.out) << "in " << c.in;
    }
    // A zero step has no multiples to snap to and yields 0.
    Degree z(123.0f);
    z.Normalize(Degree(0.0f));
    EXPECT_EQ(z.GetValue(), 0.0f);
}

TEST(DegreeTest, FlipWidthMirrorsAboutTheVerticalAxis) {
    // The expected values equal 540 minus the angle, folded: 300 gives 240, and 180 gives 360
    // rather than 0.
    const ConstrainCase cases[] = {{0.0f, 180.0f},   {45.0f, 135.0f},  {90.0f, 90.0f},
                                   {180.0f, 360.0f}, {270.0f, 270.0f}, {300.0f, 240.0f},
                                   {360.0f, 180.0f}};
    for (const auto& c : cases) {
        Degree d(c.in);
        d.FlipWidth();
        EXPECT_EQ(d.GetValue(), c.out) << "in " << c.in;
    }
}

TEST(DegreeTest, RadianConversions) {
    EXPECT_EQ(Degree(180.0f).ToRadian(), 3.1415927f);
    // Minus a quarter turn is -90 degrees, folded to 270.
    EXPECT_EQ(Degree::ToDegree(-1.5707964f).GetValue(), 270.0f);
    Degree a(10.0f), b(20.0f);
    a.Swap(b);
    EXPECT_EQ(a.GetValue(), 20.0f);
    EXPECT_EQ(b.GetValue(), 10.0f);
}

} // namespace
