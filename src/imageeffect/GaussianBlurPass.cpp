// The eight one-axis passes of GaussianBlur.
//
// Plan. A pass filters lines (rows for X, columns for Y) in blocks of P adjacent lines:
//   1. gather: every position of the extended line (mirrored border) of each line of the block
//      is copied into a compact buffer, P pixels (or alpha bytes) per position. A row block is a
//      few rows; a column block is a strip of P adjacent columns, so that each visit of an image
//      row reads (and the last step writes) a whole run of bytes instead of one pixel, which is
//      what makes a column pass cost no more than a row pass;
//   2. filter: groups of G lines of the block go through the filter together, as "lanes" side by
//      side (a colour line has 4 lanes, blue, green, red and alpha; an alpha line one), two lanes
//      per vector of doubles. The recursive filter keeps its inputs and outputs of the last four
//      steps in registers; several independent lanes hide the latency of each step. The result of
//      a pixel is rounded (alpha) or divided back by its blurred alpha (colour) as soon as the
//      backward sweep reaches it;
//   3. write: row blocks write dst directly; column blocks write a staging buffer that is copied
//      into dst row by row.
// Each line depends only on itself and a block is gathered completely before it is written, so a
// pass gives the same bytes whether dst is src or another buffer. The arithmetic of every lane is
// exactly that of filtering its line alone, channel after channel; only the grouping differs.
//
// Work buffers are allocated once per call; the offsets of the extended line are 64-bit byte
// offsets, so column offsets of large images do not overflow.
//
// Floating point: no term is fused (the build disables contraction), so x86-64 and ARM64 give
// the same doubles. The recursive filter accumulates its terms in a fixed order, the inputs first
// and the feedback of the previous output last (shortest dependency chain); the tests'
// straightforward form uses the same order. The causal part is needed only up to the last pixel of
// the line and the anticausal part only down to the first, so neither runs over the far border.

#include "imageeffect/AlphaDivision.h"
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
using Int2 = int32_t __attribute__((vector_size(8)));

inline Vec2 Splat(double v) {
    return Vec2{v, v};
}

inline Vec2 Load(const double* p) {
    Vec2 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store(double* p, Vec2 v) {
    std::memcpy(p, &v, sizeof v);
}

// Two integer inputs as doubles (exact).
inline Vec2 LoadInts(const int32_t* p) {
    Int2 v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_convertvector(v, Vec2);
}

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

// Adjacent lines are adjacent pixels: a column pass.
bool AdjacentLines(const Lines& lines) {
    return lines.lineStep == 4;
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
    static constexpr int kMaxBlocks = 6;
    void* m_blocks[kMaxBlocks] = {};
    int m_count = 0;
    bool m_failed = false;
};

// Zero positions kept before and after the filter inputs of an extended line: the recursive
// filter looks up to four positions back or ahead and starts from rest on both sides.
constexpr int64_t kPad = 4;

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

// ---- gathering and writing a block of lines ----

// Column blocks visit a new image row, and so a new memory page, for every position: the
// hardware prefetchers do not follow such strides, so the rows kAhead positions on are requested
// while a row is copied.
constexpr int64_t kAhead = 16;

inline void Prefetch(const unsigned char* p, size_t bytes, bool write) {
    for (size_t b = 0; b < bytes; b += 64) {
        if (write)
            __builtin_prefetch(p + b, 1);
        else
            __builtin_prefetch(p + b, 0);
    }
}

// Copies the `count` positions of the extended lines first .. first + n - 1 into `words`, line
// by line: position i of line g at words[g * count + i].
void GatherWords(uint32_t* words, const unsigned char* src, const Lines& lines,
                 const int64_t* offsets, int64_t count, int64_t first, int n) {
    if (AdjacentLines(lines)) {
        const unsigned char* at = src + first * 4;
        for (int64_t i = 0; i < count; ++i) {
            if (i + kAhead < count)
                Prefetch(at + offsets[i + kAhead], sizeof(uint32_t) * n, false);
            const unsigned char* row = at + offsets[i];
            for (int g = 0; g < n; ++g)
                std::memcpy(words + g * count + i, row + 4 * g, sizeof(uint32_t));
        }
        return;
    }
    for (int g = 0; g < n; ++g) {
        const unsigned char* line = src + (first + g) * lines.lineStep;
        uint32_t* out = words + g * count;
        for (int64_t i = 0; i < count; ++i)
            std::memcpy(out + i, line + offsets[i], sizeof(uint32_t));
    }
}

// The same for the alpha bytes alone.
void GatherAlphas(unsigned char* alphas, int P, const unsigned char* src, const Lines& lines,
                  const int64_t* offsets, int64_t count, int64_t first, int n) {
    if (AdjacentLines(lines)) {
        const unsigned char* at = src + first * 4 + 3;
        for (int64_t i = 0; i < count; ++i) {
            const unsigned char* row = at + offsets[i];
            unsigned char* out = alphas + i * P;
            for (int g = 0; g < n; ++g)
                out[g] = row[4 * g];
            for (int g = n; g < P; ++g)
                out[g] = 0;
        }
        return;
    }
    for (int g = 0; g < P; ++g) {
        if (g >= n) {
            for (int64_t i = 0; i < count; ++i)
                alphas[i * P + g] = 0;
            continue;
        }
        const unsigned char* line = src + (first + g) * lines.lineStep + 3;
        for (int64_t i = 0; i < count; ++i)
            alphas[i * P + g] = line[offsets[i]];
    }
}

// Copies the staged results of a column block (len positions, P words each) into dst.
void ScatterWords(unsigned char* dst, const uint32_t* staged, int P, const Lines& lines,
                  int64_t first, int n) {
    unsigned char* at = dst + first * 4;
    for (int64_t p = 0; p < lines.len; ++p) {
        if (p + kAhead < lines.len)
            Prefetch(at + (p + kAhead) * lines.step, sizeof(uint32_t) * n, true);
        std::memcpy(at + p * lines.step, staged + p * P, sizeof(uint32_t) * n);
    }
}

// The same for alpha bytes: only the alpha byte of each dst pixel is written.
void ScatterAlphas(unsigned char* dst, const unsigned char* staged, int P, const Lines& lines,
                   int64_t first, int n) {
    unsigned char* at = dst + first * 4 + 3;
    for (int64_t p = 0; p < lines.len; ++p) {
        unsigned char* row = at + p * lines.step;
        const unsigned char* from = staged + p * P;
        for (int g = 0; g < n; ++g)
            row[4 * g] = from[g];
    }
}

// Positions begin .. end - 1 of an extended line that hold the non-zero inputs of a group of
// lines: every input before begin and from end on is zero (begin = count, end = 0 when there are
// none).
struct Span {
    int64_t begin, end;
};

using U8x16 = uint8_t __attribute__((vector_size(16)));
using U16x8 = uint16_t __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

// The filter inputs of one line from its `count` gathered words: per position 4 lanes, blue,
// green, red weighted by the alpha of the same pixel, (c * a + 127) >> 8, and alpha. A pixel of
// alpha 0 has only zero inputs. Two pixels at a time in 16-bit lanes (c * a + 127 < 2^16).
template <class T> Span WeightColour(T* x, const uint32_t* words, int64_t count) {
    Span nonzero = {count, 0};
    auto note = [&](int64_t i, uint32_t alpha) {
        if (alpha != 0) {
            nonzero.begin = nonzero.begin < i ? nonzero.begin : i;
            nonzero.end = i + 1;
        }
    };
    int64_t i = 0;
    for (; i + 2 <= count; i += 2) {
        U8x16 bytes = {};
        std::memcpy(&bytes, words + i, 2 * sizeof(uint32_t));
        const U16x8 c =
            __builtin_convertvector(__builtin_shufflevector(bytes, bytes, 0, 1, 2, 3, 4, 5, 6, 7),
                                    U16x8);
        const U16x8 a = __builtin_shufflevector(c, c, 3, 3, 3, 3, 7, 7, 7, 7);
        const U16x8 alphaLanes = {0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};
        const U16x8 w = (((c * a + 127) >> 8) & ~alphaLanes) | (a & alphaLanes);
        const Int4 lo = __builtin_convertvector(__builtin_shufflevector(w, w, 0, 1, 2, 3), Int4);
        const Int4 hi = __builtin_convertvector(__builtin_shufflevector(w, w, 4, 5, 6, 7), Int4);
        T* lanes = x + i * 4;
        for (int k = 0; k < 4; ++k) {
            lanes[k] = static_cast<T>(lo[k]);
            lanes[4 + k] = static_cast<T>(hi[k]);
        }
        note(i, a[0]);
        note(i + 1, a[4]);
    }
    for (; i < count; ++i) {
        const uint32_t w = words[i], a = w >> 24;
        T* lanes = x + i * 4;
        lanes[0] = static_cast<T>(((w & 255u) * a + 127u) >> 8);
        lanes[1] = static_cast<T>((((w >> 8) & 255u) * a + 127u) >> 8);
        lanes[2] = static_cast<T>((((w >> 16) & 255u) * a + 127u) >> 8);
        lanes[3] = static_cast<T>(a);
        note(i, a);
    }
    return nonzero;
}

// The alpha inputs of lines sub .. sub + G - 1 of a gathered block, G lanes per position.
template <int G, class T>
Span AlphaInputs(T* x, const unsigned char* alphas, int P, int sub, int64_t count) {
    Span nonzero = {count, 0};
    for (int64_t i = 0; i < count; ++i) {
        uint32_t any = 0;
        for (int g = 0; g < G; ++g) {
            const unsigned char a = alphas[i * P + sub + g];
            any |= a;
            x[i * G + g] = static_cast<T>(a);
        }
        if (any != 0) {
            nonzero.begin = nonzero.begin < i ? nonzero.begin : i;
            nonzero.end = i + 1;
        }
    }
    return nonzero;
}

// ---- rounding of the results ----

// (v + 0.5) truncated toward zero, clamped to 0..255. Clamping before the truncation gives the
// same byte and keeps NaN (from degenerate sigmas) and huge values away from the conversion.
inline Int2 AlphaBytes(Vec2 v) {
    const Vec2 zero = {0.0, 0.0}, top = {255.0, 255.0};
    Vec2 t = v + Splat(0.5);
    t = t > zero ? t : zero;
    t = t < top ? t : top;
    return __builtin_convertvector(t, Int2);
}

// (v + 0.5) truncated toward zero, clamped to 0..255, one lane. Scalar clamps compile to single
// min/max instructions where the vector form takes a compare and a blend.
inline int AlphaByte(double v) {
    double t = v + 0.5;
    t = t > 0.0 ? t : 0.0;
    t = t < 255.0 ? t : 255.0;
    return static_cast<int>(t);
}

// One colour byte from its filtered value: (v * 255 + floor(A / 2)) / A truncated and clamped
// to 0..255, computed as AlphaDivision shows.
inline uint32_t ColourByte(double v, double half, uint64_t magic) {
    return AlphaDivision::Quotient(AlphaDivision::Numerator(v * 255.0 + half), magic);
}

// A pass whose filtered values provably stay within +-kBoundedValue (every pass of a sigma the
// dispatchers use; see the callers) converts them to integers without clamping them first: the
// numerator of the division then stays below 400 * 255 + 127 < 2^17, the range AlphaDivision
// needs, and the conversions stay far inside int. The clamps move to the integers, where they
// are cheap; the bytes are the same.
constexpr double kBoundedValue = 400.0;

inline int ClampByte(int v) {
    v = v > 0 ? v : 0;
    return v < 255 ? v : 255;
}

// Writes one colour pixel from its filtered lanes: alpha rounded, then blue, green and red divided
// back by that alpha; a transparent pixel is 0 (which the division would give too, see
// AlphaDivision, but the signs of the nearly zero sums of transparent areas would make the clamps
// mispredict).
template <bool Bounded>
inline void WriteColourPixel(unsigned char* px, Vec2 blueGreen, Vec2 redAlpha,
                             const AlphaDivision& division) {
    uint32_t blue = 0, green = 0, red = 0;
    int alpha;
    if (Bounded) {
        // (v + 0.5) truncated, then clamped: the same byte as clamping first.
        alpha = ClampByte(__builtin_convertvector(redAlpha + Splat(0.5), Int2)[1]);
        if (alpha != 0) {
            const Vec2 scale = {255.0, 255.0}, half = Splat(division.Half(alpha));
            const Int2 bg = __builtin_convertvector(blueGreen * scale + half, Int2);
            const Int2 ra = __builtin_convertvector(redAlpha * scale + half, Int2);
            const uint64_t magic = division.Magic(alpha);
            blue = AlphaDivision::Quotient(bg[0] > 0 ? bg[0] : 0, magic);
            green = AlphaDivision::Quotient(bg[1] > 0 ? bg[1] : 0, magic);
            red = AlphaDivision::Quotient(ra[0] > 0 ? ra[0] : 0, magic);
        }
    } else {
        alpha = AlphaByte(redAlpha[1]);
        if (alpha != 0) {
            const double half = division.Half(alpha);
            const uint64_t magic = division.Magic(alpha);
            blue = ColourByte(blueGreen[0], half, magic);
            green = ColourByte(blueGreen[1], half, magic);
            red = ColourByte(redAlpha[0], half, magic);
        }
    }
    px[0] = static_cast<unsigned char>(blue);
    px[1] = static_cast<unsigned char>(green);
    px[2] = static_cast<unsigned char>(red);
    px[3] = static_cast<unsigned char>(alpha);
}

// Where the results of G lines go: pixel p of line g at line[g] + p * step. Row blocks point
// into dst, column blocks into the staging buffer.
template <int G> struct Outputs {
    unsigned char* line[G];
    int64_t step;
    int n; // lines present

    Outputs(unsigned char* dst, const Lines& lines, unsigned char* staged, int P, int64_t first,
            int sub, int present, int bytesPerPixel) {
        n = present < G ? present : G;
        for (int g = 0; g < G; ++g) {
            const int k = g < n ? g : 0;
            line[g] = AdjacentLines(lines)
                          ? staged + (sub + k) * bytesPerPixel
                          : dst + (first + sub + k) * lines.lineStep + (bytesPerPixel == 1 ? 3 : 0);
        }
        step = AdjacentLines(lines) ? P * bytesPerPixel : lines.step;
    }
};

// Colour results: lanes 4g .. 4g + 3 (vectors 2g, 2g + 1) are line g.
template <int G, bool Bounded> struct ColourWriter {
    Outputs<G> out;
    const AlphaDivision& division;

    void operator()(int64_t p, const Vec2* v) const {
        for (int g = 0; g < out.n; ++g)
            WriteColourPixel<Bounded>(out.line[g] + p * out.step, v[2 * g], v[2 * g + 1],
                                      division);
    }
};

// Alpha results: lane g is line g.
template <int G> struct AlphaWriter {
    Outputs<G> out;

    void operator()(int64_t p, const Vec2* v) const {
#pragma GCC unroll 16
        for (int j = 0; j < G / 2; ++j) {
            const Int2 a = AlphaBytes(v[j]);
            if (2 * j < out.n)
                out.line[2 * j][p * out.step] = static_cast<unsigned char>(a[0]);
            if (2 * j + 1 < out.n)
                out.line[2 * j + 1][p * out.step] = static_cast<unsigned char>(a[1]);
        }
    }
};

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

// Filters one group of lines, V vectors of lanes per position: x holds the `count` positions of
// the extended lines with kPad zero positions on both sides (the inputs beyond the ends, which
// count as zero), border + len <= count, and `work` has room for count + len positions. The
// causal part runs forward from rest over positions 0 .. border + len - 1, the anticausal part
// backward from rest over positions count - 1 .. border, and y+ + y- of pixel p goes to
// emit(p, vectors).
//
// Each part is split into its input terms (n0 x[n] + n1 x[n - 1] + n2 x[n - 2] + n3 x[n - 3],
// the first terms of the recurrence, which depend on no output and run at full throughput) and
// the feedback terms that follow them in the same order; the feedback loop needs only the last
// four outputs and the four feedback coefficients in registers. The causal input terms fill
// work[0 .. end - 1] and are replaced by y+; the anticausal ones follow, position n at
// work[len + n].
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
    const Vec2 d1 = Splat(c.d1), d2 = Splat(c.d2), d3 = Splat(c.d3), d4 = Splat(c.d4);
    {
        Vec2 y1[V] = {}, y2[V] = {}, y3[V] = {}, y4[V] = {};
        for (int64_t n = first; n < end; ++n) {
#pragma GCC unroll 16
            for (int j = 0; j < V; ++j) {
                double* p = causal + n * L + 2 * j;
                const Vec2 v = Load(p) - d4 * y4[j] - d3 * y3[j] - d2 * y2[j] - d1 * y1[j];
                y4[j] = y3[j];
                y3[j] = y2[j];
                y2[j] = y1[j];
                y1[j] = v;
                Store(p, v);
            }
        }
    }
    // Pixels whose anticausal part is zero.
    for (int64_t n = end - 1; n >= last && n >= border; --n) {
        Vec2 total[V];
#pragma GCC unroll 16
        for (int j = 0; j < V; ++j)
            total[j] = Load(causal + n * L + 2 * j);
        emit(n - border, total);
    }
    Vec2 y1[V] = {}, y2[V] = {}, y3[V] = {}, y4[V] = {};
    for (int64_t n = last - 1; n >= end; --n) {
#pragma GCC unroll 16
        for (int j = 0; j < V; ++j) {
            const Vec2 v = Load(anticausal + n * L + 2 * j) - d4 * y4[j] - d3 * y3[j] -
                           d2 * y2[j] - d1 * y1[j];
            y4[j] = y3[j];
            y3[j] = y2[j];
            y2[j] = y1[j];
            y1[j] = v;
        }
    }
    for (int64_t n = (last < end ? last : end) - 1; n >= border; --n) {
        Vec2 total[V];
#pragma GCC unroll 16
        for (int j = 0; j < V; ++j) {
            const Vec2 v = Load(anticausal + n * L + 2 * j) - d4 * y4[j] - d3 * y3[j] -
                           d2 * y2[j] - d1 * y1[j];
            y4[j] = y3[j];
            y3[j] = y2[j];
            y2[j] = y1[j];
            y1[j] = v;
            total[j] = Load(causal + n * L + 2 * j) + v;
        }
        emit(n - border, total);
    }
}

// An upper bound of |y+ + y-| over the positions of any line of `count` inputs from 0 to 255:
// 255 times the sums of the absolute values of the causal and the anticausal impulse responses
// over `count` steps, or infinity when they grow past any use. For the stable filters of sigma
// above about 1 it is 255 times about 1.002; the rounding of the recurrence moves the values by
// some 1e-10 at most, far inside the margin between that and kBoundedValue.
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

template <int P, bool Bounded>
void RecursiveColourBlocks(unsigned char* dst, const unsigned char* src, const Lines& lines,
                           int64_t border, const int64_t* offsets, uint32_t* words, double* x,
                           double* work, uint32_t* staged, const RecursiveCoefficients& c) {
    const int64_t count = lines.len + 2 * border;
    const AlphaDivision division;
    for (int64_t first = 0; first < lines.count; first += P) {
        const int n = static_cast<int>(lines.count - first < P ? lines.count - first : P);
        GatherWords(words, src, lines, offsets, count, first, n);
        for (int sub = 0; sub < n; ++sub) {
            const Span inputs = WeightColour(x, words + sub * count, count);
            const ColourWriter<1, Bounded> writer{
                Outputs<1>(dst, lines, reinterpret_cast<unsigned char*>(staged), P, first, sub, 1,
                           4),
                division};
            RecursiveLines<2>(x, work, border, lines.len, inputs, c, writer);
        }
        if (staged != nullptr)
            ScatterWords(dst, staged, P, lines, first, n);
    }
}

// Colour lines go through the filter one at a time: the eight independent chains of a pixel's
// two vectors already fill the vector units. P lines per block.
template <int P>
int RecursiveColourPass(unsigned char* dst, const unsigned char* src, const Lines& lines,
                        double sigma) {
    constexpr int L = 4;
    const int64_t border = RecursiveBorder(sigma, lines.len);
    const int64_t count = lines.len + 2 * border;
    const bool staging = AdjacentLines(lines);
    WorkBuffers buffers;
    int64_t* offsets = buffers.Allocate<int64_t>(count);
    uint32_t* words = buffers.Allocate<uint32_t>(count * P);
    double* x = AllocatePadded(buffers, count, L);
    double* work = buffers.Allocate<double>((count + lines.len) * L);
    uint32_t* staged = staging ? buffers.Allocate<uint32_t>(lines.len * P) : nullptr;
    if (buffers.Failed())
        return -1;
    const RecursiveCoefficients c = ComputeCoefficients(sigma);
    MirrorOffsets(offsets, lines.len, border, lines.step);
    if (RecursiveBound(c, count) <= kBoundedValue)
        RecursiveColourBlocks<P, true>(dst, src, lines, border, offsets, words, x, work, staged,
                                          c);
    else
        RecursiveColourBlocks<P, false>(dst, src, lines, border, offsets, words, x, work,
                                           staged, c);
    return 0;
}

// The alpha passes read a one-pixel mirrored border; beyond it the filter starts from rest, so
// alpha fades towards the ends as if the image were surrounded by transparent pixels.
template <int G, int P>
int RecursiveAlphaPass(unsigned char* dst, const unsigned char* src, const Lines& lines,
                       double sigma, double* const* tables) {
    static_assert(G % 2 == 0 && P % G == 0, "a block holds whole groups of lane pairs");
    constexpr int64_t border = 1;
    const int64_t count = lines.len + 2 * border;
    const bool staging = AdjacentLines(lines);
    WorkBuffers buffers;
    int64_t* offsets = buffers.Allocate<int64_t>(count);
    unsigned char* alphas = buffers.Allocate<unsigned char>(count * P);
    double* x = AllocatePadded(buffers, count, G);
    double* work = buffers.Allocate<double>((count + lines.len) * G);
    unsigned char* staged = staging ? buffers.Allocate<unsigned char>(lines.len * P) : nullptr;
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
    for (int64_t first = 0; first < lines.count; first += P) {
        const int n = static_cast<int>(lines.count - first < P ? lines.count - first : P);
        GatherAlphas(alphas, P, src, lines, offsets, count, first, n);
        for (int sub = 0; sub < n; sub += G) {
            const Span inputs = AlphaInputs<G>(x, alphas, P, sub, count);
            const AlphaWriter<G> writer{
                Outputs<G>(dst, lines, staged, P, first, sub, n - sub, 1)};
            RecursiveLines<G / 2>(x, work, border, lines.len, inputs, c, writer);
        }
        if (staging)
            ScatterAlphas(dst, staged, P, lines, first, n);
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

// Colour form: x holds the extended lines with border r, V vectors of lanes per position; each
// pair of inputs at distance k is added first (integers, so exactly) and weighted once.
template <int V, class Emit>
void ConvolveMirrored(const double* x, int64_t len, const double* w, int64_t r,
                      const Emit& emit) {
    constexpr int L = 2 * V;
    for (int64_t p = 0; p < len; ++p) {
        const double* centre = x + (p + r) * L;
        Vec2 acc[V];
        const Vec2 w0 = Splat(w[0]);
#pragma GCC unroll 16
        for (int j = 0; j < V; ++j)
            acc[j] = w0 * Load(centre + 2 * j);
        for (int64_t k = 1; k <= r; ++k) {
            const double* left = centre - k * L;
            const double* right = centre + k * L;
            const Vec2 wk = Splat(w[k]);
#pragma GCC unroll 16
            for (int j = 0; j < V; ++j)
                acc[j] = acc[j] + wk * (Load(left + 2 * j) + Load(right + 2 * j));
        }
        emit(p, acc);
    }
}

// Alpha form: samples outside the line contribute nothing and the weights are not renormalised.
// x has r zero positions on both sides; adding a zero product to the non-negative sum leaves it
// unchanged, which is the same as skipping the sample.
template <int V, class Emit>
void ConvolveZeroPadded(const double* x, int64_t len, const double* w, int64_t r,
                        const Emit& emit) {
    constexpr int L = 2 * V;
    for (int64_t p = 0; p < len; ++p) {
        const double* centre = x + (p + r) * L;
        Vec2 acc[V];
        const Vec2 w0 = Splat(w[0]);
#pragma GCC unroll 16
        for (int j = 0; j < V; ++j)
            acc[j] = w0 * Load(centre + 2 * j);
        for (int64_t k = 1; k <= r; ++k) {
            const double* left = centre - k * L;
            const double* right = centre + k * L;
            const Vec2 wk = Splat(w[k]);
#pragma GCC unroll 16
            for (int j = 0; j < V; ++j) {
                acc[j] = acc[j] + wk * Load(left + 2 * j);
                acc[j] = acc[j] + wk * Load(right + 2 * j);
            }
        }
        emit(p, acc);
    }
}

template <int P>
int ConvolutionColourPass(unsigned char* dst, const unsigned char* src, const Lines& lines,
                          double sigma) {
    constexpr int L = 4;
    const int64_t r = ConvolutionRadius(sigma, lines.len - 1);
    const int64_t count = lines.len + 2 * r;
    const bool staging = AdjacentLines(lines);
    WorkBuffers buffers;
    double* w = buffers.Allocate<double>(r + 1);
    int64_t* offsets = buffers.Allocate<int64_t>(count);
    uint32_t* words = buffers.Allocate<uint32_t>(count * P);
    double* x = buffers.Allocate<double>(count * L);
    uint32_t* staged = staging ? buffers.Allocate<uint32_t>(lines.len * P) : nullptr;
    if (buffers.Failed())
        return -1;
    ConvolutionWeights(w, r, sigma);
    const AlphaDivision division;
    MirrorOffsets(offsets, lines.len, r, lines.step);
    for (int64_t first = 0; first < lines.count; first += P) {
        const int n = static_cast<int>(lines.count - first < P ? lines.count - first : P);
        GatherWords(words, src, lines, offsets, count, first, n);
        for (int sub = 0; sub < n; ++sub) {
            (void)WeightColour(x, words + sub * count, count);
            const ColourWriter<1, false> writer{
                Outputs<1>(dst, lines, reinterpret_cast<unsigned char*>(staged), P, first, sub, 1,
                           4),
                division};
            ConvolveMirrored<2>(x, lines.len, w, r, writer);
        }
        if (staging)
            ScatterWords(dst, staged, P, lines, first, n);
    }
    return 0;
}

template <int G, int P>
int ConvolutionAlphaPass(unsigned char* dst, const unsigned char* src, const Lines& lines,
                         double sigma) {
    static_assert(G % 2 == 0 && P % G == 0, "a block holds whole groups of lane pairs");
    const int64_t r = ConvolutionRadius(sigma, lines.len);
    const int64_t count = lines.len + 2 * r;
    const bool staging = AdjacentLines(lines);
    WorkBuffers buffers;
    double* w = buffers.Allocate<double>(r + 1);
    int64_t* offsets = buffers.Allocate<int64_t>(lines.len);
    unsigned char* alphas = buffers.Allocate<unsigned char>(lines.len * P);
    double* x = buffers.Allocate<double>(count * G);
    unsigned char* staged = staging ? buffers.Allocate<unsigned char>(lines.len * P) : nullptr;
    if (buffers.Failed())
        return -1;
    ConvolutionWeights(w, r, sigma);
    MirrorOffsets(offsets, lines.len, 0, lines.step);
    std::memset(x, 0, sizeof(double) * r * G);
    std::memset(x + (r + lines.len) * G, 0, sizeof(double) * r * G);
    for (int64_t first = 0; first < lines.count; first += P) {
        const int n = static_cast<int>(lines.count - first < P ? lines.count - first : P);
        GatherAlphas(alphas, P, src, lines, offsets, lines.len, first, n);
        for (int sub = 0; sub < n; sub += G) {
            (void)AlphaInputs<G>(x + r * G, alphas, P, sub, lines.len);
            const AlphaWriter<G> writer{
                Outputs<G>(dst, lines, staged, P, first, sub, n - sub, 1)};
            ConvolveZeroPadded<G / 2>(x, lines.len, w, r, writer);
        }
        if (staging)
            ScatterAlphas(dst, staged, P, lines, first, n);
    }
    return 0;
}

// Lines per group G and per block P. A colour group of one line is one pixel, two vectors, per
// step, whose eight independent chains of products already fill the vector units; alpha groups
// take eight lines (four vectors). Column blocks are strips of P adjacent columns: 64 bytes of
// each row for colour, and for alpha 128 bytes, of which the pass reads the alpha bytes.
constexpr int kColourRowBlock = 1;
constexpr int kColourColumnBlock = 32;
constexpr int kAlphaGroup = 8;
constexpr int kAlphaRowBlock = kAlphaGroup;
constexpr int kAlphaColumnBlock = 32;

} // namespace

int GaussianBlur::BlurX(unsigned char* dst, unsigned char* src, unsigned int height,
                        unsigned int width, double sigma) {
    const Lines lines = RowLines(height, width);
    if (!Accepted(height, width, sigma, lines))
        return 0;
    return RecursiveColourPass<kColourRowBlock>(dst, src, lines, sigma);
}

int GaussianBlur::BlurY(unsigned char* dst, unsigned char* src, unsigned int height,
                        unsigned int width, double sigma) {
    const Lines lines = ColumnLines(height, width);
    if (!Accepted(height, width, sigma, lines))
        return 0;
    return RecursiveColourPass<kColourColumnBlock>(dst, src, lines, sigma);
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
    return RecursiveAlphaPass<kAlphaGroup, kAlphaRowBlock>(dst, src, lines, sigma, tables);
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
    return RecursiveAlphaPass<kAlphaGroup, kAlphaColumnBlock>(dst, src, lines, sigma, tables);
}

int GaussianBlur::BlurXConv(unsigned char* dst, unsigned char* src, unsigned int height,
                            unsigned int width, double sigma) {
    const Lines lines = RowLines(height, width);
    if (!Accepted(height, width, sigma, lines))
        return 0;
    return ConvolutionColourPass<kColourRowBlock>(dst, src, lines, sigma);
}

int GaussianBlur::BlurYConv(unsigned char* dst, unsigned char* src, unsigned int height,
                            unsigned int width, double sigma) {
    const Lines lines = ColumnLines(height, width);
    if (!Accepted(height, width, sigma, lines))
        return 0;
    return ConvolutionColourPass<kColourColumnBlock>(dst, src, lines, sigma);
}

int GaussianBlur::BlurXAlphaConv(unsigned char* dst, unsigned char* src, unsigned int height,
                                 unsigned int width, double sigma) {
    const Lines lines = RowLines(height, width);
    if (!Accepted(height, width, sigma, lines))
        return 0;
    return ConvolutionAlphaPass<kAlphaGroup, kAlphaRowBlock>(dst, src, lines, sigma);
}

int GaussianBlur::BlurYAlphaConv(unsigned char* dst, unsigned char* src, unsigned int height,
                                 unsigned int width, double sigma) {
    const Lines lines = ColumnLines(height, width);
    if (!Accepted(height, width, sigma, lines))
        return 0;
    return ConvolutionAlphaPass<kAlphaGroup, kAlphaColumnBlock>(dst, src, lines, sigma);
}

} // namespace ImageEffect
} // namespace Quor
