#pragma once

// The fourth-order recursive Gaussian filter. Private to the pass driver (GaussianBlurPass.cpp),
// the one file that includes it, hence the unnamed namespace.
//
// Plan. The filter is the sum of a causal part, run forward from rest, and an anticausal part,
// run backward from rest, each a fourth-order recurrence whose coefficients depend on sigma
// alone (ComputeCoefficients). Its cost per pixel does not depend on sigma. A colour line reads a
// mirrored border of where the Gaussian has fallen to a twentieth of its peak; an alpha line a
// one-pixel mirrored border, beyond which the filter starts from rest, so alpha fades towards the
// ends as if the image were surrounded by transparent pixels. RecursiveFilter is what the pass
// driver sees: its border, its scratch, whether its outputs are bounded, and the run over one
// extended line.
//
// Floating point: no term is fused (the build disables contraction), so x86-64 and ARM64 give
// the same doubles. The recurrence accumulates its terms in a fixed order, the inputs first and
// the feedback of the previous output last; the tests' straightforward form uses the same order.

#include "imageeffect/GaussianLine.h"
#include "imageeffect/GaussianWeighting.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Quor {
namespace ImageEffect {
namespace {

struct RecursiveCoefficients {
    double n0, n1, n2, n3; // causal inputs
    double m1, m2, m3, m4; // anticausal inputs
    double d1, d2, d3, d4; // feedback, shared by both directions
};

// Fourth-order recursive approximation of the normalised Gaussian; each constant, amplitudes
// included, is divided by sigma, and a0 + c0 = 0.399 is the peak 1 / sqrt(2 pi).
RecursiveCoefficients ComputeCoefficients(double sigma) {
    const double a0 = 0.657 / sigma, a1 = 1.979 / sigma;
    const double c0 = -0.258 / sigma, c1 = -0.239 / sigma;
    const double w0 = 0.651 / sigma, w1 = 2.053 / sigma;
    const double b0 = 1.906 / sigma, b1 = 1.881 / sigma;
    const double cos0 = std::cos(w0), sin0 = std::sin(w0);
    const double cos1 = std::cos(w1), sin1 = std::sin(w1);
    RecursiveCoefficients c;
    c.n0 = a0 + c0;
    c.n1 = std::exp(-b1) * (c1 * sin1 - (c0 + 2.0 * a0) * cos1) +
           std::exp(-b0) * (a1 * sin0 - (a0 + 2.0 * c0) * cos0);
    c.n2 = 2.0 * std::exp(-(b0 + b1)) *
               ((a0 + c0) * cos1 * cos0 - a1 * cos1 * sin0 - c1 * cos0 * sin1) +
           c0 * std::exp(-2.0 * b0) + a0 * std::exp(-2.0 * b1);
    c.n3 = std::exp(-(b1 + 2.0 * b0)) * (c1 * sin1 - c0 * cos1) +
           std::exp(-(b0 + 2.0 * b1)) * (a1 * sin0 - a0 * cos0);
    c.d1 = -2.0 * std::exp(-b1) * cos1 - 2.0 * std::exp(-b0) * cos0;
    c.d2 = 4.0 * cos1 * cos0 * std::exp(-(b0 + b1)) + std::exp(-2.0 * b1) + std::exp(-2.0 * b0);
    c.d3 = -2.0 * cos0 * std::exp(-(b0 + 2.0 * b1)) - 2.0 * cos1 * std::exp(-(b1 + 2.0 * b0));
    c.d4 = std::exp(-2.0 * (b0 + b1));
    c.m1 = c.n1 - c.d1 * c.n0;
    c.m2 = c.n2 - c.d2 * c.n0;
    c.m3 = c.n3 - c.d3 * c.n0;
    c.m4 = -c.d4 * c.n0;
    return c;
}

// Border of a recursive colour pass: where the Gaussian has fallen to a twentieth of its peak,
// sigma * sqrt(2 ln 20), at most len - 1, at least 1. Compared in double before converting.
int64_t RecursiveBorder(double sigma, int64_t len) {
    const double o = sigma * 2.4477468306808166;
    const int64_t border = o >= static_cast<double>(len) ? len - 1 : static_cast<int64_t>(o);
    return border <= 0 ? 1 : border;
}

// The feedback coefficients of the recurrence, one per vector lane pair.
struct Feedback {
    Vec2 d1, d2, d3, d4;
};

// The last four outputs of V vectors of a recurrence part, starting from rest.
template <int V> struct RecentOutputs {
    Vec2 y1[V] = {}, y2[V] = {}, y3[V] = {}, y4[V] = {};

    // The next output of vector j from its input terms: the feedback of the previous four outputs
    // is subtracted in a fixed order, the oldest first.
    Vec2 Next(int j, Vec2 input, const Feedback& d) {
        const Vec2 v = input - d.d4 * y4[j] - d.d3 * y3[j] - d.d2 * y2[j] - d.d1 * y1[j];
        y4[j] = y3[j];
        y3[j] = y2[j];
        y2[j] = y1[j];
        y1[j] = v;
        return v;
    }
};

// Filters one group of lines, V vectors of lanes per position: x holds the len + 2 border
// positions of the extended lines with s_Pad zero positions on both sides (the inputs beyond the
// ends, which count as zero), and `work` has room for 2 (len + border) positions. The causal
// part runs forward from rest over positions 0 .. border + len - 1 (it is not needed further),
// the anticausal part backward from rest from the last position down to border, and y+ + y- of
// pixel p goes to emit(p, vectors).
//
// Each part is split into its input terms (n0 x[n] + n1 x[n - 1] + n2 x[n - 2] + n3 x[n - 3],
// the first terms of the recurrence, which depend on no output and run at full throughput) and
// the feedback terms that follow them in the same order; the feedback loop needs only the last
// four outputs and the four feedback coefficients in registers. The causal input terms fill
// work[0 .. end - 1] and are replaced by y+ and then by y+ + y-; the anticausal ones follow,
// position n at work[len + n].
//
// From rest, a part stays exactly zero as long as its inputs are zero, so the causal part starts
// at the first non-zero input and the anticausal part at the last one: positions before them hold
// zeros (of either sign, which no later step or rounding can tell apart: a zero product or term
// leaves every non-zero sum unchanged). Transparent surroundings, which every shape effect has,
// cost nothing but the rounding of their zeros.
template <int V, class Emit>
void RecursiveLines(const double* x, double* work, int64_t border, int64_t len, Span inputs,
                    const RecursiveCoefficients& c, const Emit& emit) {
    constexpr int L = 2 * V;
    const int64_t end = border + len;
    // Causal outputs are zero before `first`; anticausal ones (which read the inputs after their
    // position) from `last` on.
    const int64_t first = inputs.begin < end ? inputs.begin : end;
    const int64_t last = inputs.end - 1 > border ? inputs.end - 1 : border;
    double* causal = work;
    double* anticausal = work + len * L;
    {
        const Vec2 n0 = Splat(c.n0), n1 = Splat(c.n1), n2 = Splat(c.n2), n3 = Splat(c.n3);
        const Vec2 m1 = Splat(c.m1), m2 = Splat(c.m2), m3 = Splat(c.m3), m4 = Splat(c.m4);
        for (int64_t n = first; n < end; ++n)
#pragma GCC unroll 16
            for (int j = 0; j < V; ++j) {
                const double* p = x + n * L + 2 * j;
                Store(causal + n * L + 2 * j, n0 * Load(p) + n1 * Load(p - L) +
                                                  n2 * Load(p - 2 * L) + n3 * Load(p - 3 * L));
            }
        for (int64_t n = border; n < last; ++n)
#pragma GCC unroll 16
            for (int j = 0; j < V; ++j) {
                const double* p = x + n * L + 2 * j;
                Store(anticausal + n * L + 2 * j, m1 * Load(p + L) + m2 * Load(p + 2 * L) +
                                                      m3 * Load(p + 3 * L) + m4 * Load(p + 4 * L));
            }
    }
    if (first > border)
        std::memset(causal + border * L, 0, sizeof(double) * (first - border) * L);
    const Feedback d = {Splat(c.d1), Splat(c.d2), Splat(c.d3), Splat(c.d4)};
    {
        RecentOutputs<V> y;
        for (int64_t n = first; n < end; ++n) {
#pragma GCC unroll 16
            for (int j = 0; j < V; ++j) {
                double* p = causal + n * L + 2 * j;
                Store(p, y.Next(j, Load(p), d));
            }
        }
    }
    // The totals replace y+; pixels whose anticausal part is zero keep y+ as it is.
    RecentOutputs<V> y;
    for (int64_t n = last - 1; n >= end; --n) {
#pragma GCC unroll 16
        for (int j = 0; j < V; ++j)
            y.Next(j, Load(anticausal + n * L + 2 * j), d);
    }
    for (int64_t n = (last < end ? last : end) - 1; n >= border; --n) {
#pragma GCC unroll 16
        for (int j = 0; j < V; ++j) {
            const Vec2 v = y.Next(j, Load(anticausal + n * L + 2 * j), d);
            double* p = causal + n * L + 2 * j;
            Store(p, Load(p) + v);
        }
    }
    for (int64_t p = 0; p < len; ++p) {
        Vec2 total[V];
#pragma GCC unroll 16
        for (int j = 0; j < V; ++j)
            total[j] = Load(causal + (border + p) * L + 2 * j);
        emit(p, total);
    }
}

// An upper bound of |y+ + y-| over the positions of any line of `count` inputs from 0 to 255:
// 255 times the sums of the absolute values of the causal and the anticausal impulse responses
// over `count` steps, or infinity when they grow past any use. For the stable filters of sigma
// above about 1 it is 255 times about 1.002; the rounding of the recurrence moves the values by
// some 1e-10 at most, far inside the margin between that and s_BoundedValue.
double RecursiveBound(const RecursiveCoefficients& c, int64_t count) {
    const double inputs[2][4] = {{c.n0, c.n1, c.n2, c.n3}, {c.m1, c.m2, c.m3, c.m4}};
    double sum = 0.0;
    for (const auto& in : inputs) {
        double y1 = 0.0, y2 = 0.0, y3 = 0.0, y4 = 0.0;
        for (int64_t n = 0; n < count; ++n) {
            const double v = (n < 4 ? in[n] : 0.0) - c.d4 * y4 - c.d3 * y3 - c.d2 * y2 - c.d1 * y1;
            sum += std::fabs(v);
            if (!(sum < 1e6))
                return HUGE_VAL;
            y4 = y3;
            y3 = y2;
            y2 = y1;
            y1 = v;
            // Once the response has died out, the rest adds nothing measurable.
            if (n >= 4 && std::fabs(y1) + std::fabs(y2) + std::fabs(y3) + std::fabs(y4) < 1e-30)
                break;
        }
    }
    return 255.0 * sum;
}

// The recursive filter as the pass driver runs it, for lines of kind K. When the caller hands in
// the eight coefficient tables (the alpha passes), Prepare fills entry v of each with its
// coefficient times v: inputs are bytes, so the tables hold every input product (a product read
// from a table is the same double as the product the filter computes, which vectorises instead).
template <LineKind K> class RecursiveFilter {
public:
    // The division back by alpha needs no branchless form here: the filter's cost dwarfs it.
    static constexpr bool s_BranchlessDivision = false;

    RecursiveFilter(double sigma, int64_t len, double* const* tables = nullptr)
        : m_c(ComputeCoefficients(sigma)),
          m_border(K == LineKind::Colour ? RecursiveBorder(sigma, len) : 1), m_len(len),
          m_tables(tables) {}

    int64_t Border() const { return m_border; }
    static constexpr bool MirroredBorder() { return true; }
    // The causal and the anticausal terms of every position (see RecursiveLines).
    int64_t ScratchDoubles(int lanes) const { return 2 * (m_len + m_border) * lanes; }

    void Prepare(double* scratch) {
        m_work = scratch;
        if (m_tables == nullptr)
            return;
        const RecursiveCoefficients& c = m_c;
        const double coefficients[8] = {c.n0, c.n1, c.n2, c.n3, c.m1, c.m2, c.m3, c.m4};
        for (int t = 0; t < 8; ++t)
            for (int v = 0; v < 256; ++v)
                m_tables[t][v] = coefficients[t] * static_cast<double>(v);
    }

    // Whether every output of a line of bytes stays within +-s_BoundedValue.
    bool BoundedOutputs() const {
        return RecursiveBound(m_c, m_len + 2 * m_border) <= s_BoundedValue;
    }

    // Filters the extended line x (inputs the non-zero span of its positions) and hands pixel p's
    // vectors to emit(p, vectors).
    template <int V, class Emit> void Run(const double* x, Span inputs, const Emit& emit) const {
        RecursiveLines<V>(x, m_work, m_border, m_len, inputs, m_c, emit);
    }

private:
    RecursiveCoefficients m_c;
    int64_t m_border, m_len;
    double* const* m_tables;
    double* m_work = nullptr;
};

} // namespace
} // namespace ImageEffect
} // namespace Quor
