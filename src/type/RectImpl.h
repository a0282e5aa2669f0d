#pragma once

namespace Quor {
namespace Type {

// A corner and two signed extents: the rectangle spans x .. x + width and y .. y + height, and a
// negative extent reaches left of or above the corner. Every rectangle the library builds from
// numbers has `valid` set; the two steps below leave a rectangle without it untouched, and nothing
// else reads the flag.
template <class T> struct RectImpl {
    bool valid;
    T x;
    T y;
    T width;
    T height;

    // Makes both extents non-negative, keeping the covered area.
    void Normalize() {
        if (!valid)
            return;
        if (width < 0) {
            x = x + width;
            width = -width;
        }
        if (height < 0) {
            y = y + height;
            height = -height;
        }
    }

    // Moves every edge outward by g, keeping the sign of each extent.
    void Grow(T g) {
        if (!valid)
            return;
        if (width >= 0) {
            x = x - g;
            width = width + 2 * g;
        } else {
            x = x + g;
            width = width - 2 * g;
        }
        if (height >= 0) {
            y = y - g;
            height = height + 2 * g;
        } else {
            y = y + g;
            height = height - 2 * g;
        }
    }
};

} // namespace Type
} // namespace Quor
