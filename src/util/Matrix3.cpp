#include "util/Matrix3.h"

namespace Quor {
namespace Util {

// All arithmetic is single precision, each sum of products evaluated left to right, so that
// results are the same on every platform (the build forbids fused multiply-add).

Matrix3::Matrix3() : m0(1), m1(0), m2(0), m3(0), m4(1), m5(0), m6(0), m7(0), m8(1) {}

Matrix3::Matrix3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7,
                 float m8)
    : m0(m0), m1(m1), m2(m2), m3(m3), m4(m4), m5(m5), m6(m6), m7(m7), m8(m8) {}

Matrix3::Matrix3(const Matrix3& other) = default;

Matrix3& Matrix3::operator=(const Matrix3& other) {
    if (this != &other)
        Assign(other.m0, other.m1, other.m2, other.m3, other.m4, other.m5, other.m6, other.m7,
               other.m8);
    return *this;
}

void Matrix3::Assign(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7,
                     float m8) {
    this->m0 = m0;
    this->m1 = m1;
    this->m2 = m2;
    this->m3 = m3;
    this->m4 = m4;
    this->m5 = m5;
    this->m6 = m6;
    this->m7 = m7;
    this->m8 = m8;
}

void Matrix3::Identity() {
    Assign(1, 0, 0, 0, 1, 0, 0, 0, 1);
}

void Matrix3::Swap(Matrix3& other) {
    const Matrix3 mine(*this);
    *this = other;
    other = mine;
}

bool Matrix3::operator==(const Matrix3& other) const {
    return m0 == other.m0 && m1 == other.m1 && m2 == other.m2 && m3 == other.m3 && m4 == other.m4 &&
           m5 == other.m5 && m6 == other.m6 && m7 == other.m7 && m8 == other.m8;
}

bool Matrix3::operator!=(const Matrix3& other) const {
    return !(*this == other);
}

bool Matrix3::IsIdentity() const {
    return *this == Matrix3();
}

void Matrix3::PreMultiply(Matrix3& other) {
    const Matrix3& a = other;
    const Matrix3 b(*this);
    Assign(a.m0 * b.m0 + a.m1 * b.m3 + a.m2 * b.m6, a.m0 * b.m1 + a.m1 * b.m4 + a.m2 * b.m7,
           a.m0 * b.m2 + a.m1 * b.m5 + a.m2 * b.m8, a.m3 * b.m0 + a.m4 * b.m3 + a.m5 * b.m6,
           a.m3 * b.m1 + a.m4 * b.m4 + a.m5 * b.m7, a.m3 * b.m2 + a.m4 * b.m5 + a.m5 * b.m8,
           a.m6 * b.m0 + a.m7 * b.m3 + a.m8 * b.m6, a.m6 * b.m1 + a.m7 * b.m4 + a.m8 * b.m7,
           a.m6 * b.m2 + a.m7 * b.m5 + a.m8 * b.m8);
}

float Matrix3::Determinant() const {
    return m0 * (m4 * m8 - m5 * m7) - m1 * (m3 * m8 - m5 * m6) + m2 * (m3 * m7 - m4 * m6);
}

Matrix3 Matrix3::Adjoint() const {
    // Cofactor Cij of element (i, j); the adjugate holds Cji at (i, j).
    const float c00 = m4 * m8 - m5 * m7;
    const float c01 = -(m3 * m8 - m5 * m6);
    const float c02 = m3 * m7 - m4 * m6;
    const float c10 = -(m1 * m8 - m2 * m7);
    const float c11 = m0 * m8 - m2 * m6;
    const float c12 = -(m0 * m7 - m1 * m6);
    const float c20 = m1 * m5 - m2 * m4;
    const float c21 = -(m0 * m5 - m2 * m3);
    const float c22 = m0 * m4 - m1 * m3;
    return Matrix3(c00, c10, c20, c01, c11, c21, c02, c12, c22);
}

Matrix3 Matrix3::operator/(float divisor) const {
    const float r = 1.0f / divisor;
    return Matrix3(m0 * r, m1 * r, m2 * r, m3 * r, m4 * r, m5 * r, m6 * r, m7 * r, m8 * r);
}

void Matrix3::Inverse() {
    const float determinant = Determinant();
    if (determinant == 0.0f)
        Identity();
    else
        *this = Adjoint() / determinant;
}

} // namespace Util
} // namespace Quor
