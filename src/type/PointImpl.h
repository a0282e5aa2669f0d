#pragma once

namespace Quor {
namespace Type {

// A point: x grows to the right (column), y downwards (row).
template <class T> struct PointImpl {
    T x;
    T y;
};

} // namespace Type
} // namespace Quor
