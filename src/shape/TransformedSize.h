#pragma once

// Geometry shared by the effects that skew and scale the shape (outer shadow, reflections) and by
// the queries that size their output beforehand: one function for the output size, so that the
// effects and the queries cannot drift apart, one for the returned offset, and the blur margin
// that the output size and the placement rectangles both add.

#include "shape/ImageEffect.h"
#include "type/RectImpl.h"

#include <cstdint>
#include <utility>

namespace Quor {
namespace Util {
class Degree;
} // namespace Util
namespace Shape {
namespace Render {

// Width and height of an output image, each MathUtil::Ceil of a float (saturated at the int
// limits, NaN giving 0); either may be 0 or negative.
struct TransformedSize {
    int width;
    int height;
};

// Grows r by the blur margin Ceil(blurRadius x factor) of pixelScale on both sides of each axis
// (x by the first factor, y by the second), computed through for any value: a negative margin
// shrinks r. r is not normalised first, so its extents must be non-negative (as those of
// Effector::GetBounds are) or NaN, which stays NaN; 2 x margin is exact in float.
void GrowByBlurMargin(Quor::Type::RectImpl<float>& r, float blurRadius,
                      const std::pair<float, float>& pixelScale);

// The size of the image of width x height pixels after the skew by -skewX / -skewY and the scale
// by scaleX / scaleY (Effector::GetBounds about (0, 0)), grown by Ceil(blurRadius x factor) of
// pixelScale on both sides of each axis, every extent rounded up. width and height are converted
// to float as the values they hold, so callers with int and with unsigned sizes both pass them
// unchanged. Any value is computed through: a negative blurRadius shrinks the size.
TransformedSize GetTransformedSize(std::int64_t width, std::int64_t height, float scaleX,
                                   float scaleY, const Quor::Util::Degree& skewX,
                                   const Quor::Util::Degree& skewY, float blurRadius,
                                   const std::pair<float, float>& pixelScale);

// The offset of an effect image drawn beside `rect`: the corner of ImageEffectUtil::GetRect of the
// image rectangle (0, 0, width, height) about the align anchor of `rect`, minus rect's corner,
// each coordinate rounded half away from zero and saturated at the int limits.
EffectOffset GetTransformedOffset(unsigned int width, unsigned int height, float blurRadius,
                                  const Quor::Util::Degree& direction, float distance,
                                  RectAlignStyle align, float scaleX, float scaleY,
                                  const Quor::Util::Degree& skewX, const Quor::Util::Degree& skewY,
                                  const Quor::Type::RectImpl<int>& rect,
                                  const std::pair<float, float>& pixelScale);

} // namespace Render
} // namespace Shape
} // namespace Quor
