/*
 * Checks the 2D transform by mapping points and comparing them with coordinates worked out by
 * hand, within a small absolute tolerance. Matrix elements and a few decomposed values are
 * compared exactly instead, where rounding should play no part. Each test builds its own
 * transforms, so the tests share only constants and helpers and can run in any order.
 */
#include "util/Transform2D.h"

#include "util/Degree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Quor::Type::PointImpl;
using Quor::Type::RectImpl;
using Quor::Type::SizeImpl;
using Quor::Util::Degree;
using Quor::Util::Matrix3;
using Quor::Util::Transform2D;
using Quor::Util::TransformInfo;

namespace {

const PointImpl<float> s_Origin = {0.0f, 0.0f};
// The tolerance is absolute, so it limits how large the coordinates may be. Floats between 64 and
// 128 are about 7.6e-6 apart, which leaves room for one step of rounding at 120. Above 128 the
// step exceeds 1e-5 and only an exact match would pass.
const float s_Tolerance = 1e-5f;

PointImpl<float> Map(const Transform2D& t, float x, float y) {
    return t.GetTransformPoint({x, y});
}

// The point expression is stored first so that it is evaluated once, though both coordinates are
// read. The do/while wrapper makes the two checks a single statement, usable in an unbraced if.
#define EXPECT_POINT_NEAR(expectedX, expectedY, point)                                             \
    do {                                                                                           \
        const PointImpl<float> m_p = (point);                                                      \
        EXPECT_NEAR(expectedX, m_p.x, s_Tolerance);                                                \
        EXPECT_NEAR(expectedY, m_p.y, s_Tolerance);                                                \
    } while (0)

} // namespace

TEST(Transform2D, ElementaryOperations) {
    Transform2D scale;
    scale.Scale(2, 3, {10, 10});
    EXPECT_POINT_NEAR(10, 10, Map(scale, 10, 10));
    // (11, 11) lies one unit from the pivot on each axis, so the offsets grow to 2 and 3: 10 + 2
    // and 10 + 3.
    EXPECT_POINT_NEAR(12, 13, Map(scale, 11, 11));

    Transform2D rotate;
    rotate.Rotate(Degree(90), s_Origin);
    EXPECT_POINT_NEAR(0, 1, Map(rotate, 1, 0));
    EXPECT_POINT_NEAR(-1, 0, Map(rotate, 0, 1));

    Transform2D rotateAboutInt;
    rotateAboutInt.Rotate(Degree(180), PointImpl<int>{2, 3});
    EXPECT_POINT_NEAR(2, 3, Map(rotateAboutInt, 2, 3));
    EXPECT_POINT_NEAR(1, 3, Map(rotateAboutInt, 3, 3));

    Transform2D flipH, flipV;
    flipH.FlipHoriz(5);
    flipV.FlipVert(5);
    // Flipping about x = 5 gives 2 * 5 - 3 = 7 and leaves y alone.
    EXPECT_POINT_NEAR(7, 4, Map(flipH, 3, 4));
    EXPECT_POINT_NEAR(3, 6, Map(flipV, 3, 4));

    Transform2D skew;
    skew.Skew(Degree(0), Degree(30), s_Origin);
    // The x axis turns by 30 degrees and keeps its length, hence (cos, sin). A tangent-based shear
    // would give (1, 0.577) and fail here.
    EXPECT_POINT_NEAR(std::cos(M_PI / 6), 0.5, Map(skew, 1, 0));
    EXPECT_POINT_NEAR(0, 1, Map(skew, 0, 1));
    // The y axis turns by skewX, from y towards -x.
    Transform2D skewX;
    skewX.Skew(Degree(30), Degree(0), {0, 10});
    EXPECT_POINT_NEAR(0, 10, Map(skewX, 0, 10));
    EXPECT_POINT_NEAR(-0.5, 10 + std::cos(M_PI / 6), Map(skewX, 0, 11));
}

TEST(Transform2D, OperationsActInTheOrderOfTheCalls) {
    Transform2D t;
    t.Translate({5, 0});
    t.Scale(2, 2, s_Origin);
    // The offset is scaled too: 0 moves to 5, then doubles to 10. In the reverse order below, the
    // origin stays at 0 under the scale and ends at 5.
    EXPECT_POINT_NEAR(10, 0, Map(t, 0, 0));

    Transform2D u;
    u.Scale(2, 2, s_Origin);
    u.Translate({5, 0});
    EXPECT_POINT_NEAR(5, 0, Map(u, 0, 0));

    // Scale, then rotate by 90, then translate.
    const Transform2D composed(2, 3, Degree(90), 10, 20);
    // (1, 0) scales to (2, 0), turns to (0, 2) and moves to (10, 22).
    EXPECT_POINT_NEAR(10, 22, Map(composed, 1, 0));
    EXPECT_POINT_NEAR(7, 20, Map(composed, 0, 1));
}

TEST(Transform2D, ApplyLeavesPointsAloneUnderTheExactIdentity) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Transform2D identity;
    PointImpl<float> p = {1, nan};
    identity.Apply(p);
    EXPECT_EQ(1.0f, p.x); // a multiplication would have spread the NaN
    // Negative zero is a second probe: adding a positive zero term in a full multiplication would
    // clear its sign. The check needs signbit because -0.0f == 0.0f.
    std::vector<PointImpl<float>> points = {{-0.0f, 2}, {3, nan}};
    identity.Apply(points);
    EXPECT_TRUE(std::signbit(points[0].x));
    EXPECT_EQ(3.0f, points[1].x);

    Transform2D shift;
    shift.Translate({1, 2});
    std::vector<PointImpl<float>> moved = {{0, 0}, {5, 6}};
    shift.Apply(moved);
    EXPECT_POINT_NEAR(1, 2, moved[0]);
    EXPECT_POINT_NEAR(6, 8, moved[1]);
}

TEST(Transform2D, InverseAndInverseMapping) {
    Transform2D t(2, 4, Degree(30), 7, -3);
    const PointImpl<float> p = Map(t, 5, 6);
    EXPECT_POINT_NEAR(5, 6, t.GetInverseTransformPoint(p));
    EXPECT_POINT_NEAR(p.x, p.y, Map(t, 5, 6)); // the held transform is unchanged
    // This replaces the held matrix, so the forward mapping now takes p back to (5, 6).
    t.Inverse();
    EXPECT_POINT_NEAR(5, 6, t.GetTransformPoint(p));

    Transform2D flat;
    // A zero x scale makes the determinant zero, so no inverse exists. The expected result is then
    // the identity, which also drops the translation: (5, 6) comes back unchanged and element 4,
    // the x offset, is 0.
    flat.Scale(0, 1, s_Origin);
    flat.Translate({3, 4});
    EXPECT_POINT_NEAR(5, 6, flat.GetInverseTransformPoint({5, 6}));
    flat.Inverse();
    EXPECT_EQ(0.0f, flat.GetElement(4));
    EXPECT_EQ(1.0f, flat.GetElement(0));
    EXPECT_EQ(1.0f, flat.GetElement(3));
}

TEST(Transform2D, ElementsInAffineOrder) {
    const Transform2D t(Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9));
    // The top two rows are read column by column, so indices 4 and 5 hold the translation. The
    // bottom row (7, 8, 9) is not reachable by index.
    const float expected[] = {1, 4, 2, 5, 3, 6};
    for (unsigned int i = 0; i < 6; ++i) {
        EXPECT_TRUE(t.IsValid(i));
        EXPECT_EQ(expected[i], t.GetElement(i)) << "index " << i;
    }
    for (unsigned int i : {6u, 7u, 100u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(t.IsValid(i));
        EXPECT_EQ(0.0f, t.GetElement(i)) << "index " << i;
    }
}

TEST(Transform2D, TransformInfo) {
    Transform2D t;
    t.Scale(2, 2, s_Origin);
    t.Rotate(Degree(30), s_Origin);
    t.Translate({3, -4});
    const TransformInfo info = t.GetTransformInfo();
    // Exact equality works because the scale and rotation about the origin add no offset, and the
    // translation comes last.
    EXPECT_EQ(3.0f, info.translateX);
    EXPECT_EQ(-4.0f, info.translateY);
    EXPECT_NEAR(2, info.scaleX, s_Tolerance);
    EXPECT_NEAR(2, info.scaleY, s_Tolerance);
    EXPECT_NEAR(M_PI / 6, info.angleX, s_Tolerance);
    EXPECT_NEAR(M_PI / 6, info.angleY, s_Tolerance);

    // Zero diagonal elements take the quarter-turn branches.
    struct Case {
        Matrix3 m;
        float scaleX, angleX, scaleY, angleY;
    };
    // In the first case the x column (0, 3) has length 3 and points a quarter turn ahead, while
    // the y column (-2, 0) has length 2 and is turned the same way. The second case negates both
    // columns: the scales stay positive and the sign moves into the angles, which are in radians.
    const Case cases[] = {
        {Matrix3(0, -2, 5, 3, 0, 7, 0, 0, 1), 3, 1.5707964f, 2, 1.5707964f},
        {Matrix3(0, 2, 0, -3, 0, 0, 0, 0, 1), 3, -1.5707964f, 2, -1.5707964f},
    };
    for (const Case& c : cases) {
        const TransformInfo i = Transform2D(c.m).GetTransformInfo();
        EXPECT_EQ(c.scaleX, i.scaleX);
        EXPECT_EQ(c.angleX, i.angleX);
        EXPECT_EQ(c.scaleY, i.scaleY);
        EXPECT_EQ(c.angleY, i.angleY);
        EXPECT_EQ(c.m.m2, i.translateX);
        EXPECT_EQ(c.m.m5, i.translateY);
    }
}

TEST(Transform2D, RectangleToRectangle) {
    const RectImpl<float> from = {true, 0, 0, 10, 10};
    const RectImpl<float> to = {true, 100, 100, 20, 20};
    // The pivot (5, 5) lands on the target centre (110, 110) and the scale is 20 / 10 = 2, so (10,
    // 10) maps to 110 + 5 * 2 = 120 on each axis.
    const Transform2D t(from, to, Degree(0), PointImpl<float>{5, 5});
    EXPECT_POINT_NEAR(100, 100, Map(t, 0, 0));
    EXPECT_POINT_NEAR(120, 120, Map(t, 10, 10));
    // The two-rectangle and size forms pivot on the source centre.
    EXPECT_POINT_NEAR(120, 120, Map(Transform2D(from, to, Degree(0)), 10, 10));
    EXPECT_POINT_NEAR(120, 120, Map(Transform2D(SizeImpl<float>{10, 10}, to, Degree(0)), 10, 10));

    // An empty source extent with a non-empty target gives the identity, valid flags unread.
    const RectImpl<float> empty = {false, 0, 0, 0, 10};
    const RectImpl<float> wide = {false, 3, 3, 5, 10};
    Transform2D fallback;
    // The earlier translation shows that Init discards the previous state: had it survived, (7, 8)
    // would map to (8, 9).
    fallback.Translate({1, 1});
    fallback.Init(empty, wide, Degree(45), s_Origin);
    EXPECT_TRUE(Transform2D().GetElement(0) == fallback.GetElement(0));
    EXPECT_POINT_NEAR(7, 8, Map(fallback, 7, 8));

    // A turn about a pivot keeps the pivot in place.
    const Transform2D turn(from, from, Degree(90), PointImpl<float>{0, 0});
    EXPECT_POINT_NEAR(0, 0, Map(turn, 0, 0));
    EXPECT_POINT_NEAR(0, 10, Map(turn, 10, 0));

    // A negative target width mirrors; the centres still meet.
    const RectImpl<float> mirrored = {true, 10, 0, -10, 10};
    const Transform2D flip(from, mirrored, Degree(0));
    EXPECT_POINT_NEAR(5, 5, Map(flip, 5, 5));
    EXPECT_POINT_NEAR(8, 5, Map(flip, 2, 5));
}
