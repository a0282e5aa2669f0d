/*
 * Clamps each channel as it is written, so after Init a stored channel is in [0, 1] or NaN.
 * ColorUtil::ToRgb relies on this, as it turns the channels into bytes without clamping them
 * again.
 */
#include "color/ScRgb.h"

#include "color/Fraction.h"

namespace Quor {
namespace Shape {
namespace Render {

void ScRgb::Init(float r, float g, float b) {
    this->r = Fraction::Clamp(r);
    this->g = Fraction::Clamp(g);
    this->b = Fraction::Clamp(b);
}

void ScRgb::SetR(float r) {
    this->r = Fraction::Clamp(r);
}

void ScRgb::SetG(float g) {
    this->g = Fraction::Clamp(g);
}

void ScRgb::SetB(float b) {
    this->b = Fraction::Clamp(b);
}

bool ScRgb::operator==(const ScRgb& other) const {
    return r == other.r && g == other.g && b == other.b;
}

bool ScRgb::operator!=(const ScRgb& other) const {
    return !(*this == other);
}

bool ScRgb::operator<(const ScRgb& other) const {
    // Descending, unlike the other colour types: the greater first differing field is "less".
    int order = Fraction::Compare(r, other.r);
    if (order == 0)
        order = Fraction::Compare(g, other.g);
    if (order == 0)
        order = Fraction::Compare(b, other.b);
    // This sign test makes the order descending: for r of 0.9 against 0.2 Compare gives 1, so the
    // value with 0.9 sorts first.
    return order > 0;
}

float ScRgb::GetR() const {
    return r;
}
float ScRgb::GetG() const {
    return g;
}
float ScRgb::GetB() const {
    return b;
}

} // namespace Render
} // namespace Shape
} // namespace Quor
