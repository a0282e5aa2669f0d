/*
 * Weighs a nine-element window with the kernel, divides the sum by the divisor, adds the offset
 * and saturates the result to int. Kernel, divisor and offset persist between calls, and GetCalc
 * only reads them.
 */
#include "imageeffect/ConvolutionMatrix.h"

#include "util/SaturatingCast.h"

#include <cstdint>
#include <limits>

namespace Quor {
namespace ImageEffect {

namespace {

// The fraction is dropped from each product before summing: two products of 1.5 add up to 2, not
// 3.
inline std::int64_t TruncatedProduct(float window, float weight) {
    return Quor::Util::SaturatingCast<int>(window * weight);
}

} // namespace

ConvolutionMatrix::ConvolutionMatrix() : kernel(0, 0, 0, 0, 1, 0, 0, 0, 0), divisor(1), offset(0) {}

ConvolutionMatrix::ConvolutionMatrix(int m0, int m1, int m2, int m3, int m4, int m5, int m6, int m7,
                                     int m8, int divisor, int offset)
    : kernel(static_cast<float>(m0), static_cast<float>(m1), static_cast<float>(m2),
             static_cast<float>(m3), static_cast<float>(m4), static_cast<float>(m5),
             static_cast<float>(m6), static_cast<float>(m7), static_cast<float>(m8)),
      divisor(divisor), offset(offset) {}

ConvolutionMatrix::~ConvolutionMatrix() = default;

int ConvolutionMatrix::GetCalc(const Quor::Util::Matrix3& window) const {
    // Integer division by zero is undefined, so a zero divisor skips the window and yields the
    // offset alone.
    if (divisor == 0)
        return offset;
    // Nine truncated products of at most 2^31 each: the 64-bit sum cannot overflow, nor can the
    // quotient plus the offset.
    const std::int64_t sum =
        TruncatedProduct(window.m0, kernel.m0) + TruncatedProduct(window.m1, kernel.m1) +
        TruncatedProduct(window.m2, kernel.m2) + TruncatedProduct(window.m3, kernel.m3) +
        TruncatedProduct(window.m4, kernel.m4) + TruncatedProduct(window.m5, kernel.m5) +
        TruncatedProduct(window.m6, kernel.m6) + TruncatedProduct(window.m7, kernel.m7) +
        TruncatedProduct(window.m8, kernel.m8);
    // The division truncates toward zero before the offset is added: sum -7, divisor 2 and offset
    // 10 give -3 + 10 = 7.
    const std::int64_t value = sum / divisor + offset;
    using Limits = std::numeric_limits<int>;
    return value < Limits::min()   ? Limits::min()
           : value > Limits::max() ? Limits::max()
                                   : static_cast<int>(value);
}

// Divisor and offset stay as they were: nine weights of 1 average the window only if the divisor
// is 9.
void ConvolutionMatrix::SetAll(int weight) {
    const float w = static_cast<float>(weight);
    kernel.Assign(w, w, w, w, w, w, w, w, w);
}

} // namespace ImageEffect
} // namespace Quor
