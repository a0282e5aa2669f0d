#pragma once

#include "color/Hsl.h"
#include "util/Degree.h"

namespace QuorTest {

// An HSL value set through Init, which clamps sat and lum into [0, 1].
inline Quor::Shape::Render::Hsl MakeHsl(float hue, float sat, float lum) {
    Quor::Shape::Render::Hsl value;
    value.Init(Quor::Util::Degree(hue), sat, lum);
    return value;
}

} // namespace QuorTest
