// The eight one-axis passes of GaussianBlur.
//
// Plan. A pass filters lines (rows for X, columns for Y) in blocks of P adjacent lines:
//   1. read: a row is read where it lies; a column block is a strip of P adjacent columns, copied
//      row by row into a compact buffer first, so that each visit of an image row (and of a
//      memory page) reads a run of bytes instead of one pixel. This is what keeps a column pass
//      as cheap as a row pass; the rows ahead are prefetched, since the hardware does not follow
//      strides of whole pages;
//   2. weight: the filter inputs of the line's pixels become doubles, "lanes" side by side (a
//      colour line has 4, blue, green, red weighted by alpha and alpha; an alpha line one), and
//      the mirrored border is copied from them, since it repeats the line's own inputs;
//   3. filter: G lines at a time, two lanes per vector of doubles (see RecursiveLines and the
//      convolutions). Transparent pixels have only zero inputs, and a filter fed only zeros gives
//      exact zeros: fully transparent lines and the transparent ends of a line, which surround
//      every shape an effect blurs, are skipped, with the very bytes the filter would give;
//   4. write: alpha rounded, colour divided back by the blurred alpha (see AlphaDivision);
//      row blocks write dst directly, column blocks a staging buffer that is copied into dst
//      in the same visit of each row that reads the next strip.
// Each line depends only on itself and a line is read completely before it is written, so a pass
// gives the same bytes whether dst is src or another buffer. The arithmetic of every lane is
// exactly that of filtering its line alone, channel after channel; only the grouping differs.
//
// Work buffers are allocated once per call and sized in 64-bit counts, so large images do not
// overflow them.
//
// Floating point: no term is fused (the build disables contraction), so x86-64 and ARM64 give
// the same doubles. The recursive filter accumulates its terms in a fixed order, the inputs first
// and the feedback of the previous output last; the tests' straightforward form uses the same
// order.

#include "imageeffect/AlphaDivision.h"
#include "imageeffect/GaussianBlur.h"
#include "util/WorkCeiling.h"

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
using Int4 = int32_t __attribute__((vector_size(16)));
using U8x16 = uint8_t __attribute__((vector_size(16)));
using U16x8 = uint16_t __attribute__((vector_size(16)));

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

// The lines per column strip: P, or all lines of a narrower image, so that the strip buffers
// never outgrow the image.
int StripWidth(const Lines& lines, int P) {
    return lines.count < P ? static_cast<int>(lines.count) : P;
}

// The lines of the block that starts at line `first`: `block`, or the rest.
int BlockLines(const Lines& lines, int64_t first, int block) {
    return static_cast<int>(lines.count - first < block ? lines.count - first : block);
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

    // Null (and Failed() true) when the block would exceed the work ceiling (in 4-byte words) or
    // malloc fails.
    template <class T> T* Allocate(int64_t count) {
        if (m_failed || m_count == kMaxBlocks || count < 0 ||
            static_cast<uint64_t>(count) >
                static_cast<uint64_t>(Util::s_MaxWorkWords) * 4 / sizeof(T)) {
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

// Zero positions kept before and after the inputs of an extended line: the filters look up to
// four positions back or ahead, and the recursive filter starts from rest on both sides.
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

// ---- reading and writing column strips ----

// Column strips visit a new image row, and so a new memory page, at every position: the hardware
// prefetchers do not follow such strides, so the rows kAhead positions on are requested while a
// row is copied.
constexpr int64_t kAhead = 16;

inline void Prefetch(const unsigned char* p, size_t bytes, bool write) {
    for (size_t b = 0; b < bytes; b += 64) {
        if (write)
            __builtin_prefetch(p + b, 1);
        else
            __builtin_prefetch(p + b, 0);
    }
}

// Copies columns first .. first + n - 1 into `words`, column by column: pixel p of column g at
// words[g * ColumnStride(len) + p]. The 64 bytes between columns keep the columns of a power-of-two
// height from sharing one set of the first-level cache while they are written side by side.
int64_t ColumnStride(int64_t len) {
    return len + 16;
}

// Strip after strip, a column pass writes the results of one strip and reads the next in the same
// visit of each image row: pixel p of the `written` columns from `first` goes from
// staged[p * P + g] into dst, and the `read` columns after them come from src into
// words[g * ColumnStride(len) + p] (read = 0 after the last strip; written = 0, and staged null,
// before the first).
// The two strips are different columns, so this is safe also when dst is src.
void ExchangeColumns(unsigned char* dst, const uint32_t* staged, int P, const unsigned char* src,
                     uint32_t* words, const Lines& lines, int64_t first, int written, int read) {
    const int64_t stride = ColumnStride(lines.len);
    unsigned char* out = dst + first * 4;
    const unsigned char* in = src + (first + written) * 4;
    for (int64_t p = 0; p < lines.len; ++p) {
        if (p + kAhead < lines.len) {
            Prefetch(out + (p + kAhead) * lines.step, sizeof(uint32_t) * written, true);
            Prefetch(in + (p + kAhead) * lines.step, sizeof(uint32_t) * read, false);
        }
        if (written > 0)
            std::memcpy(out + p * lines.step, staged + p * P, sizeof(uint32_t) * written);
        const unsigned char* row = in + p * lines.step;
        for (int g = 0; g < read; ++g)
            std::memcpy(words + g * stride + p, row + 4 * g, sizeof(uint32_t));
    }
}

// The same for alpha bytes: only the alpha byte of each dst pixel is written, and the alpha
// bytes read go to alphas[p * P + g].
void ExchangeAlphaColumns(unsigned char* dst, const unsigned char* staged, int P,
                          const unsigned char* src, unsigned char* alphas, const Lines& lines,
                          int64_t first, int written, int read) {
    unsigned char* out = dst + first * 4 + 3;
    const unsigned char* in = src + (first + written) * 4 + 3;
    for (int64_t p = 0; p < lines.len; ++p) {
        if (p + kAhead < lines.len) {
            Prefetch(out - 3 + (p + kAhead) * lines.step, sizeof(uint32_t) * written, true);
            Prefetch(in - 3 + (p + kAhead) * lines.step, sizeof(uint32_t) * read, false);
        }
        if (written > 0) {
            unsigned char* row = out + p * lines.step;
            const unsigned char* from = staged + p * P;
            for (int g = 0; g < written; ++g)
                row[4 * g] = from[g];
        }
        const unsigned char* next = in + p * lines.step;
        unsigned char* to = alphas + p * P;
        for (int g = 0; g < read; ++g)
            to[g] = next[4 * g];
    }
}

// ---- filter inputs ----

// Positions begin .. end - 1 of an extended line hold all the non-zero inputs of a group of
// lines: every input before begin and from end on is zero. Empty when begin >= end.
struct Span {
    int64_t begin, end;
};

// Notes position i as holding a non-zero input.
inline void Include(Span& span, int64_t i) {
    span.begin = span.begin < i ? span.begin : i;
    span.end = i + 1;
}

// The filter inputs of len pixels (4 bytes each, blue, green, red, alpha) into x[0 .. 4 len - 1]:
// per pixel blue, green and red weighted by its alpha, (c * a + 127) >> 8, and the alpha. Two
// pixels at a time in 16-bit lanes (c * a + 127 < 2^16).
void WeightColour(double* x, const unsigned char* pixels, int64_t len) {
    int64_t p = 0;
    for (; p + 2 <= len; p += 2) {
        U8x16 bytes = {};
        std::memcpy(&bytes, pixels + 4 * p, 8);
        const U16x8 c = __builtin_convertvector(
            __builtin_shufflevector(bytes, bytes, 0, 1, 2, 3, 4, 5, 6, 7), U16x8);
        const U16x8 a = __builtin_shufflevector(c, c, 3, 3, 3, 3, 7, 7, 7, 7);
        const U16x8 alphaLanes = {0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};
        const U16x8 w = (((c * a + 127) >> 8) & ~alphaLanes) | (a & alphaLanes);
        const Int4 lo = __builtin_convertvector(__builtin_shufflevector(w, w, 0, 1, 2, 3), Int4);
        const Int4 hi = __builtin_convertvector(__builtin_shufflevector(w, w, 4, 5, 6, 7), Int4);
        double* lanes = x + p * 4;
        for (int k = 0; k < 4; ++k) {
            lanes[k] = static_cast<double>(lo[k]);
            lanes[4 + k] = static_cast<double>(hi[k]);
        }
    }
    for (; p < len; ++p) {
        uint32_t w;
        std::memcpy(&w, pixels + 4 * p, sizeof w);
        const uint32_t a = w >> 24;
        double* lanes = x + p * 4;
        lanes[0] = static_cast<double>(((w & 255u) * a + 127u) >> 8);
        lanes[1] = static_cast<double>((((w >> 8) & 255u) * a + 127u) >> 8);
        lanes[2] = static_cast<double>((((w >> 16) & 255u) * a + 127u) >> 8);
        lanes[3] = static_cast<double>(a);
    }
}

// The filter inputs of a line of len pixels, as WeightColour; a pixel of alpha 0 has only zero
// inputs, so the transparent pixels at both ends are found by looking at their alpha alone and
// take zeros. Returns the span of the pixels between them; when it is empty x is not written.
Span WeightColourLine(double* x, const unsigned char* pixels, int64_t len) {
    int64_t begin = 0, end = len;
    while (begin < len && pixels[4 * begin + 3] == 0)
        ++begin;
    if (begin == len)
        return {len, 0};
    while (pixels[4 * (end - 1) + 3] == 0)
        --end;
    std::memset(x, 0, sizeof(double) * 4 * begin);
    WeightColour(x + 4 * begin, pixels + 4 * begin, end - begin);
    std::memset(x + 4 * end, 0, sizeof(double) * 4 * (len - end));
    return {begin, end};
}

// The alpha inputs of G lines into x[p * G + g] (p = 0 .. len - 1): alpha byte p of line g at
// base[g * lineStride + p * pixelStride] for the `present` lines, zero for the others. Returns the
// span of the pixels that are not zero in every line.
template <int G>
Span AlphaInputs(double* x, const unsigned char* base, int64_t lineStride, int64_t pixelStride,
                 int present, int64_t len) {
    Span nonzero = {len, 0};
    for (int64_t p = 0; p < len; ++p) {
        uint32_t any = 0;
        for (int g = 0; g < G; ++g) {
            const uint32_t a = g < present ? base[g * lineStride + p * pixelStride] : 0u;
            any |= a;
            x[p * G + g] = static_cast<double>(a);
        }
        if (any != 0)
            Include(nonzero, p);
    }
    return nonzero;
}

// Fills the border positions of an extended line of L lanes per position, whose line positions
// border .. border + len - 1 are set: the left border mirrors about the first pixel (position
// border - k repeats border + k), the right one about the gap after the last pixel (position
// border + len - 1 + k repeats border + len - k), k = 1 .. border <= len - 1.
void MirrorBorders(double* x, int64_t border, int64_t len, int L) {
    for (int64_t k = 1; k <= border; ++k) {
        std::memcpy(x + (border - k) * L, x + (border + k) * L, sizeof(double) * L);
        std::memcpy(x + (border + len - 1 + k) * L, x + (border + len - k) * L, sizeof(double) * L);
    }
}

// The span of the extended line (border as in MirrorBorders) from that of its pixels.
Span ExtendedSpan(Span pixels, int64_t border, int64_t len) {
    if (pixels.begin >= pixels.end)
        return {len + 2 * border, 0};
    Span span = {border + pixels.begin, border + pixels.end};
    // Left border: pixel k (1 <= k <= border) sits at position border - k.
    const int64_t left = pixels.end - 1 < border ? pixels.end - 1 : border;
    if (left >= 1 && left >= pixels.begin)
        span.begin = border - left;
    // Right border: pixel q (len - border <= q <= len - 1) sits at position
    // border + 2 len - 1 - q.
    const int64_t right = pixels.begin > len - border ? pixels.begin : len - border;
    if (right <= pixels.end - 1)
        span.end = border + 2 * len - right;
    return span;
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

// The same for one lane.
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
// dispatchers use; see RecursiveBound) converts them to integers without clamping them first:
// the numerator of the division then stays below 400 * 255 + 127 < 2^17, the range that
// AlphaDivision needs, and every conversion stays far inside int. The clamps move to the integers,
// where they are cheap; the bytes are the same.
constexpr double kBoundedValue = 400.0;

inline int ClampByte(int v) {
    v = v > 0 ? v : 0;
    return v < 255 ? v : 255;
}

// Writes one colour pixel from its filtered lanes: alpha rounded, then blue, green and red divided
// back by that alpha. A transparent pixel is 0; the division would give 0 too (AlphaDivision),
// but skipping it keeps the nearly zero sums of transparent surroundings off the clamps.
// Branchless divides every pixel of a bounded pass: alpha 0 has Half 0 and Magic 0, so its
// quotients are 0, and the bounded values keep every conversion in range. It pays where the
// filter is short and the branch weighs (the convolution).
template <bool Bounded, bool Branchless = false>
inline void WriteColourPixel(unsigned char* px, Vec2 blueGreen, Vec2 redAlpha,
                             const AlphaDivision& division) {
    uint32_t blue = 0, green = 0, red = 0;
    int alpha;
    if (Bounded) {
        // (v + 0.5) truncated, then clamped: the same byte as clamping first.
        alpha = ClampByte(__builtin_convertvector(redAlpha + Splat(0.5), Int2)[1]);
        if (Branchless || alpha != 0) {
            const Vec2 scale = {255.0, 255.0}, zero = {0.0, 0.0};
            const Vec2 half = Splat(division.Half(alpha));
            // A negative numerator gives 0, as its quotient would.
            Vec2 bg = blueGreen * scale + half, ra = redAlpha * scale + half;
            bg = bg > zero ? bg : zero;
            ra = ra > zero ? ra : zero;
            const Int2 nbg = __builtin_convertvector(bg, Int2);
            const Int2 nra = __builtin_convertvector(ra, Int2);
            const uint64_t magic = division.Magic(alpha);
            blue = AlphaDivision::Quotient(nbg[0], magic);
            green = AlphaDivision::Quotient(nbg[1], magic);
            red = AlphaDivision::Quotient(nra[0], magic);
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
    // The bytes are at most 255: one word holds them in memory order.
    const uint32_t word = blue | green << 8 | red << 16 | static_cast<uint32_t>(alpha) << 24;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(px, &word, sizeof word);
#else
    for (int k = 0; k < 4; ++k)
        px[k] = static_cast<unsigned char>(word >> (8 * k));
#endif
}

// Where the results of G lines go: pixel p of line g at line[g] + p * step. Row blocks point
// into dst (at the alpha byte for alpha results), column blocks into the staging buffer of P
// lines.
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

// Colour results of one line: two vectors, blue and green, red and alpha.
template <bool Bounded, bool Branchless = false> struct ColourWriter {
    unsigned char* line;
    int64_t step;
    const AlphaDivision& division;

    void operator()(int64_t p, const Vec2* v) const {
        WriteColourPixel<Bounded, Branchless>(line + p * step, v[0], v[1], division);
    }

    // Pixels first .. last - 1 are transparent black.
    void Clear(int64_t first, int64_t last) const {
        for (int64_t p = first; p < last; ++p)
            std::memset(line + p * step, 0, 4);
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

    // Pixels first .. last - 1 get alpha 0.
    void Clear(int64_t first, int64_t last) const {
        for (int g = 0; g < out.n; ++g)
            for (int64_t p = first; p < last; ++p)
                out.line[g][p * out.step] = 0;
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

// Filters one group of lines, V vectors of lanes per position: x holds the len + 2 border
// positions of the extended lines with kPad zero positions on both sides (the inputs beyond the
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
    // The totals replace y+; pixels whose anticausal part is zero keep y+ as it is.
    Vec2 y1[V] = {}, y2[V] = {}, y3[V] = {}, y4[V] = {};
    for (int64_t n = last - 1; n >= end; --n) {
#pragma GCC unroll 16
        for (int j = 0; j < V; ++j) {
            const Vec2 v = Load(anticausal + n * L + 2 * j) - d4 * y4[j] - d3 * y3[j] - d2 * y2[j] -
                           d1 * y1[j];
            y4[j] = y3[j];
            y3[j] = y2[j];
            y2[j] = y1[j];
            y1[j] = v;
        }
    }
    for (int64_t n = (last < end ? last : end) - 1; n >= border; --n) {
#pragma GCC unroll 16
        for (int j = 0; j < V; ++j) {
            const Vec2 v = Load(anticausal + n * L + 2 * j) - d4 * y4[j] - d3 * y3[j] - d2 * y2[j] -
                           d1 * y1[j];
            y4[j] = y3[j];
            y3[j] = y2[j];
            y2[j] = y1[j];
            y1[j] = v;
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

// Buffers and constants of one recursive colour pass.
struct ColourPassState {
    const Lines& lines;
    int64_t border;
    uint32_t* words;  // column strips: P columns of len pixels
    double* x;        // one extended line, 4 lanes per position
    double* work;     // see RecursiveLines
    uint32_t* staged; // column strips: len positions of `strip` pixels
    int strip;        // lines per column strip
    const RecursiveCoefficients& c;
};

template <bool Bounded>
void RecursiveColourLines(unsigned char* dst, const unsigned char* src, const ColourPassState& s) {
    const Lines& lines = s.lines;
    const int64_t len = lines.len;
    const int P = s.strip;
    const AlphaDivision division;
    if (s.staged != nullptr)
        ExchangeColumns(dst, nullptr, P, src, s.words, lines, 0, 0, BlockLines(lines, 0, P));
    for (int64_t first = 0; first < lines.count; first += P) {
        const int n = BlockLines(lines, first, P);
        for (int g = 0; g < n; ++g) {
            const unsigned char* pixels =
                s.staged != nullptr
                    ? reinterpret_cast<const unsigned char*>(s.words + g * ColumnStride(len))
                    : src + (first + g) * lines.lineStep;
            const ColourWriter<Bounded> writer =
                s.staged != nullptr
                    ? ColourWriter<Bounded>{reinterpret_cast<unsigned char*>(s.staged + g), 4 * P,
                                            division}
                    : ColourWriter<Bounded>{dst + (first + g) * lines.lineStep, 4, division};
            const Span pixelSpan = WeightColourLine(s.x + s.border * 4, pixels, len);
            if (pixelSpan.begin >= pixelSpan.end) {
                // All transparent: both parts are zero everywhere.
                writer.Clear(0, len);
                continue;
            }
            MirrorBorders(s.x, s.border, len, 4);
            RecursiveLines<2>(s.x, s.work, s.border, len, ExtendedSpan(pixelSpan, s.border, len),
                              s.c, writer);
        }
        if (s.staged != nullptr)
            ExchangeColumns(dst, s.staged, P, src, s.words, lines, first, n,
                            first + n < lines.count ? BlockLines(lines, first + n, P) : 0);
    }
}

// Colour lines go through the filter one at a time: the eight independent chains of a pixel's
// two vectors keep the vector units busy. P lines per column strip.
template <int Strip>
int RecursiveColourPass(unsigned char* dst, const unsigned char* src, const Lines& lines,
                        double sigma) {
    if (!Util::FitsWorkCeiling(lines.len, lines.count))
        return -1;
    const int P = StripWidth(lines, Strip);
    const int64_t border = RecursiveBorder(sigma, lines.len);
    const int64_t count = lines.len + 2 * border;
    const bool columns = AdjacentLines(lines);
    WorkBuffers buffers;
    uint32_t* words = columns ? buffers.Allocate<uint32_t>(ColumnStride(lines.len) * P) : nullptr;
    double* x = AllocatePadded(buffers, count, 4);
    double* work = buffers.Allocate<double>(2 * (lines.len + border) * 4);
    uint32_t* staged = columns ? buffers.Allocate<uint32_t>(lines.len * P) : nullptr;
    if (buffers.Failed())
        return -1;
    const RecursiveCoefficients c = ComputeCoefficients(sigma);
    const ColourPassState state = {lines, border, words, x, work, staged, P, c};
    if (RecursiveBound(c, count) <= kBoundedValue)
        RecursiveColourLines<true>(dst, src, state);
    else
        RecursiveColourLines<false>(dst, src, state);
    return 0;
}

// The alpha passes read a one-pixel mirrored border; beyond it the filter starts from rest, so
// alpha fades towards the ends as if the image were surrounded by transparent pixels. G lines
// (G / 2 vectors) go through the filter together; P lines per column strip.
template <int G, int Strip>
int RecursiveAlphaPass(unsigned char* dst, const unsigned char* src, const Lines& lines,
                       double sigma, double* const* tables) {
    if (!Util::FitsWorkCeiling(lines.len, lines.count))
        return -1;
    static_assert(G % 2 == 0 && Strip % G == 0, "a strip holds whole groups of lane pairs");
    const int P = StripWidth(lines, Strip);
    constexpr int64_t border = 1;
    const int64_t len = lines.len, count = len + 2 * border;
    const bool columns = AdjacentLines(lines);
    WorkBuffers buffers;
    unsigned char* alphas = columns ? buffers.Allocate<unsigned char>(len * P) : nullptr;
    double* x = AllocatePadded(buffers, count, G);
    double* work = buffers.Allocate<double>(2 * (len + border) * G);
    unsigned char* staged = columns ? buffers.Allocate<unsigned char>(len * P) : nullptr;
    if (buffers.Failed())
        return -1;
    const RecursiveCoefficients c = ComputeCoefficients(sigma);
    // Inputs are bytes, so the caller's tables hold every input product; a product read from a
    // table is the same double as the product computed here, which vectorises instead.
    const double coefficients[8] = {c.n0, c.n1, c.n2, c.n3, c.m1, c.m2, c.m3, c.m4};
    for (int t = 0; t < 8; ++t)
        for (int v = 0; v < 256; ++v)
            tables[t][v] = coefficients[t] * static_cast<double>(v);
    const int block = columns ? P : G;
    if (columns)
        ExchangeAlphaColumns(dst, nullptr, P, src, alphas, lines, 0, 0,
                             BlockLines(lines, 0, block));
    for (int64_t first = 0; first < lines.count; first += block) {
        const int n = BlockLines(lines, first, block);
        for (int sub = 0; sub < n; sub += G) {
            const Span pixels =
                columns ? AlphaInputs<G>(x + border * G, alphas + sub, 1, P, n - sub, len)
                        : AlphaInputs<G>(x + border * G, src + (first + sub) * lines.lineStep + 3,
                                         lines.lineStep, 4, n - sub, len);
            const AlphaWriter<G> writer{Outputs<G>(dst, lines, staged, P, first, sub, n - sub, 1)};
            if (pixels.begin >= pixels.end) {
                // All transparent: both parts are zero everywhere.
                writer.Clear(0, len);
                continue;
            }
            MirrorBorders(x, border, len, G);
            RecursiveLines<G / 2>(x, work, border, len, ExtendedSpan(pixels, border, len), c,
                                  writer);
        }
        if (columns)
            ExchangeAlphaColumns(dst, staged, P, src, alphas, lines, first, n,
                                 first + n < lines.count ? BlockLines(lines, first + n, block) : 0);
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

// ConvolveMirrored for a radius known only at run time.
template <int V, class Emit>
void ConvolveMirroredAnyRadius(const double* x, int64_t first, int64_t last, const double* w,
                               int64_t r, const Emit& emit) {
    constexpr int L = 2 * V;
    const Vec2 w0 = Splat(w[0]);
    for (int64_t p = first; p < last; ++p) {
        const double* centre = x + (p + r) * L;
        Vec2 acc[V];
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

// Colour form: x holds the extended lines with border r, V vectors of lanes per position; each
// pair of inputs at distance k is added first (integers, so exactly) and weighted once. Pixels
// first .. last - 1 go to emit(p, vectors). R > 0 is the radius known at compile time (the
// radii 1 to 4 of the sigmas the dispatchers hand over), R = 0 a radius r known only at run time.
template <int V, int R, class Emit>
void ConvolveMirrored(const double* x, int64_t first, int64_t last, const double* w, int64_t r,
                      const Emit& emit) {
    constexpr int L = 2 * V;
    if (R == 0) {
        ConvolveMirroredAnyRadius<V>(x, first, last, w, r, emit);
        return;
    }
    constexpr int radius = R > 0 ? R : 1;
    // The weights stay in registers: the byte stores of emit could alias w otherwise.
    Vec2 weight[radius + 1];
    for (int k = 0; k <= radius; ++k)
        weight[k] = Splat(w[k]);
    // Two pixels at a time: their sums are independent chains of additions that interleave.
    int64_t p = first;
    for (; p + 2 <= last; p += 2) {
        const double* centre = x + (p + radius) * L;
        Vec2 acc[2 * V];
#pragma GCC unroll 16
        for (int j = 0; j < 2 * V; ++j)
            acc[j] = weight[0] * Load(centre + 2 * j);
#pragma GCC unroll 4
        for (int k = 1; k <= radius; ++k) {
            const double* left = centre - k * L;
            const double* right = centre + k * L;
            const Vec2 wk = weight[k];
#pragma GCC unroll 16
            for (int j = 0; j < 2 * V; ++j)
                acc[j] = acc[j] + wk * (Load(left + 2 * j) + Load(right + 2 * j));
        }
        emit(p, acc);
        emit(p + 1, acc + V);
    }
    for (; p < last; ++p) {
        const double* centre = x + (p + radius) * L;
        Vec2 acc[V];
#pragma GCC unroll 16
        for (int j = 0; j < V; ++j)
            acc[j] = weight[0] * Load(centre + 2 * j);
#pragma GCC unroll 4
        for (int k = 1; k <= radius; ++k) {
            const double* left = centre - k * L;
            const double* right = centre + k * L;
            const Vec2 wk = weight[k];
#pragma GCC unroll 16
            for (int j = 0; j < V; ++j)
                acc[j] = acc[j] + wk * (Load(left + 2 * j) + Load(right + 2 * j));
        }
        emit(p, acc);
    }
}

// ConvolveZeroPadded for a radius R known at compile time, the weights kept in registers.
template <int V, int R, class Emit>
void ConvolveZeroPaddedFixed(const double* x, int64_t first, int64_t last, const double* w,
                             const Emit& emit) {
    constexpr int L = 2 * V;
    Vec2 weight[R + 1];
    for (int k = 0; k <= R; ++k)
        weight[k] = Splat(w[k]);
    for (int64_t p = first; p < last; ++p) {
        const double* centre = x + (p + R) * L;
        Vec2 acc[V];
#pragma GCC unroll 16
        for (int j = 0; j < V; ++j)
            acc[j] = weight[0] * Load(centre + 2 * j);
#pragma GCC unroll 4
        for (int k = 1; k <= R; ++k) {
            const double* left = centre - k * L;
            const double* right = centre + k * L;
#pragma GCC unroll 16
            for (int j = 0; j < V; ++j) {
                acc[j] = acc[j] + weight[k] * Load(left + 2 * j);
                acc[j] = acc[j] + weight[k] * Load(right + 2 * j);
            }
        }
        emit(p, acc);
    }
}

// Alpha form: samples outside the line contribute nothing and the weights are not renormalised.
// x has r zero positions on both sides; adding a zero product to the non-negative sum leaves it
// unchanged, which is the same as skipping the sample. Pixels first .. last - 1 go to
// emit(p, vectors); R as for ConvolveMirrored.
template <int V, int R, class Emit>
void ConvolveZeroPadded(const double* x, int64_t first, int64_t last, const double* w, int64_t r,
                        const Emit& emit) {
    constexpr int L = 2 * V;
    if (R > 0) {
        ConvolveZeroPaddedFixed<V, (R > 0 ? R : 1)>(x, first, last, w, emit);
        return;
    }
    const Vec2 w0 = Splat(w[0]);
    for (int64_t p = first; p < last; ++p) {
        const double* centre = x + (p + r) * L;
        Vec2 acc[V];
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

// The normalised weights sum to 1 and are not negative, so a colour value stays within the
// inputs' range (0 .. 254) and a pass can take the bounded output path; a sigma so small that the
// weights overflow fails the test.
bool ConvolutionBounded(const double* w, int64_t r) {
    double sum = w[0];
    for (int64_t k = 1; k <= r; ++k)
        sum += 2.0 * w[k];
    return sum <= 1.5 && w[0] >= 0.0;
}

template <bool Bounded>
void ConvolutionColourLines(unsigned char* dst, const unsigned char* src, const Lines& lines, int P,
                            int64_t r, const double* w, uint32_t* words, double* x,
                            uint32_t* staged) {
    const int64_t len = lines.len;
    const AlphaDivision division;
    if (staged != nullptr)
        ExchangeColumns(dst, nullptr, P, src, words, lines, 0, 0, BlockLines(lines, 0, P));
    for (int64_t first = 0; first < lines.count; first += P) {
        const int n = BlockLines(lines, first, P);
        for (int g = 0; g < n; ++g) {
            const unsigned char* pixels =
                staged != nullptr
                    ? reinterpret_cast<const unsigned char*>(words + g * ColumnStride(len))
                    : src + (first + g) * lines.lineStep;
            const ColourWriter<Bounded, true> writer =
                staged != nullptr
                    ? ColourWriter<Bounded, true>{reinterpret_cast<unsigned char*>(staged + g),
                                                  4 * P, division}
                    : ColourWriter<Bounded, true>{dst + (first + g) * lines.lineStep, 4, division};
            const Span pixelSpan = WeightColourLine(x + r * 4, pixels, len);
            if (pixelSpan.begin >= pixelSpan.end) {
                writer.Clear(0, len);
                continue;
            }
            MirrorBorders(x, r, len, 4);
            const Span inputs = ExtendedSpan(pixelSpan, r, len);
            // Pixel p reads positions p .. p + 2 r: only pixels whose window meets the non-zero
            // inputs can be other than 0 (a sum of zero terms is a zero, alpha 0, colour 0).
            int64_t lo = inputs.begin - 2 * r, hi = inputs.end;
            lo = lo > 0 ? lo : 0;
            hi = hi < len ? hi : len;
            if (lo >= hi)
                lo = hi = 0;
            writer.Clear(0, lo);
            writer.Clear(hi, len);
            switch (r) {
            case 1:
                ConvolveMirrored<2, 1>(x, lo, hi, w, r, writer);
                break;
            case 2:
                ConvolveMirrored<2, 2>(x, lo, hi, w, r, writer);
                break;
            case 3:
                ConvolveMirrored<2, 3>(x, lo, hi, w, r, writer);
                break;
            case 4:
                ConvolveMirrored<2, 4>(x, lo, hi, w, r, writer);
                break;
            default:
                ConvolveMirrored<2, 0>(x, lo, hi, w, r, writer);
                break;
            }
        }
        if (staged != nullptr)
            ExchangeColumns(dst, staged, P, src, words, lines, first, n,
                            first + n < lines.count ? BlockLines(lines, first + n, P) : 0);
    }
}

template <int Strip>
int ConvolutionColourPass(unsigned char* dst, const unsigned char* src, const Lines& lines,
                          double sigma) {
    if (!Util::FitsWorkCeiling(lines.len, lines.count))
        return -1;
    const int P = StripWidth(lines, Strip);
    const int64_t r = ConvolutionRadius(sigma, lines.len - 1);
    const int64_t count = lines.len + 2 * r;
    const bool columns = AdjacentLines(lines);
    WorkBuffers buffers;
    double* w = buffers.Allocate<double>(r + 1);
    uint32_t* words = columns ? buffers.Allocate<uint32_t>(ColumnStride(lines.len) * P) : nullptr;
    double* x = buffers.Allocate<double>(count * 4);
    uint32_t* staged = columns ? buffers.Allocate<uint32_t>(lines.len * P) : nullptr;
    if (buffers.Failed())
        return -1;
    ConvolutionWeights(w, r, sigma);
    if (ConvolutionBounded(w, r))
        ConvolutionColourLines<true>(dst, src, lines, P, r, w, words, x, staged);
    else
        ConvolutionColourLines<false>(dst, src, lines, P, r, w, words, x, staged);
    return 0;
}

template <int G, int Strip>
int ConvolutionAlphaPass(unsigned char* dst, const unsigned char* src, const Lines& lines,
                         double sigma) {
    if (!Util::FitsWorkCeiling(lines.len, lines.count))
        return -1;
    static_assert(G % 2 == 0 && Strip % G == 0, "a strip holds whole groups of lane pairs");
    const int P = StripWidth(lines, Strip);
    const int64_t r = ConvolutionRadius(sigma, lines.len);
    const int64_t len = lines.len, count = len + 2 * r;
    const bool columns = AdjacentLines(lines);
    WorkBuffers buffers;
    double* w = buffers.Allocate<double>(r + 1);
    unsigned char* alphas = columns ? buffers.Allocate<unsigned char>(len * P) : nullptr;
    double* x = buffers.Allocate<double>(count * G);
    unsigned char* staged = columns ? buffers.Allocate<unsigned char>(len * P) : nullptr;
    if (buffers.Failed())
        return -1;
    ConvolutionWeights(w, r, sigma);
    std::memset(x, 0, sizeof(double) * r * G);
    std::memset(x + (r + len) * G, 0, sizeof(double) * r * G);
    const int block = columns ? P : G;
    if (columns)
        ExchangeAlphaColumns(dst, nullptr, P, src, alphas, lines, 0, 0,
                             BlockLines(lines, 0, block));
    for (int64_t first = 0; first < lines.count; first += block) {
        const int n = BlockLines(lines, first, block);
        for (int sub = 0; sub < n; sub += G) {
            const Span pixels =
                columns ? AlphaInputs<G>(x + r * G, alphas + sub, 1, P, n - sub, len)
                        : AlphaInputs<G>(x + r * G, src + (first + sub) * lines.lineStep + 3,
                                         lines.lineStep, 4, n - sub, len);
            const AlphaWriter<G> writer{Outputs<G>(dst, lines, staged, P, first, sub, n - sub, 1)};
            // Pixel p reads pixels p - r .. p + r: outside the window of the non-zero inputs its
            // sum has only zero terms, alpha 0 (a non-finite weight gives NaN, also alpha 0).
            int64_t lo = pixels.begin - r, hi = pixels.end + r;
            lo = lo > 0 ? lo : 0;
            hi = hi < len ? hi : len;
            if (lo >= hi)
                lo = hi = 0;
            writer.Clear(0, lo);
            writer.Clear(hi, len);
            switch (r) {
            case 1:
                ConvolveZeroPadded<G / 2, 1>(x, lo, hi, w, r, writer);
                break;
            case 2:
                ConvolveZeroPadded<G / 2, 2>(x, lo, hi, w, r, writer);
                break;
            case 3:
                ConvolveZeroPadded<G / 2, 3>(x, lo, hi, w, r, writer);
                break;
            case 4:
                ConvolveZeroPadded<G / 2, 4>(x, lo, hi, w, r, writer);
                break;
            default:
                ConvolveZeroPadded<G / 2, 0>(x, lo, hi, w, r, writer);
                break;
            }
        }
        if (columns)
            ExchangeAlphaColumns(dst, staged, P, src, alphas, lines, first, n,
                                 first + n < lines.count ? BlockLines(lines, first + n, block) : 0);
    }
    return 0;
}

// Column strips: 64 bytes of each row for colour, 256 bytes (of which the alpha bytes are read)
// for alpha, wide enough to use whole cache lines and to visit each page of the image a few times
// per pass, narrow enough to keep a strip's buffers in the second-level cache (measured best on
// x86-64). Alpha lines go through the filter four at a time (two vectors, whose state fits the
// registers of both targets).
constexpr int kColourColumns = 16;
constexpr int kAlphaGroup = 4;
constexpr int kAlphaColumns = 64;

} // namespace

int GaussianBlur::BlurX(unsigned char* dst, unsigned char* src, unsigned int height,
                        unsigned int width, double sigma) {
    const Lines lines = RowLines(height, width);
    if (!Accepted(height, width, sigma, lines))
        return 0;
    return RecursiveColourPass<kColourColumns>(dst, src, lines, sigma);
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
    return RecursiveAlphaPass<kAlphaGroup, kAlphaColumns>(dst, src, lines, sigma, tables);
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
    return RecursiveAlphaPass<kAlphaGroup, kAlphaColumns>(dst, src, lines, sigma, tables);
}

int GaussianBlur::BlurXConv(unsigned char* dst, unsigned char* src, unsigned int height,
                            unsigned int width, double sigma) {
    const Lines lines = RowLines(height, width);
    if (!Accepted(height, width, sigma, lines))
        return 0;
    return ConvolutionColourPass<kColourColumns>(dst, src, lines, sigma);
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
    return ConvolutionAlphaPass<kAlphaGroup, kAlphaColumns>(dst, src, lines, sigma);
}

int GaussianBlur::BlurYAlphaConv(unsigned char* dst, unsigned char* src, unsigned int height,
                                 unsigned int width, double sigma) {
    const Lines lines = ColumnLines(height, width);
    if (!Accepted(height, width, sigma, lines))
        return 0;
    return ConvolutionAlphaPass<kAlphaGroup, kAlphaColumns>(dst, src, lines, sigma);
}

} // namespace ImageEffect
} // namespace Quor
