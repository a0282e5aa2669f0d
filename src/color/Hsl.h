#pragma once

#include "util/Degree.h"

namespace Quor {
namespace Shape {
namespace Render {

// Hue in degrees, as a Degree holds it ([0, 360]), saturation and luminance as fractions. Init and
// the setters clamp sat and lum into [0, 1]; NaN is stored unchanged. Not initialised until Init
// is called.
class Hsl {
public:
    void Init(const Quor::Util::Degree& hue, float sat, float lum);

    void SetHue(const Quor::Util::Degree& hue);
    // A Degree built from the stored hue, so constrained once more.
    Quor::Util::Degree GetHue() const;
    void SetSat(float sat);
    void SetLum(float lum);
    float GetSat() const;
    float GetLum() const;

    // Exact float equality, so a NaN field makes two values unequal.
    bool operator==(const Hsl& other) const;
    bool operator!=(const Hsl& other) const;
    // Lexicographic on hue, sat, lum, ascending. Fields that compare neither less nor greater
    // (NaN) count as equal.
    bool operator<(const Hsl& other) const;

private:
    float hue;
    float sat;
    float lum;
};

} // namespace Render
} // namespace Shape
} // namespace Quor
