// The division back by alpha without a division instruction must give the byte of the double
// division, (N / A) truncated and clamped to 0..255, for every numerator N the blur can form and
// every alpha. Exhaustive over the integer numerators and, for the doubles, over the neighbours of
// every multiple k A where a rounding up of the quotient could make the two differ.

#include "imageeffect/AlphaDivision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using Quor::ImageEffect::AlphaDivision;

namespace {

// The blur's colour byte as written: the quotient in double, truncated, clamped.
uint32_t ByDivision(double numerator, int alpha) {
    if (alpha == 0)
        return 0;
    double q = numerator / alpha;
    q = q > 0.0 ? q : 0.0;
    q = q < 255.0 ? q : 255.0;
    return static_cast<uint32_t>(q);
}

TEST(AlphaDivisionTest, IntegerQuotientsAreExact) {
    const AlphaDivision division;
    for (int alpha = 0; alpha < 256; ++alpha) {
        const uint64_t magic = division.Magic(alpha);
        for (int32_t n = 0; n <= static_cast<int32_t>(AlphaDivision::s_NumeratorLimit); ++n) {
            const uint32_t expected = alpha == 0 ? 0u : std::min<uint32_t>(255u, n / alpha);
            ASSERT_EQ(expected, AlphaDivision::Quotient(n, magic)) << n << " / " << alpha;
        }
    }
    // The bounded path of the blur divides numerators up to 2^17 without clamping them first.
    for (int alpha = 1; alpha < 256; ++alpha)
        for (int32_t n = 65536; n < (1 << 17); n += 7)
            ASSERT_EQ(255u, AlphaDivision::Quotient(n, division.Magic(alpha))) << n;
}

TEST(AlphaDivisionTest, HalfIsFloorOfHalfAlpha) {
    const AlphaDivision division;
    for (int alpha = 0; alpha < 256; ++alpha)
        EXPECT_EQ(static_cast<double>(alpha / 2), division.Half(alpha)) << alpha;
}

TEST(AlphaDivisionTest, MatchesTheDoubleDivisionNearEveryMultiple) {
    const AlphaDivision division;
    for (int alpha = 1; alpha < 256; ++alpha)
        for (int k = 0; k <= 257; ++k) {
            double n = static_cast<double>(k) * alpha;
            // Eight doubles down and up from k A, and the halves around it.
            for (int i = 0; i < 8; ++i)
                n = std::nextafter(n, -1.0);
            for (int i = 0; i < 17; ++i, n = std::nextafter(n, 1e9))
                ASSERT_EQ(ByDivision(n, alpha), division.Colour(n, alpha)) << n << " / " << alpha;
            for (double off : {-0.5, 0.5, -1e-9, 1e-9})
                ASSERT_EQ(ByDivision(k * alpha + off, alpha),
                          division.Colour(k * alpha + off, alpha));
        }
}

TEST(AlphaDivisionTest, MatchesTheDoubleDivisionElsewhere) {
    const AlphaDivision division;
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> numerator(-300.0, 66000.0);
    for (int i = 0; i < 2000000; ++i) {
        const int alpha = static_cast<int>(rng() % 256);
        const double n = numerator(rng);
        ASSERT_EQ(ByDivision(n, alpha), division.Colour(n, alpha)) << n << " / " << alpha;
    }
    // Numerators no blur of bytes forms, but a pass called with a degenerate sigma can.
    const double inf = std::numeric_limits<double>::infinity();
    for (double n : {-inf, -1e300, -1.0, -0.0, 0.0, 1e10, 1e300, inf,
                     std::numeric_limits<double>::quiet_NaN()})
        for (int alpha : {0, 1, 2, 128, 255})
            EXPECT_EQ(ByDivision(n, alpha), division.Colour(n, alpha)) << n << " / " << alpha;
}

} // namespace
