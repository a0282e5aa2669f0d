#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace Quor {
namespace Util {

// Truncates a floating-point value toward zero into an integer type, saturating at the type's
// limits and turning NaN into 0. A plain cast of an out-of-range value is undefined behaviour, and
// x86-64 and ARM64 hardware disagree on its result; every float-to-int truncation of a value that
// may be out of range goes through here so that all platforms give the same answer.
template <class Int, class Real> inline Int SaturatingCast(Real x) noexcept {
    static_assert(std::is_integral<Int>::value, "integer target");
    static_assert(std::is_floating_point<Real>::value, "floating-point source");
    using Limits = std::numeric_limits<Int>;
    if (x != x)
        return 0;
    // 2^digits is one above the largest value and exactly representable in every floating type.
    const Real above = std::ldexp(Real(1), Limits::digits);
    if (x >= above)
        return Limits::max();
    if (Limits::is_signed) {
        if (x < -above)
            return Limits::min();
    } else if (x <= Real(-1)) {
        return 0;
    }
    return static_cast<Int>(x);
}

// Narrows an integer into a smaller integer type, saturating at the type's limits: a wide value
// that would wrap takes the nearest limit instead.
template <class Int, class Wide> constexpr Int SaturatingNarrow(Wide x) noexcept {
    static_assert(std::is_integral<Int>::value && std::is_signed<Int>::value, "signed target");
    static_assert(std::is_integral<Wide>::value && std::is_signed<Wide>::value, "signed source");
    using Limits = std::numeric_limits<Int>;
    return x > Wide(Limits::max())   ? Limits::max()
           : x < Wide(Limits::min()) ? Limits::min()
                                     : static_cast<Int>(x);
}

} // namespace Util
} // namespace Quor
