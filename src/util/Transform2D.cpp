// A 2D affine transform held in one 3 x 3 float matrix.
//
// Plan: a transform is built by appending elementary operations (translate, scale about a point,
// skew, rotate, mirror), each formed as its own matrix E in single precision and multiplied in
// front of the held matrix M (M = E x M), so that the order of the calls is the order in which the
// operations act on a point. The rectangle-to-rectangle constructors are such a sequence: move the
// source centre to the origin, scale, rotate about the pivot, move to the destination centre.
// Points map through the first two rows only (row 2 stays 0, 0, 1); the inverse mapping inverts a
// copy of the matrix. GetTransformInfo reads scale, angle and translation back out of the
// elements, taking the quarter turn where the diagonal element is exactly zero.
// Trigonometry runs in double on the float radians and is narrowed to float (Cos and Sin below).

#include "util/Transform2D.h"

#include "util/Degree.h"

#include <cmath>

namespace Quor {
namespace Util {

// Every appending operation forms its elementary matrix E in single precision and sets the held
// matrix M to E x M, so that E acts on a point after everything appended before it.

using Quor::Type::PointImpl;
using Quor::Type::RectImpl;

namespace {

// cos and sin in double of the float radians, narrowed to float.
float Cos(const Degree& angle) {
    return static_cast<float>(std::cos(static_cast<double>(angle.ToRadian())));
}

float Sin(const Degree& angle) {
    return static_cast<float>(std::sin(static_cast<double>(angle.ToRadian())));
}

// The float that the rotation info reports for a quarter turn.
const float s_HalfPi = 1.5707964f;

} // namespace

Transform2D::Transform2D() {}

Transform2D::Transform2D(const Matrix3& matrix) : matrix(matrix) {}

Transform2D::Transform2D(float scaleX, float scaleY, const Degree& angle, float translateX,
                         float translateY) {
    const PointImpl<float> origin = {0.0f, 0.0f};
    Scale(scaleX, scaleY, origin);
    Rotate(angle, origin);
    Translate({translateX, translateY});
}

Transform2D::Transform2D(const Quor::Type::SizeImpl<float>& size, const RectImpl<float>& toRect,
                         const Degree& angle) {
    const RectImpl<float> fromRect = {true, 0.0f, 0.0f, size.width, size.height};
    Init(fromRect, toRect, angle, {size.width * 0.5f, size.height * 0.5f});
}

Transform2D::Transform2D(const RectImpl<float>& fromRect, const RectImpl<float>& toRect,
                         const Degree& angle) {
    Init(fromRect, toRect, angle,
         {fromRect.x + fromRect.width * 0.5f, fromRect.y + fromRect.height * 0.5f});
}

Transform2D::Transform2D(const RectImpl<float>& fromRect, const RectImpl<float>& toRect,
                         const Degree& angle, const PointImpl<float>& pivot) {
    Init(fromRect, toRect, angle, pivot);
}

Transform2D::~Transform2D() {}

void Transform2D::Init(const RectImpl<float>& fromRect, const RectImpl<float>& toRect,
                       const Degree& angle, const PointImpl<float>& pivot) {
    matrix.Identity();
    if ((fromRect.width == 0.0f && toRect.width != 0.0f) ||
        (fromRect.height == 0.0f && toRect.height != 0.0f))
        return;
    const PointImpl<float> sc = {fromRect.x + fromRect.width * 0.5f,
                                 fromRect.y + fromRect.height * 0.5f};
    const PointImpl<float> dc = {toRect.x + toRect.width * 0.5f, toRect.y + toRect.height * 0.5f};
    const bool sameWidth = fromRect.width == toRect.width;
    const bool sameHeight = fromRect.height == toRect.height;
    const float sx = sameWidth ? 1.0f : toRect.width / fromRect.width;
    const float sy = sameHeight ? 1.0f : toRect.height / fromRect.height;
    const float ax = sameWidth ? 1.0f : std::fabs(toRect.width / fromRect.width);
    const float ay = sameHeight ? 1.0f : std::fabs(toRect.height / fromRect.height);
    const PointImpl<float> t = {(sc.x - pivot.x) * ax, (sc.y - pivot.y) * ay};
    const PointImpl<float> origin = {0.0f, 0.0f};
    Translate({-sc.x, -sc.y});
    Scale(sx, sy, origin);
    Translate(t);
    Rotate(angle, origin);
    Translate({-t.x, -t.y});
    Translate(dc);
}

void Transform2D::Append(Matrix3 elementary) {
    matrix.PreMultiply(elementary);
}

void Transform2D::Translate(const PointImpl<float>& translation) {
    Append(Matrix3(1, 0, translation.x, 0, 1, translation.y, 0, 0, 1));
}

void Transform2D::Scale(float scaleX, float scaleY, const PointImpl<float>& center) {
    Append(Matrix3(scaleX, 0, center.x * (1.0f - scaleX), 0, scaleY, center.y * (1.0f - scaleY), 0,
                   0, 1));
}

void Transform2D::Skew(const Degree& skewX, const Degree& skewY, const PointImpl<float>& center) {
    const float cosA = Cos(skewX), sinA = Sin(skewX);
    const float cosB = Cos(skewY), sinB = Sin(skewY);
    const float cx = center.x, cy = center.y;
    Append(Matrix3(cosB, -sinA, cx * (1.0f - cosB) + cy * sinA, sinB, cosA,
                   cy * (1.0f - cosA) - cx * sinB, 0, 0, 1));
}

void Transform2D::Rotate(const Degree& angle, const PointImpl<float>& center) {
    Skew(angle, angle, center);
}

void Transform2D::Rotate(const Degree& angle, const PointImpl<int>& center) {
    Rotate(angle, PointImpl<float>{static_cast<float>(center.x), static_cast<float>(center.y)});
}

void Transform2D::FlipHoriz(float x) {
    Append(Matrix3(-1, 0, 2 * x, 0, 1, 0, 0, 0, 1));
}

void Transform2D::FlipVert(float y) {
    Append(Matrix3(1, 0, 0, 0, -1, 2 * y, 0, 0, 1));
}

void Transform2D::Inverse() {
    matrix.Inverse();
}

void Transform2D::Apply(PointImpl<float>& point) const {
    if (matrix.IsIdentity())
        return;
    const float x = point.x, y = point.y;
    point.x = matrix.m0 * x + matrix.m1 * y + matrix.m2;
    point.y = matrix.m3 * x + matrix.m4 * y + matrix.m5;
}

void Transform2D::Apply(std::vector<PointImpl<float>>& points) const {
    if (matrix.IsIdentity())
        return;
    for (PointImpl<float>& point : points)
        Apply(point);
}

PointImpl<float> Transform2D::GetTransformPoint(const PointImpl<float>& point) const {
    PointImpl<float> mapped = point;
    Apply(mapped);
    return mapped;
}

PointImpl<float> Transform2D::GetInverseTransformPoint(const PointImpl<float>& point) const {
    if (matrix.IsIdentity())
        return point;
    Transform2D inverse(matrix);
    inverse.Inverse();
    return inverse.GetTransformPoint(point);
}

TransformInfo Transform2D::GetTransformInfo() const {
    const float m0 = matrix.m0, m1 = matrix.m1, m3 = matrix.m3, m4 = matrix.m4;
    TransformInfo info;
    info.translateX = matrix.m2;
    info.translateY = matrix.m5;
    if (m0 != 0.0f) {
        info.angleX =
            static_cast<float>(std::atan2(static_cast<double>(m3), static_cast<double>(m0)));
        info.scaleX = std::sqrt(m0 * m0 + m3 * m3);
    } else if (m3 > 0.0f) {
        info.scaleX = m3;
        info.angleX = s_HalfPi;
    } else {
        info.scaleX = -m3;
        info.angleX = -s_HalfPi;
    }
    if (m4 != 0.0f) {
        info.angleY =
            static_cast<float>(std::atan2(-static_cast<double>(m1), static_cast<double>(m4)));
        info.scaleY = std::sqrt(m1 * m1 + m4 * m4);
    } else if (m1 > 0.0f) {
        info.scaleY = m1;
        info.angleY = -s_HalfPi;
    } else {
        info.scaleY = -m1;
        info.angleY = s_HalfPi;
    }
    return info;
}

bool Transform2D::IsValid(unsigned int index) const {
    return index <= 5;
}

float Transform2D::GetElement(unsigned int index) const {
    switch (index) {
    case 0:
        return matrix.m0;
    case 1:
        return matrix.m3;
    case 2:
        return matrix.m1;
    case 3:
        return matrix.m4;
    case 4:
        return matrix.m2;
    case 5:
        return matrix.m5;
    default:
        return 0.0f;
    }
}

} // namespace Util
} // namespace Quor
