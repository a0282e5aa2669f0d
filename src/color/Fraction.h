#pragma once

namespace Quor {
namespace Shape {
namespace Render {
namespace Fraction {

// Below 0 gives 0, above 1 gives 1; anything else, NaN included, comes back unchanged.
inline float Clamp(float x) {
    if (x < 0.0f)
        return 0.0f;
    if (x > 1.0f)
        return 1.0f;
    return x;
}

// Orders two floats for a lexicographic comparison: -1 when a < b, 1 when a > b, and 0 when
// neither holds (equal, or either is NaN), so that the comparison moves on to the next field.
inline int Compare(float a, float b) {
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    return 0;
}

} // namespace Fraction
} // namespace Render
} // namespace Shape
} // namespace Quor
