#pragma once

// Plain value types of the flat functions: no flag and no behaviour, passed and returned by value.

namespace Native {
namespace Type {

// A point of two floats: the offset of an effect image returned by the two-buffer functions.
struct pointf {
    float x;
    float y;
};

// A rectangle of four floats: corner x, y and extents width, height, which may be negative.
struct rectf {
    float x;
    float y;
    float width;
    float height;
};

} // namespace Type
} // namespace Native
