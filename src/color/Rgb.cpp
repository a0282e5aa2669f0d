/*
 * Stores three channel bytes and compares them directly, with no conversion or tolerance.
 */
#include "color/Rgb.h"

namespace Quor {
namespace Shape {
namespace Render {

void Rgb::Init(unsigned char r, unsigned char g, unsigned char b) {
    this->r = r;
    this->g = g;
    this->b = b;
}

bool Rgb::operator==(const Rgb& other) const {
    return r == other.r && g == other.g && b == other.b;
}

bool Rgb::operator!=(const Rgb& other) const {
    return !(*this == other);
}

// Blue decides only when red and green tie: (10, 20, 5) is less than (10, 20, 6).
bool Rgb::operator<(const Rgb& other) const {
    if (r != other.r)
        return r < other.r;
    if (g != other.g)
        return g < other.g;
    return b < other.b;
}

} // namespace Render
} // namespace Shape
} // namespace Quor
