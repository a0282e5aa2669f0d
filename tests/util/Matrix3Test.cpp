/*
 * Checks a 3 x 3 float matrix whose elements m0 to m8 are stored row by row. Expected results are
 * worked out by hand and compared exactly, which is possible because most inputs are small
 * integers. Product order, division by reciprocal and the identity returned for a singular matrix
 * are behaviour that callers can observe, so each is fixed here.
 */
#include "util/Matrix3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Quor::Util::Matrix3;

namespace {

// Compares with ==, so a -0 from a sign change in the adjugate still matches an expected 0.
void ExpectElements(const Matrix3& m, const float (&expected)[9]) {
    const float actual[9] = {m.m0, m.m1, m.m2, m.m3, m.m4, m.m5, m.m6, m.m7, m.m8};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(expected[i], actual[i]) << "element m" << i;
}

// The elements are separate members, so a table of their addresses makes them reachable by index.
// The reference points into m and lasts only as long as m does.
float& Element(Matrix3& m, int i) {
    float* elements[9] = {&m.m0, &m.m1, &m.m2, &m.m3, &m.m4, &m.m5, &m.m6, &m.m7, &m.m8};
    return *elements[i];
}

} // namespace

TEST(Matrix3, DefaultIsIdentityAndAnyDifferenceIsNot) {
    Matrix3 m;
    ExpectElements(m, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_TRUE(m.IsIdentity());
    for (int i = 0; i < 9; ++i) {
        Matrix3 changed;
        float& e = Element(changed, i);
        // The smallest step away from the identity's element.
        e = std::nextafter(e, 2.0f);
        EXPECT_FALSE(changed.IsIdentity()) << "m" << i;
        EXPECT_TRUE(changed != m) << "m" << i;
        EXPECT_FALSE(changed == m) << "m" << i;
    }
}

TEST(Matrix3, AssignCopySwapAndIdentity) {
    Matrix3 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    Matrix3 b;
    b.Assign(9, 8, 7, 6, 5, 4, 3, 2, 1);
    a.Swap(b);
    ExpectElements(a, {9, 8, 7, 6, 5, 4, 3, 2, 1});
    ExpectElements(b, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Assigning through a reference makes both sides the same object, and the elements must
    // survive that.
    Matrix3& self = a;
    a = self;
    ExpectElements(a, {9, 8, 7, 6, 5, 4, 3, 2, 1});
    Matrix3 c(a);
    EXPECT_TRUE(c == a);
    c.Identity();
    EXPECT_TRUE(c.IsIdentity());
}

TEST(Matrix3, PreMultiplyPutsOtherOnTheLeft) {
    Matrix3 shear(1, 2, 0, 0, 1, 0, 0, 0, 1);
    Matrix3 scale(2, 0, 0, 0, 3, 0, 0, 0, 1);
    // Element m1 shows the order: shear x scale gives 2 * 3 = 6, while scale x shear would give 2
    // * 2 = 4.
    scale.PreMultiply(shear); // shear x scale
    ExpectElements(scale, {2, 6, 0, 0, 3, 0, 0, 0, 1});
    ExpectElements(shear, {1, 2, 0, 0, 1, 0, 0, 0, 1});

    Matrix3 a(1, 2, 3, 4, 5, 6, 7, 8, 10);
    Matrix3 b(2, 0, 1, 1, 3, 0, 0, 1, 4);
    // The first element is 2 * 1 + 0 * 4 + 1 * 7 = 9.
    a.PreMultiply(b); // b x a, every element a sum of three products
    ExpectElements(a, {9, 12, 16, 13, 17, 21, 32, 37, 46});
}

TEST(Matrix3, DeterminantAndAdjugate) {
    const Matrix3 m(1, 2, 3, 0, 1, 4, 5, 6, 0);
    // Expanded along the first row: 1 * -24 - 2 * -20 + 3 * -5 = 1.
    EXPECT_EQ(1.0f, m.Determinant());
    // For a determinant of 1 the adjugate is the inverse.
    ExpectElements(m.Adjoint(), {-24, 18, 5, 20, -15, -4, -5, 4, 1});
    const Matrix3 n(2, 0, 1, 1, 3, 2, 1, 1, 2);
    EXPECT_EQ(6.0f, n.Determinant());
    const Matrix3 singular(1, 2, 3, 2, 4, 6, 0, 0, 1);
    EXPECT_EQ(0.0f, singular.Determinant());
}

TEST(Matrix3, DivisionMultipliesByTheReciprocal) {
    // 5 x (1/3) and 5 / 3 are different floats; the reciprocal form is the one wanted.
    const Matrix3 m(5, 7, 10, 1, 2, 3, 4, 6, 9);
    const float r = 1.0f / 3.0f;
    ExpectElements(m / 3.0f, {5 * r, 7 * r, 10 * r, 1 * r, 2 * r, 3 * r, 4 * r, 6 * r, 9 * r});
    EXPECT_NE(5.0f / 3.0f, (m / 3.0f).m0);
    const Matrix3 byZero = m / 0.0f;
    EXPECT_TRUE(std::isinf(byZero.m0));
    // The reciprocal of 0 is infinity, and 0 times infinity is NaN.
    EXPECT_TRUE(std::isnan((Matrix3(0, 0, 0, 0, 0, 0, 0, 0, 0) / 0.0f).m0));
}

TEST(Matrix3, InverseAndSingularFallback) {
    Matrix3 m(1, 2, 3, 0, 1, 4, 5, 6, 0);
    m.Inverse();
    ExpectElements(m, {-24, 18, 5, 20, -15, -4, -5, 4, 1});

    // The scales 2 and 4 invert to 0.5 and 0.25, and the translation becomes -6 / 2 = -3 and 8 / 4
    // = 2.
    Matrix3 affine(2, 0, 6, 0, 4, -8, 0, 0, 1);
    affine.Inverse();
    ExpectElements(affine, {0.5f, 0, -3, 0, 0.25f, 2, 0, 0, 1});

    // The second row is twice the first, so the determinant is 0 and the old elements are replaced
    // by the identity.
    Matrix3 singular(1, 2, 3, 2, 4, 6, 0, 0, 1);
    singular.Inverse();
    EXPECT_TRUE(singular.IsIdentity());
    Matrix3 zeroScale(0, 0, 5, 0, 1, 0, 0, 0, 1);
    zeroScale.Inverse();
    EXPECT_TRUE(zeroScale.IsIdentity());
}
