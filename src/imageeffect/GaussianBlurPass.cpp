// The eight one-axis passes of GaussianBlur.
//
// Plan. Every pass treats the image as a set of lines (rows for X, columns for Y) and handles
// them in blocks of G adjacent lines, so that the work is laid out as "lanes" side by side: a
// colour pass has 4 lanes per line (the blue, green, red and alpha bytes of a pixel), an alpha
// pass one. A block is
//   1. gathered: every position of the extended line is read for all lanes into a buffer of
//      doubles (mirrored border, colour weighted by the source alpha); a column block reads
//      G adjacent pixels per row, which are contiguous in memory;
//   2. filtered: the recursive or the convolution filter runs along the positions, each step a
//      short loop over the lanes that the compiler turns into vector operations;
//   3. written back: alpha rounded, colour divided back by the blurred alpha.
// Each line depends only on itself and a block is read completely before it is written, so a
// pass gives the same bytes whether dst is src or another buffer. The arithmetic of every lane is
// exactly that of filtering the line alone, channel after channel; only the grouping differs.
//
// Work buffers (offsets of the extended line, inputs, filter state) are allocated once per call;
// the offsets are 64-bit byte offsets, so column offsets of large images do not overflow.
//
// Floating point: no term is fused (the build disables contraction), so x86-64 and ARM64 give
// the same doubles. The recursive filter accumulates its terms in a fixed order chosen so that
// the feedback of the previous output is the last operation of a step (shortest dependency
// chain); the tests' straightforward form uses the same order.

#include "imageeffect/GaussianBlur.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Quor {
namespace ImageEffect {

namespace {

// Two doubles: one SSE2 or NEON register. Wider types would only be split again on both targets.
using Vec2 = double __attribute__((vector_size(16)));

inline Vec2 Load(const double* p) {
    Vec2 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store(double* p, Vec2 v) {
    std::memcpy(p, &v, sizeof v);
}

using Int2 = int32_t __attribute__((vector_size(8)));

// Zero positions kept before and after an extended line: the filters look at most four
// positions back or ahead, and the recursive filter starts from rest on both sides.
constexpr int64_t kPad = 4;

// Lines of one pass over a width x height image of 4-byte pixels.
struct Lines {
    int64_t len;      // pixels per line
    int64_t count;    // number of lines
    int64_t step;     // bytes from one pixel of a line to the next
    int64_t lineStep; // bytes from one line to the next
};

Lines RowLines(unsigned height, unsigned width) {
    return {static_cast<int64_t>(width), static_cast<int64_t>(height), 4,
            4 * static_cast<int64_t>(width)};
}

Lines ColumnLines(unsigned height, unsigned width) {
    return {static_cast<int64_t>(height), static_cast<int64_t>(width),
            4 * static_cast<int64_t>(width), 4};
}

// Sizes above INT_MAX are negative ints handed in by a caller.
bool Accepted(unsigned height, unsigned width, double sigma, const Lines& lines) {
    return height != 0 && width != 0 && height <= INT_MAX && width <= INT_MAX && lines.len >= 2 &&
           sigma > 0.0 && sigma <= 1.7976931348623157e308;
}

// The malloc'ed buffers of one pass, freed together on every way out.
class WorkBuffers {
public:
    WorkBuffers() = default;
    WorkBuffers(const WorkBuffers&) = delete;
    WorkBuffers& operator=(const WorkBuffers&) = delete;
    ~WorkBuffers() {
        for (int i = 0; i < m_count; ++i)
            std::free(m_blocks[i]);
    }

    // Null (and Failed() true) when the size overflows or malloc fails.
    template <class T> T* Allocate(int64_t count) {
        if (m_failed || m_count == kMaxBlocks || count < 0 ||
            static_cast<uint64_t>(count) > SIZE_MAX / sizeof(T)) {
            m_failed = true;
            return nullptr;
        }
        void* block = std::malloc(count > 0 ? static_cast<size_t>(count) * sizeof(T) : 1);
        if (block == nullptr) {
            m_failed = true;
            return nullptr;
        }
        m_blocks[m_count++] = block;
        return static_cast<T*>(block);
    }

    bool Failed() const { return m_failed; }

private:
    static constexpr int kMaxBlocks = 4;
    void* m_blocks[kMaxBlocks] = {};
    int m_count = 0;
    bool m_failed = false;
};

// A buffer of (count + 2 kPad) positions of `lanes` doubles whose pads are zero; returns the
// address of position 0, or null.
double* AllocatePadded(WorkBuffers& buffers, int64_t count, int lanes) {
    double* block = buffers.Allocate<double>((count + 2 * kPad) * lanes);
    if (block == nullptr)
        return nullptr;
    std::memset(block, 0, sizeof(double) * kPad * lanes);
    std::memset(block + (kPad + count) * lanes, 0, sizeof(double) * kPad * lanes);
    return block + kPad * lanes;
}

// Byte offsets of the extended line with the given border: position i stands for line position
// p = i - border; the left border mirrors about the first pixel (p = -k reads pixel k), the right
// one about the gap after the last pixel (p = len - 1 + k reads pixel len - k).
void MirrorOffsets(int64_t* offsets, int64_t len, int64_t border, int64_t step) {
    for (int64_t i = 0; i < len + 2 * border; ++i) {
        const int64_t p = i - border;
        const int64_t pixel = p < 0 ? -p : (p < len ? p : 2 * len - 1 - p);
        offsets[i] = pixel * step;
    }
}

// ---- rounding of the results ----

// (v + 0.5) truncated toward zero, clamped to 0..255. Clamping before the truncation gives the
// same byte and keeps NaN (from degenerate sigmas) and huge values away from the conversion.
inline int AlphaByte(double v) {
    double t = v + 0.5;
    t = t > 0.0 ? t : 0.0;
    t = t < 255.0 ? t : 255.0;
    return static_cast<int>(t);
}

// ---- gathering and writing a block of G lines ----

// Start offsets of the lines first .. first + n - 1 of a block.
template <int G> struct Block {
    int64_t base[G];
    int n;

    Block(const Lines& lines, int64_t first) {
        n = static_cast<int>(lines.count - first < G ? lines.count - first : G);
        for (int g = 0; g < G; ++g)
            base[g] = (first + (g < n ? g : 0)) * lines.lineStep;
    }
};

// Colour lanes 4g + 0..3 hold blue, green, red, alpha of line g; colour is weighted by the alpha
// of the same source pixel, (c * a + 127) >> 8. Lanes of missing lines are zero.
template <int G>
void GatherColour(double* in, const unsigned char* src, const int64_t* offsets, int64_t count,
                  const Block<G>& block) {
    for (int64_t i = 0; i < count; ++i) {
        const unsigned char* at = src + offsets[i];
        double* x = in + i * 4 * G;
        for (int g = 0; g < G; ++g) {
            if (g < block.n) {
                const unsigned char* px = at + block.base[g];
                const uint32_t a = px[3];
                x[4 * g + 0] = static_cast<double>((px[0] * a + 127) >> 8);
                x[4 * g + 1] = static_cast<double>((px[1] * a + 127) >> 8);
                x[4 * g + 2] = static_cast<double>((px[2] * a + 127) >> 8);
                x[4 * g + 3] = static_cast<double>(a);
            } else {
                x[4 * g + 0] = x[4 * g + 1] = x[4 * g + 2] = x[4 * g + 3] = 0.0;
            }
        }
    }
}

// Alpha (v + 0.5) truncated and clamped to 0..255; colour (v * 255 + A / 2) / A truncated and
// clamped to 0..255, or 0 where A is 0. A pixel's lanes are divided as two pairs (blue, green and
// red, alpha; the alpha quotient is dropped) with the divisor broadcast in registers. The division
// stays: the result must be that of the double division, and a reciprocal with an exactness check
// measured slower than the vector division here.
template <int G>
void WriteColour(unsigned char* dst, const double* v, int64_t len, int64_t step,
                 const Block<G>& block) {
    const Vec2 scale = {255.0, 255.0}, top = {255.0, 255.0}, zero = {0.0, 0.0};
    for (int64_t p = 0; p < len; ++p) {
        unsigned char* at = dst + p * step;
        const double* value = v + p * 4 * G;
        for (int g = 0; g < block.n; ++g) {
            unsigned char* px = at + block.base[g];
            const double* filtered = value + 4 * g;
            const int alpha = AlphaByte(filtered[3]);
            px[3] = static_cast<unsigned char>(alpha);
            if (alpha == 0) {
                px[0] = px[1] = px[2] = 0;
                continue;
            }
            const double a = static_cast<double>(alpha), h = static_cast<double>(alpha >> 1);
            const Vec2 divisor = {a, a}, half = {h, h};
            Vec2 blueGreen = (Load(filtered) * scale + half) / divisor;
            Vec2 redAlpha = (Load(filtered + 2) * scale + half) / divisor;
            blueGreen = blueGreen > zero ? blueGreen : zero;
            blueGreen = blueGreen < top ? blueGreen : top;
            redAlpha = redAlpha > zero ? redAlpha : zero;
            redAlpha = redAlpha < top ? redAlpha : top;
            const Int2 bg = __builtin_convertvector(blueGreen, Int2);
            const Int2 ra = __builtin_convertvector(redAlpha, Int2);
            px[0] = static_cast<unsigned char>(bg[0]);
            px[1] = static_cast<unsigned char>(bg[1]);
            px[2] = static_cast<unsigned char>(ra[0]);
        }
    }
}

// Alpha lane g holds the alpha byte of line g.
template <int G>
void GatherAlpha(double* in, const unsigned char* src, const int64_t* offsets, int64_t count,
                 const Block<G>& block) {
    for (int64_t i = 0; i < count; ++i) {
        const unsigned char* at = src + offsets[i] + 3;
        double* x = in + i * G;
        for (int g = 0; g < G; ++g)
            x[g] = g < block.n ? static_cast<double>(at[block.base[g]]) : 0.0;
    }
}

template <int G>
void WriteAlpha(unsigned char* dst, const double* v, int64_t len, int64_t step,
                const Block<G>& block) {
    for (int64_t p = 0; p < len; ++p) {
        unsigned char* at = dst + p * step + 3;
        const double* value = v + p * G;
        for (int g = 0; g < block.n; ++g)
            at[block.base[g]] = static_cast<unsigned char>(AlphaByte(value[g]));
    }
}

// ---- the recursive filter ----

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

// Filters the S positions of `in` (zero pads on both sides) in both directions for L lanes and
// leaves y+ + y- in `causal` (whose kPad leading positions are zero). `ring` holds the last four
// anticausal outputs (4 L doubles).
template <int L>
void RecursiveSweeps(const double* in, double* causal, double* ring, int64_t count,
                     const RecursiveCoefficients& c) {
    static_assert(L % 2 == 0, "lanes come in pairs");
    // Broadcast once: read through the struct, every coefficient would be reloaded after each
    // store (the stores might alias it).
    const Vec2 n0 = {c.n0, c.n0}, n1 = {c.n1, c.n1}, n2 = {c.n2, c.n2}, n3 = {c.n3, c.n3};
    const Vec2 m1 = {c.m1, c.m1}, m2 = {c.m2, c.m2}, m3 = {c.m3, c.m3}, m4 = {c.m4, c.m4};
    const Vec2 d1 = {c.d1, c.d1}, d2 = {c.d2, c.d2}, d3 = {c.d3, c.d3}, d4 = {c.d4, c.d4};
    for (int64_t n = 0; n < count; ++n) {
        const double* x = in + n * L;
        double* y = causal + n * L;
        for (int j = 0; j < L; j += 2) {
            const Vec2 v = n0 * Load(x + j) + n1 * Load(x - L + j) + n2 * Load(x - 2 * L + j) +
                           n3 * Load(x - 3 * L + j) - d4 * Load(y - 4 * L + j) -
                           d3 * Load(y - 3 * L + j) - d2 * Load(y - 2 * L + j) -
                           d1 * Load(y - L + j);
            Store(y + j, v);
        }
    }
    // Anticausal outputs n + 1 .. n + 4 sit in ring slots (n + k) & 3; y-[n] replaces y-[n + 4].
    std::memset(ring, 0, sizeof(double) * 4 * L);
    for (int64_t n = count - 1; n >= 0; --n) {
        const double* x = in + n * L;
        const double* y1 = ring + ((n + 1) & 3) * L;
        const double* y2 = ring + ((n + 2) & 3) * L;
        const double* y3 = ring + ((n + 3) & 3) * L;
        double* y4 = ring + (n & 3) * L;
        double* y = causal + n * L;
        for (int j = 0; j < L; j += 2) {
            const Vec2 v = m1 * Load(x + L + j) + m2 * Load(x + 2 * L + j) +
                           m3 * Load(x + 3 * L + j) + m4 * Load(x + 4 * L + j) - d4 * Load(y4 + j) -
                           d3 * Load(y3 + j) - d2 * Load(y2 + j) - d1 * Load(y1 + j);
            Store(y4 + j, v);
            Store(y + j, Load(y + j) + v);
        }
    }
}

template <int G>
int RecursiveColourPass(unsigned char* dst, const unsigned char* src, const Lines& lines,
                        double sigma) {
    constexpr int L = 4 * G;
    const int64_t border = RecursiveBorder(sigma, lines.len);
    const int64_t count = lines.len + 2 * border;
    WorkBuffers buffers;
    int64_t* offsets = buffers.Allocate<int64_t>(count);
    double* in = AllocatePadded(buffers, count, L);
    double* causal = AllocatePadded(buffers, count, L);
    double* ring = buffers.Allocate<double>(4 * L);
    if (buffers.Failed())
        return -1;
    const RecursiveCoefficients c = ComputeCoefficients(sigma);
    MirrorOffsets(offsets, lines.len, border, lines.step);
    for (int64_t first = 0; first < lines.count; first += G) {
        const Block<G> block(lines, first);
        GatherColour<G>(in, src, offsets, count, block);
        RecursiveSweeps<L>(in, causal, ring, count, c);
        WriteColour<G>(dst, causal + border * L, lines.len, lines.step, block);
    }
    return 0;
}

// The alpha passes read a one-pixel mirrored border; beyond it the filter starts from rest, so
// alpha fades towards the ends as if the image were surrounded by transparent pixels.
template <int G>
int RecursiveAlphaPass(unsigned char* dst, const unsigned char* src, const Lines& lines,
                       double sigma, double* const* tables) {
    constexpr int64_t border = 1;
    const int64_t count = lines.len + 2 * border;
    WorkBuffers buffers;
    int64_t* offsets = buffers.Allocate<int64_t>(count);
    double* in = AllocatePadded(buffers, count, G);
    double* causal = AllocatePadded(buffers, count, G);
    double* ring = buffers.Allocate<double>(4 * G);
    if (buffers.Failed())
        return -1;
    const RecursiveCoefficients c = ComputeCoefficients(sigma);
    // Inputs are bytes, so the caller's tables hold every input product; a product read from a
    // table is the same double as the product computed here, which vectorises instead.
    const double coefficients[8] = {c.n0, c.n1, c.n2, c.n3, c.m1, c.m2, c.m3, c.m4};
    for (int t = 0; t < 8; ++t)
        for (int v = 0; v < 256; ++v)
            tables[t][v] = coefficients[t] * static_cast<double>(v);
    MirrorOffsets(offsets, lines.len, border, lines.step);
    for (int64_t first = 0; first < lines.count; first += G) {
        const Block<G> block(lines, first);
        GatherAlpha<G>(in, src, offsets, count, block);
        RecursiveSweeps<G>(in, causal, ring, count, c);
        WriteAlpha<G>(dst, causal + border * G, lines.len, lines.step, block);
    }
    return 0;
}

// ---- the convolution filter ----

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

// Colour form: in holds the extended line with border r; each pair of inputs at distance k is
// added first (integers, so exactly) and weighted once.
template <int L>
void ConvolveMirrored(const double* in, double* out, int64_t len, const double* w, int64_t r) {
    constexpr int V = L / 2;
    for (int64_t p = 0; p < len; ++p) {
        const double* x = in + (p + r) * L;
        Vec2 acc[V];
        for (int j = 0; j < V; ++j)
            acc[j] = w[0] * Load(x + 2 * j);
        for (int64_t k = 1; k <= r; ++k) {
            const double* left = x - k * L;
            const double* right = x + k * L;
            for (int j = 0; j < V; ++j)
                acc[j] = acc[j] + w[k] * (Load(left + 2 * j) + Load(right + 2 * j));
        }
        for (int j = 0; j < V; ++j)
            Store(out + p * L + 2 * j, acc[j]);
    }
}

// Alpha form: samples outside the line contribute nothing and the weights are not renormalised.
// in has r zero positions on both sides; adding a zero product to the non-negative sum leaves it
// unchanged, which is the same as skipping the sample.
template <int L>
void ConvolveZeroPadded(const double* in, double* out, int64_t len, const double* w, int64_t r) {
    constexpr int V = L / 2;
    for (int64_t p = 0; p < len; ++p) {
        const double* x = in + (p + r) * L;
        Vec2 acc[V];
        for (int j = 0; j < V; ++j)
            acc[j] = w[0] * Load(x + 2 * j);
        for (int64_t k = 1; k <= r; ++k) {
            const double* left = x - k * L;
            const double* right = x + k * L;
            for (int j = 0; j < V; ++j) {
                acc[j] = acc[j] + w[k] * Load(left + 2 * j);
                acc[j] = acc[j] + w[k] * Load(right + 2 * j);
            }
        }
        for (int j = 0; j < V; ++j)
            Store(out + p * L + 2 * j, acc[j]);
    }
}

template <int G>
int ConvolutionColourPass(unsigned char* dst, const unsigned char* src, const Lines& lines,
                          double sigma) {
    constexpr int L = 4 * G;
    const int64_t r = ConvolutionRadius(sigma, lines.len - 1);
    const int64_t count = lines.len + 2 * r;
    WorkBuffers buffers;
    double* w = buffers.Allocate<double>(r + 1);
    int64_t* offsets = buffers.Allocate<int64_t>(count);
    double* in = buffers.Allocate<double>(count * L);
    double* out = buffers.Allocate<double>(lines.len * L);
    if (buffers.Failed())
        return -1;
    ConvolutionWeights(w, r, sigma);
    MirrorOffsets(offsets, lines.len, r, lines.step);
    for (int64_t first = 0; first < lines.count; first += G) {
        const Block<G> block(lines, first);
        GatherColour<G>(in, src, offsets, count, block);
        ConvolveMirrored<L>(in, out, lines.len, w, r);
        WriteColour<G>(dst, out, lines.len, lines.step, block);
    }
    return 0;
}

template <int G>
int ConvolutionAlphaPass(unsigned char* dst, const unsigned char* src, const Lines& lines,
                         double sigma) {
    const int64_t r = ConvolutionRadius(sigma, lines.len);
    const int64_t count = lines.len + 2 * r;
    WorkBuffers buffers;
    double* w = buffers.Allocate<double>(r + 1);
    int64_t* offsets = buffers.Allocate<int64_t>(lines.len);
    double* in = buffers.Allocate<double>(count * G);
    double* out = buffers.Allocate<double>(lines.len * G);
    if (buffers.Failed())
        return -1;
    ConvolutionWeights(w, r, sigma);
    MirrorOffsets(offsets, lines.len, 0, lines.step);
    std::memset(in, 0, sizeof(double) * r * G);
    std::memset(in + (r + lines.len) * G, 0, sizeof(double) * r * G);
    for (int64_t first = 0; first < lines.count; first += G) {
        const Block<G> block(lines, first);
        GatherAlpha<G>(in + r * G, src, offsets, lines.len, block);
        ConvolveZeroPadded<G>(in, out, lines.len, w, r);
        WriteAlpha<G>(dst, out, lines.len, lines.step, block);
    }
    return 0;
}

// Lines per block: enough lanes (16) to keep the vector units busy while each recursive step waits
// for the previous one, few enough that a block's buffers stay small. Column blocks read G
// adjacent pixels of every row: 16 contiguous bytes for colour, a 64-byte line for alpha.
constexpr int kColourRows = 4;
constexpr int kColourColumns = 4;
constexpr int kAlphaRows = 8;
constexpr int kAlphaColumns = 16;

} // namespace

int GaussianBlur::BlurX(unsigned char* dst, unsigned char* src, unsigned int height,
                        unsigned int width, double sigma) {
    const Lines lines = RowLines(height, width);
    if (!Accepted(height, width, sigma, lines))
        return 0;
    return RecursiveColourPass<kColourRows>(dst, src, lines, sigma);
}

int GaussianBlur::BlurY(unsigned char* dst, unsigned char* src, unsigned int height,
                        unsigned int width, double sigma) {
    const Lines lines = ColumnLines(height, width);
    if (!Accepted(height, width, sigma, lines))
        return 0;
    return RecursiveColourPass<kColourColumns>(dst, src, lines, sigma);
}

int GaussianBlur::BlurXAlpha(unsigned char* dst, unsigned char* src, unsigned int height,
                             unsigned int width, double sigma, double* tableN0, double* tableN1,
                             double* tableN2, double* tableN3, double* tableM1, double* tableM2,
                             double* tableM3, double* tableM4) {
    const Lines lines = RowLines(height, width);
    if (!Accepted(height, width, sigma, lines))
        return 0;
    double* const tables[8] = {tableN0, tableN1, tableN2, tableN3,
                               tableM1, tableM2, tableM3, tableM4};
    return RecursiveAlphaPass<kAlphaRows>(dst, src, lines, sigma, tables);
}

int GaussianBlur::BlurYAlpha(unsigned char* dst, unsigned char* src, unsigned int height,
                             unsigned int width, double sigma, double* tableN0, double* tableN1,
                             double* tableN2, double* tableN3, double* tableM1, double* tableM2,
                             double* tableM3, double* tableM4) {
    const Lines lines = ColumnLines(height, width);
    if (!Accepted(height, width, sigma, lines))
        return 0;
    double* const tables[8] = {tableN0, tableN1, tableN2, tableN3,
                               tableM1, tableM2, tableM3, tableM4};
    return RecursiveAlphaPass<kAlphaColumns>(dst, src, lines, sigma, tables);
}

int GaussianBlur::BlurXConv(unsigned char* dst, unsigned char* src, unsigned int height,
                            unsigned int width, double sigma) {
    const Lines lines = RowLines(height, width);
    if (!Accepted(height, width, sigma, lines))
        return 0;
    return ConvolutionColourPass<kColourRows>(dst, src, lines, sigma);
}

int GaussianBlur::BlurYConv(unsigned char* dst, unsigned char* src, unsigned int height,
                            unsigned int width, double sigma) {
    const Lines lines = ColumnLines(height, width);
    if (!Accepted(height, width, sigma, lines))
        return 0;
    return ConvolutionColourPass<kColourColumns>(dst, src, lines, sigma);
}

int GaussianBlur::BlurXAlphaConv(unsigned char* dst, unsigned char* src, unsigned int height,
                                 unsigned int width, double sigma) {
    const Lines lines = RowLines(height, width);
    if (!Accepted(height, width, sigma, lines))
        return 0;
    return ConvolutionAlphaPass<kAlphaRows>(dst, src, lines, sigma);
}

int GaussianBlur::BlurYAlphaConv(unsigned char* dst, unsigned char* src, unsigned int height,
                                 unsigned int width, double sigma) {
    const Lines lines = ColumnLines(height, width);
    if (!Accepted(height, width, sigma, lines))
        return 0;
    return ConvolutionAlphaPass<kAlphaColumns>(dst, src, lines, sigma);
}

} // namespace ImageEffect
} // namespace Quor
