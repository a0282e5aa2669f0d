#pragma once

#include "util/Matrix3.h"

namespace Quor {
namespace ImageEffect {

// A 3 x 3 weight kernel with a divisor and an offset. The kernel is row-major like the
// neighbourhood it is applied to (m0 m1 m2 the row above, m3 m4 m5 the pixel's row), and is not
// mirrored: position k of the neighbourhood meets weight mk.
class ConvolutionMatrix {
public:
    // The identity kernel (centre 1), divisor 1, offset 0.
    ConvolutionMatrix();
    // Weights m0..m8 row by row, each converted to float.
    ConvolutionMatrix(int m0, int m1, int m2, int m3, int m4, int m5, int m6, int m7, int m8,
                      int divisor, int offset);
    virtual ~ConvolutionMatrix();

    // The nine products window mk x kernel mk, each formed in float and truncated toward zero
    // (saturating, NaN as 0), summed in 64 bits, divided by the divisor (truncating toward zero),
    // plus the offset; the result saturates at the int limits. A divisor of 0 gives the offset.
    int GetCalc(const Quor::Util::Matrix3& window) const;
    // Sets all nine weights to weight; divisor and offset stay.
    void SetAll(int weight);

    Quor::Util::Matrix3 kernel;
    int divisor;
    int offset;
};

} // namespace ImageEffect
} // namespace Quor
