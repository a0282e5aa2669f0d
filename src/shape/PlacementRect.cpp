// Placement rectangles of the effect images drawn beside a shape (outer shadow, reflection).
//
// One procedure serves all three entry points: the anchor of the shape rectangle chosen by the
// alignment; the image rectangle skewed (by the negated user skews) and scaled about that anchor
// and boxed by Effector::GetBounds; the box moved by the effect's distance along its direction;
// the box grown on every side by the blur margin. The two forms without a pixel scale are the
// same procedure with a pixel scale of (1, 1), which gives bit for bit what they specify: each
// product with 1 is exact.

#include "imageeffect/Effector.h"
#include "shape/ImageEffect.h"
#include "shape/ImageEffectUtil.h"
#include "shape/TransformedSize.h"
#include "util/Degree.h"
#include "util/MathUtil.h"

#include <cmath>

namespace Quor {
namespace Shape {
namespace Render {

using Quor::ImageEffect::Effector;
using Quor::Type::RectImpl;
using Quor::Util::Degree;
using Quor::Util::MathUtil;

RectImpl<float> ImageEffectUtil::GetRect(const RectImpl<float>& bounds,
                                         const RectImpl<float>& anchorRect, float blurRadius,
                                         const Degree& direction, float distance,
                                         RectAlignStyle align, float scaleX, float scaleY,
                                         const Degree& skewX, const Degree& skewY,
                                         const std::pair<float, float>& pixelScale) {
    const float fx = pixelScale.first, fy = pixelScale.second;
    RectImpl<float> r = Effector::GetBounds(bounds, scaleX, scaleY, -skewX, -skewY,
                                            GetAlignPoint(anchorRect, align));
    if (fx * distance != 0.0f || distance * fy != 0.0f) {
        const double theta = direction.ToRadian();
        r.x = static_cast<float>(r.x + std::cos(theta) * distance * fx);
        r.y = static_cast<float>(r.y + std::sin(theta) * distance * fy);
    }
    // r has the non-negative extents of GetBounds, as growing it requires.
    GrowByBlurMargin(r, blurRadius, pixelScale);
    return r;
}

RectImpl<float> ImageEffect::GetOuterShadowEffectRect(const RectImpl<float>& bounds,
                                                      const RectImpl<float>& anchorRect,
                                                      float blurRadius, const Degree& direction,
                                                      float distance, RectAlignStyle align,
                                                      float scaleX, float scaleY,
                                                      const Degree& skewX, const Degree& skewY) {
    return ImageEffectUtil::GetRect(bounds, anchorRect, blurRadius, direction, distance, align,
                                    scaleX, scaleY, skewX, skewY, {1.0f, 1.0f});
}

RectImpl<float> ImageEffect::GetReflectionEffectRect(
    const RectImpl<float>& bounds, const RectImpl<float>& anchorRect, float blurRadius,
    const Degree& direction, float distance, RectAlignStyle align, float scaleX, float scaleY,
    const Degree& skewX, const Degree& skewY, float endPos) {
    RectImpl<float> r = GetOuterShadowEffectRect(bounds, anchorRect, blurRadius, direction,
                                                 distance, align, scaleX, scaleY, skewX, skewY);
    r.x = static_cast<float>(MathUtil::Round(r.x));
    r.y = static_cast<float>(MathUtil::Round(r.y));
    r.height = r.height * endPos;
    return r;
}

} // namespace Render
} // namespace Shape
} // namespace Quor
