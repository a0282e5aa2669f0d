#pragma once

#include "type/RectImpl.h"

#include <utility>
#include <vector>

namespace Quor {
namespace Util {
class Degree;
} // namespace Util
namespace Shape {
namespace Render {

class Color;

// ---- EffectOffset ----

// The shape effects. Holds no data; callers make one on their stack and call one operation.
class ImageEffect {
public:
    // ---- Colour adjustments and layer blend ----

    // ---- Soft edge ----

    // ---- Glow ----

    // ---- Bevel presets ----

    // ---- Inner shadow ----

    // ---- Placement rectangles ----

    // ---- Outer shadow ----

    // ---- Reflections ----
};

} // namespace Render
} // namespace Shape
} // namespace Quor
