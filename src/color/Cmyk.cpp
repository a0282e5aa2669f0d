/*
 * Stores four ink bytes unchanged and compares them field by field, with inequality defined as the
 * negation of equality.
 */
#include "color/Cmyk.h"

namespace Quor {
namespace Shape {
namespace Render {

void Cmyk::Init(unsigned char c, unsigned char m, unsigned char y, unsigned char k) {
    this->c = c;
    this->m = m;
    this->y = y;
    this->k = k;
}

bool Cmyk::operator==(const Cmyk& other) const {
    return c == other.c && m == other.m && y == other.y && k == other.k;
}

bool Cmyk::operator!=(const Cmyk& other) const {
    return !(*this == other);
}

// The first differing ink decides alone: (10, 200, 0, 0) is less than (11, 0, 0, 0).
bool Cmyk::operator<(const Cmyk& other) const {
    if (c != other.c)
        return c < other.c;
    if (m != other.m)
        return m < other.m;
    if (y != other.y)
        return y < other.y;
    return k < other.k;
}

} // namespace Render
} // namespace Shape
} // namespace Quor
