#pragma once

#include "type/PointImpl.h"
#include "type/RectImpl.h"
#include "type/SizeImpl.h"
#include "util/Matrix3.h"

#include <vector>

namespace Quor {
namespace Util {

class Degree;

// The decomposition of an affine transform: its translation, the lengths of the images of the two
// axes and the angles (radians) by which the axes have turned.
struct TransformInfo {
    float translateX;
    float translateY;
    float scaleX;
    float scaleY;
    float angleY;
    float angleX;
};

// A 2D affine transform held in one Matrix3. Every operation that appends acts on a point after
// those already appended: the order of the calls is the order in which they act. Angles turn the x
// axis towards the y axis (clockwise on screen); sines and cosines are taken in double of the
// float radians and narrowed to float. Nothing here reports errors: a singular transform inverts
// to the identity.
class Transform2D {
public:
    Transform2D();
    explicit Transform2D(const Matrix3& matrix);
    // Scale about the origin, then rotate about it, then translate.
    Transform2D(float scaleX, float scaleY, const Degree& angle, float translateX,
                float translateY);
    // Maps (0, 0, size) onto toRect, turning about the centre of size.
    Transform2D(const Quor::Type::SizeImpl<float>& size, const Quor::Type::RectImpl<float>& toRect,
                const Degree& angle);
    // Maps fromRect onto toRect, turning about the centre of fromRect.
    Transform2D(const Quor::Type::RectImpl<float>& fromRect,
                const Quor::Type::RectImpl<float>& toRect, const Degree& angle);
    Transform2D(const Quor::Type::RectImpl<float>& fromRect,
                const Quor::Type::RectImpl<float>& toRect, const Degree& angle,
                const Quor::Type::PointImpl<float>& pivot);
    ~Transform2D();

    // Replaces the transform by the one that moves fromRect's centre onto toRect's, scales by the
    // signed ratios of the extents and turns by angle about pivot (the pivot's offset scaled by
    // the absolute ratios). The valid flags are not read. An empty source extent whose target
    // extent is not empty gives the identity.
    void Init(const Quor::Type::RectImpl<float>& fromRect,
              const Quor::Type::RectImpl<float>& toRect, const Degree& angle,
              const Quor::Type::PointImpl<float>& pivot);

    void Translate(const Quor::Type::PointImpl<float>& translation);
    // Keeps center fixed; a negative factor mirrors.
    void Scale(float scaleX, float scaleY, const Quor::Type::PointImpl<float>& center);
    // Turns the x axis by skewY and the y axis by skewX, keeping center fixed.
    void Skew(const Degree& skewX, const Degree& skewY, const Quor::Type::PointImpl<float>& center);
    void Rotate(const Degree& angle, const Quor::Type::PointImpl<float>& center);
    void Rotate(const Degree& angle, const Quor::Type::PointImpl<int>& center);
    // Mirrors about the vertical line at x.
    void FlipHoriz(float x);
    // Mirrors about the horizontal line at y.
    void FlipVert(float y);
    // The inverse; the identity when the transform is singular.
    void Inverse();

    // Map in place; an exact identity leaves the points untouched.
    void Apply(Quor::Type::PointImpl<float>& point) const;
    void Apply(std::vector<Quor::Type::PointImpl<float>>& points) const;
    Quor::Type::PointImpl<float> GetTransformPoint(const Quor::Type::PointImpl<float>& point) const;
    // The point mapped by the inverse (unchanged when the transform is singular); the transform
    // itself is not changed.
    Quor::Type::PointImpl<float>
    GetInverseTransformPoint(const Quor::Type::PointImpl<float>& point) const;
    TransformInfo GetTransformInfo() const;

    // Affine elements by index, in the order m0, m3, m1, m4, m2, m5: true for index 0 to 5.
    bool IsValid(unsigned int index) const;
    // The element for index 0 to 5; 0 for any other index.
    float GetElement(unsigned int index) const;

private:
    void Append(Matrix3 elementary);

    Matrix3 matrix;
};

} // namespace Util
} // namespace Quor
