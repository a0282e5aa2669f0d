/*
 * Keeps the hue as the plain float read out of a Degree, and passes saturation and luminance
 * through Fraction::Clamp on each write, in Init and the setters alike. GetHue wraps the float in
 * a Degree again for callers such as ColorUtil::ToRgb.
 */
#include "color/Hsl.h"

#include "color/Fraction.h"

namespace Quor {
namespace Shape {
namespace Render {

void Hsl::Init(const Quor::Util::Degree& hue, float sat, float lum) {
    this->hue = hue.GetValue();
    this->sat = Fraction::Clamp(sat);
    this->lum = Fraction::Clamp(lum);
}

void Hsl::SetHue(const Quor::Util::Degree& hue) {
    this->hue = hue.GetValue();
}

Quor::Util::Degree Hsl::GetHue() const {
    return Quor::Util::Degree(hue);
}

void Hsl::SetSat(float sat) {
    this->sat = Fraction::Clamp(sat);
}

void Hsl::SetLum(float lum) {
    this->lum = Fraction::Clamp(lum);
}

bool Hsl::operator==(const Hsl& other) const {
    return hue == other.hue && sat == other.sat && lum == other.lum;
}

bool Hsl::operator!=(const Hsl& other) const {
    return !(*this == other);
}

// A NaN hue ties with any other hue, so saturation decides next; two values can thus be unequal
// while neither is less.
bool Hsl::operator<(const Hsl& other) const {
    int order = Fraction::Compare(hue, other.hue);
    if (order == 0)
        order = Fraction::Compare(sat, other.sat);
    if (order == 0)
        order = Fraction::Compare(lum, other.lum);
    return order < 0;
}

float Hsl::GetSat() const {
    return sat;
}
float Hsl::GetLum() const {
    return lum;
}

} // namespace Render
} // namespace Shape
} // namespace Quor
