#pragma once

// The division back by alpha of the blur's colour channels, without a division instruction.
//
// A colour byte of the blur is q = (v * 255 + floor(A / 2)) / A computed in double, truncated
// toward zero and clamped to 0..255, where v is the filtered alpha-weighted colour and A the
// blurred alpha byte (1..255). Let N = v * 255 + floor(A / 2), one double. Then
//
//   q = min(255, floor(N / A)) for N >= 0, and q = 0 for N < 0 or NaN,
//
// with N / A the exact quotient, because for every integer k from 1 to 256 the rounded quotient
// fl(N / A) is at least k exactly when N >= k A. If N >= k A, rounding is monotonic and k is a
// double. If N < k A, then N <= pred(k A), the double below the integer k A, and
//   k - pred(k A) / A = gap(k A) / A > 2^(e(k) + e(A) - 52) / 2^(e(A) + 1) = 2^(e(k) - 53),
// with e(x) = floor(log2 x) and gap(k A) = 2^(e(k A) - 52) >= 2^(e(k) + e(A) - 52) the spacing
// of the doubles below k A (when k A is a power of two, k and A are too and pred(k A) / A is
// exact). Half the spacing of the doubles below k is 2^(e(k) - 53) at most, so pred(k A) / A,
// and with it N / A, rounds to a double below k.
//
// floor(N / A) = floor(n / A) for n = floor(N), and an integer division of n by A from 1 to 255
// is the multiplication by M = ceil(2^32 / A) and a shift by 32: with M A = 2^32 + e, 0 <= e < A,
// and n = q A + r, n M / 2^32 = q + (r + n e / 2^32) / A, and r + n e / 2^32 < A for n <= 2^17.
// N is clamped to 0 .. s_NumeratorLimit first: 65536 / A >= 257 for every A, so the clamp keeps
// every byte and the conversion to an integer in range. A = 0 takes M = 0 and gives 0, the
// blur's colour byte for a transparent pixel.

#include <cstdint>

namespace Quor {
namespace ImageEffect {

class AlphaDivision {
public:
    static constexpr double s_NumeratorLimit = 65536.0;

    AlphaDivision() {
        m_magic[0] = 0;
        m_half[0] = 0.0;
        for (uint32_t a = 1; a < 256; ++a) {
            m_magic[a] = ((uint64_t{1} << 32) + a - 1) / a;
            m_half[a] = static_cast<double>(a >> 1);
        }
    }

    // floor(A / 2) as a double, for A from 0 to 255.
    double Half(int alpha) const { return m_half[alpha]; }
    // ceil(2^32 / A), 0 for A = 0.
    uint64_t Magic(int alpha) const { return m_magic[alpha]; }

    // min(255, floor(n / A)) for n from 0 to s_NumeratorLimit; 0 for A = 0.
    static uint32_t Quotient(int32_t n, uint64_t magic) {
        const uint64_t q = (static_cast<uint64_t>(static_cast<uint32_t>(n)) * magic) >> 32;
        return q < 255 ? static_cast<uint32_t>(q) : 255u;
    }

    // N clamped to 0 .. s_NumeratorLimit and truncated; NaN gives 0.
    static int32_t Numerator(double numerator) {
        double t = numerator > 0.0 ? numerator : 0.0;
        t = t < s_NumeratorLimit ? t : s_NumeratorLimit;
        return static_cast<int32_t>(t);
    }

    // The colour byte for N = v * 255 + Half(A) and the blurred alpha A (0 to 255).
    uint32_t Colour(double numerator, int alpha) const {
        return Quotient(Numerator(numerator), m_magic[alpha]);
    }

private:
    uint64_t m_magic[256];
    double m_half[256];
};

} // namespace ImageEffect
} // namespace Quor
