#pragma once

namespace Quor {
namespace Type {

template <class T> struct SizeImpl {
    T width;
    T height;
};

} // namespace Type
} // namespace Quor
