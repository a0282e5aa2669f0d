#pragma once

// The direct Gaussian convolution for narrow blurs. Private to the pass driver
// (GaussianBlurPass.cpp), the one file that includes it, hence the unnamed namespace.
//
// Plan. The kernel has radius r where the Gaussian has fallen to a hundredth of its peak; its
// weights are built once per pass and normalised to sum to 1. A colour line reads a mirrored
// border of r positions and adds each pair of inputs at distance k before weighting it (integers,
// so exactly); an alpha line treats everything outside it as zero and weights each input on its
// own, without renormalising. The radii 1 to 4 of the sigmas the dispatchers hand over run with
// the radius known at compile time and the weights in registers; larger radii run the same sums
// with a run-time radius. ConvolutionFilter is what the pass driver sees.

#include "imageeffect/GaussianLine.h"

#include <cmath>
#include <cstdint>

namespace Quor {
namespace ImageEffect {
namespace {

// Radius where the Gaussian has fallen to a hundredth of its peak, sqrt(2 sigma^2 ln 100),
// truncated, at most maxRadius, at least 1. Compared in double before converting.
int64_t ConvolutionRadius(double sigma, int64_t maxRadius) {
    const double c = std::sqrt(((sigma * 2.0) * sigma) * 4.605170185988091);
    const int64_t r = c >= static_cast<double>(maxRadius) ? maxRadius : static_cast<int64_t>(c);
    return r < 1 ? 1 : r;
}

// w[k] = w[0] h^(k^2) with w[0] = 1 / (sigma sqrt(2 pi)) and h = exp(-1 / (2 sigma^2)), built by
// multiplying with h, h^3, h^5, ...; then normalised so that the symmetric kernel sums to 1.
void ConvolutionWeights(double* w, int64_t r, double sigma) {
    w[0] = 0.3989422804014327 / sigma;
    const double h = 1.0 / std::exp((0.5 / sigma) / sigma);
    const double hh = h * h;
    double q = h;
    for (int64_t k = 1; k <= r; ++k) {
        w[k] = w[k - 1] * q;
        q *= hh;
    }
    double s = w[0];
    for (int64_t k = 1; k <= r; ++k)
        s += 2.0 * w[k];
    if (s > 0.0)
        for (int64_t k = 0; k <= r; ++k)
            w[k] /= s;
}

// Adds the inputs at distance k on both sides of a centre, weighted by wk. Colour form
// (Mirrored): each pair of inputs is added first (integers, so exactly) and weighted once. Alpha
// form: samples outside the line contribute nothing and the weights are not renormalised; x has
// r zero positions on both sides, and adding a zero product to the non-negative sum leaves it
// unchanged, which is the same as skipping the sample.
template <bool Mirrored> inline Vec2 AddPair(Vec2 acc, Vec2 wk, Vec2 left, Vec2 right) {
    if constexpr (Mirrored)
        return acc + wk * (left + right);
    acc = acc + wk * left;
    return acc + wk * right;
}

// The weighted sums of W vectors side by side from `centre` (the V vectors of one pixel, or of
// two adjacent pixels), L doubles per position; weight(k) is the weight at distance k, and the
// radius is R, or r when R = 0.
template <bool Mirrored, int L, int W, int R, class Weight>
inline void WindowSums(Vec2* acc, const double* centre, int64_t r, const Weight& weight) {
    const int64_t radius = R > 0 ? R : r;
#pragma GCC unroll 16
    for (int j = 0; j < W; ++j)
        acc[j] = weight(0) * Load(centre + 2 * j);
#pragma GCC unroll 4
    for (int64_t k = 1; k <= radius; ++k) {
        const double* left = centre - k * L;
        const double* right = centre + k * L;
        const Vec2 wk = weight(k);
#pragma GCC unroll 16
        for (int j = 0; j < W; ++j)
            acc[j] = AddPair<Mirrored>(acc[j], wk, Load(left + 2 * j), Load(right + 2 * j));
    }
}

// Convolves pixels first .. last - 1 of the extended lines x (border r, V vectors of lanes per
// position) and hands pixel p's vectors to emit(p, vectors). R > 0 is the radius known at
// compile time (the radii 1 to 4 of the sigmas the dispatchers hand over), R = 0 a radius r
// known only at run time.
template <int V, int R, bool Mirrored, class Emit>
void Convolve(const double* x, int64_t first, int64_t last, const double* w, int64_t r,
              const Emit& emit) {
    constexpr int L = 2 * V;
    if constexpr (R == 0) {
        const auto weight = [w](int64_t k) { return Splat(w[k]); };
        for (int64_t p = first; p < last; ++p) {
            Vec2 acc[V];
            WindowSums<Mirrored, L, V, 0>(acc, x + (p + r) * L, r, weight);
            emit(p, acc);
        }
    } else {
        // The weights stay in registers: the byte stores of emit could alias w otherwise.
        Vec2 weights[R + 1];
        for (int k = 0; k <= R; ++k)
            weights[k] = Splat(w[k]);
        const auto weight = [&weights](int64_t k) { return weights[k]; };
        int64_t p = first;
        if constexpr (Mirrored) {
            // Two pixels at a time: their sums are independent chains of additions that
            // interleave.
            for (; p + 2 <= last; p += 2) {
                Vec2 acc[2 * V];
                WindowSums<Mirrored, L, 2 * V, R>(acc, x + (p + R) * L, R, weight);
                emit(p, acc);
                emit(p + 1, acc + V);
            }
        }
        for (; p < last; ++p) {
            Vec2 acc[V];
            WindowSums<Mirrored, L, V, R>(acc, x + (p + R) * L, R, weight);
            emit(p, acc);
        }
    }
}

// The normalised weights sum to 1 and are not negative, so a colour value stays within the
// inputs' range (0 .. 254) and a pass can take the bounded output path; a sigma so small that the
// weights overflow fails the test.
bool ConvolutionBounded(const double* w, int64_t r) {
    double sum = w[0];
    for (int64_t k = 1; k <= r; ++k)
        sum += 2.0 * w[k];
    return sum <= 1.5 && w[0] >= 0.0;
}

// The convolution as the pass driver runs it, for lines of kind K: colour lines mirror their
// border and take the radius from len - 1, alpha lines have zeros around them and may take the
// whole line.
template <LineKind K> class ConvolutionFilter {
public:
    // The filter is short, so the branch on a pixel's alpha would weigh: every pixel is divided.
    static constexpr bool s_BranchlessDivision = true;

    ConvolutionFilter(double sigma, int64_t len)
        : m_sigma(sigma), m_radius(ConvolutionRadius(sigma, s_Mirrored ? len - 1 : len)),
          m_len(len) {}

    int64_t Border() const { return m_radius; }
    static constexpr bool MirroredBorder() { return s_Mirrored; }
    // The weights w[0 .. r].
    int64_t ScratchDoubles(int /*lanes*/) const { return m_radius + 1; }

    void Prepare(double* scratch) {
        m_w = scratch;
        ConvolutionWeights(m_w, m_radius, m_sigma);
    }

    // Valid after Prepare.
    bool BoundedOutputs() const { return ConvolutionBounded(m_w, m_radius); }

    // Filters the extended line x (inputs the non-zero span of its positions) and hands pixel p's
    // vectors to emit(p, vectors). Pixel p reads positions p .. p + 2 r: outside the window of the
    // non-zero inputs its sum has only zero terms, alpha 0 and colour 0 (a non-finite weight gives
    // NaN, also alpha 0), so only the pixels whose window meets them are filtered.
    template <int V, class Emit> void Run(const double* x, Span inputs, const Emit& emit) const {
        const int64_t r = m_radius;
        int64_t lo = inputs.begin - 2 * r, hi = inputs.end;
        lo = lo > 0 ? lo : 0;
        hi = hi < m_len ? hi : m_len;
        if (lo >= hi)
            lo = hi = 0;
        emit.Clear(0, lo);
        emit.Clear(hi, m_len);
        switch (r) {
        case 1:
            Convolve<V, 1>(x, lo, hi, emit);
            break;
        case 2:
            Convolve<V, 2>(x, lo, hi, emit);
            break;
        case 3:
            Convolve<V, 3>(x, lo, hi, emit);
            break;
        case 4:
            Convolve<V, 4>(x, lo, hi, emit);
            break;
        default:
            Convolve<V, 0>(x, lo, hi, emit);
            break;
        }
    }

private:
    static constexpr bool s_Mirrored = K == LineKind::Colour;

    template <int V, int R, class Emit>
    void Convolve(const double* x, int64_t first, int64_t last, const Emit& emit) const {
        ImageEffect::Convolve<V, R, s_Mirrored>(x, first, last, m_w, m_radius, emit);
    }

    double m_sigma;
    int64_t m_radius, m_len;
    double* m_w = nullptr;
};

} // namespace
} // namespace ImageEffect
} // namespace Quor
