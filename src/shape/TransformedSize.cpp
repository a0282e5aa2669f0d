#include "shape/TransformedSize.h"

#include "imageeffect/Effector.h"
#include "shape/ImageEffectUtil.h"
#include "util/Degree.h"
#include "util/MathUtil.h"

namespace Quor {
namespace Shape {
namespace Render {

using Quor::ImageEffect::Effector;
using Quor::Type::RectImpl;
using Quor::Util::Degree;
using Quor::Util::MathUtil;

void GrowByBlurMargin(RectImpl<float>& r, float blurRadius,
                      const std::pair<float, float>& pixelScale) {
    const float bx = static_cast<float>(MathUtil::Ceil(blurRadius * pixelScale.first));
    const float by = static_cast<float>(MathUtil::Ceil(blurRadius * pixelScale.second));
    r.x = r.x - bx;
    r.width = r.width + 2.0f * bx;
    r.y = r.y - by;
    r.height = r.height + 2.0f * by;
}

TransformedSize GetTransformedSize(std::int64_t width, std::int64_t height, float scaleX,
                                   float scaleY, const Degree& skewX, const Degree& skewY,
                                   float blurRadius, const std::pair<float, float>& pixelScale) {
    const RectImpl<float> image = {true, 0.0f, 0.0f, static_cast<float>(width),
                                   static_cast<float>(height)};
    RectImpl<float> b = Effector::GetBounds(image, scaleX, scaleY, -skewX, -skewY, {0.0f, 0.0f});
    GrowByBlurMargin(b, blurRadius, pixelScale);
    return {MathUtil::Ceil(b.width), MathUtil::Ceil(b.height)};
}

EffectOffset GetTransformedOffset(unsigned int width, unsigned int height, float blurRadius,
                                  const Degree& direction, float distance, RectAlignStyle align,
                                  float scaleX, float scaleY, const Degree& skewX,
                                  const Degree& skewY, const RectImpl<int>& rect,
                                  const std::pair<float, float>& pixelScale) {
    const RectImpl<float> image = {true, 0.0f, 0.0f, static_cast<float>(width),
                                   static_cast<float>(height)};
    const RectImpl<float> anchor = {true, static_cast<float>(rect.x), static_cast<float>(rect.y),
                                    static_cast<float>(rect.width),
                                    static_cast<float>(rect.height)};
    const RectImpl<float> r =
        ImageEffectUtil::GetRect(image, anchor, blurRadius, direction, distance, align, scaleX,
                                 scaleY, skewX, skewY, pixelScale);
    // -Round(d) would overflow where Round saturates at INT_MIN; rounding half away from zero is
    // symmetric, so Round(-d) is the same value wherever that one exists, and saturates otherwise.
    const double dx = static_cast<float>(rect.x) - r.x;
    const double dy = static_cast<float>(rect.y) - r.y;
    return {MathUtil::Round(-dx), MathUtil::Round(-dy)};
}

} // namespace Render
} // namespace Shape
} // namespace Quor
