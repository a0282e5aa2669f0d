#pragma once

namespace Quor {
namespace Util {

// A 3 x 3 float matrix, row-major: row 0 is m0 m1 m2, row 1 m3 m4 m5, row 2 m6 m7 m8. As a 2D
// transform it acts on column vectors (x, y, 1): x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5;
// row 2 is never read when a point is mapped. It also serves as a 3 x 3 kernel or pixel window,
// whose elements are read directly. A default-constructed matrix is the identity.
class Matrix3 {
public:
    Matrix3();
    Matrix3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7,
            float m8);
    Matrix3(const Matrix3& other);
    Matrix3& operator=(const Matrix3& other);

    void Assign(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7,
                float m8);
    void Identity();
    void Swap(Matrix3& other);

    // Exact float comparison of all nine elements; no tolerance.
    bool operator==(const Matrix3& other) const;
    bool operator!=(const Matrix3& other) const;
    bool IsIdentity() const;

    // this := other x this (other on the left); other is not changed.
    void PreMultiply(Matrix3& other);
    float Determinant() const;
    // The classical adjugate: the transpose of the cofactor matrix.
    Matrix3 Adjoint() const;
    // Every element times the float reciprocal 1 / divisor; a divisor of 0 gives infinities and
    // NaN.
    Matrix3 operator/(float divisor) const;
    // this := Adjoint() / Determinant(); a matrix whose determinant is exactly 0 becomes the
    // identity.
    void Inverse();

    float m0, m1, m2;
    float m3, m4, m5;
    float m6, m7, m8;
};

} // namespace Util
} // namespace Quor
