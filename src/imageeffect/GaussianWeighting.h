#pragma once

// The filter inputs of a Gaussian pass and the output rules. Private to the pass driver
// (GaussianBlurPass.cpp), the one file that includes it, hence the unnamed namespace.
//
// Plan. In: a colour pixel gives four inputs, blue, green and red weighted by its alpha,
// (c * a + 127) >> 8, and the alpha itself; an alpha pixel gives its alpha. A pixel of alpha 0
// has only zero inputs, so the inputs also note the span of the non-zero ones. Out: alpha is the
// filtered value rounded half up and clamped to a byte; a colour byte is the filtered weighted
// colour divided back by that alpha (AlphaDivision), and a pixel of alpha 0 is 0. The writers
// put the results of one filter call where the driver wants them: into dst for rows, into the
// staging buffer of a column strip for columns.

#include "color/PixelWord.h"
#include "imageeffect/AlphaDivision.h"
#include "imageeffect/GaussianLine.h"

#include <cstdint>
#include <cstring>

namespace Quor {
namespace ImageEffect {
namespace {

static_assert(PixelWord::s_AlphaByte == 3, "WeightColour takes lane 3 of each pixel as alpha");

// The filter inputs of len pixels (4 bytes each, blue, green, red, alpha) into x[0 .. 4 len - 1]:
// per pixel blue, green and red weighted by its alpha, (c * a + 127) >> 8, and the alpha. Two
// pixels at a time in 16-bit lanes (c * a + 127 < 2^16); the bytes of a pixel are its lanes, so
// lane 3 of each is alpha.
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
        const uint32_t a = PixelWord::AlphaOf(w);
        double* lanes = x + p * 4;
        lanes[0] = static_cast<double>((PixelWord::BlueOf(w) * a + 127u) >> 8);
        lanes[1] = static_cast<double>((PixelWord::GreenOf(w) * a + 127u) >> 8);
        lanes[2] = static_cast<double>((PixelWord::RedOf(w) * a + 127u) >> 8);
        lanes[3] = static_cast<double>(a);
    }
}

// The filter inputs of a line of len pixels, as WeightColour; a pixel of alpha 0 has only zero
// inputs, so the transparent pixels at both ends are found by looking at their alpha alone and
// take zeros. Returns the span of the pixels between them; when it is empty x is not written.
Span WeightColourLine(double* x, const unsigned char* pixels, int64_t len) {
    int64_t begin = 0, end = len;
    constexpr int64_t alpha = PixelWord::s_AlphaByte;
    while (begin < len && pixels[4 * begin + alpha] == 0)
        ++begin;
    if (begin == len)
        return {len, 0};
    while (pixels[4 * (end - 1) + alpha] == 0)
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

// (v + 0.5) truncated toward zero, clamped to 0..255. Clamping before the truncation gives the
// same byte and keeps NaN (from degenerate sigmas) and huge values away from the conversion.
inline Int2 RoundedAlphas(Vec2 v) {
    const Vec2 zero = {0.0, 0.0}, top = {255.0, 255.0};
    Vec2 t = v + Splat(0.5);
    t = t > zero ? t : zero;
    t = t < top ? t : top;
    return __builtin_convertvector(t, Int2);
}

// The same for one lane.
inline int RoundedAlpha(double v) {
    double t = v + 0.5;
    t = t > 0.0 ? t : 0.0;
    t = t < 255.0 ? t : 255.0;
    return static_cast<int>(t);
}

// A pass whose filtered values provably stay within +-s_BoundedValue (every pass of a sigma the
// dispatchers use; see RecursiveBound) converts them to integers without clamping them first:
// the numerator of the division then stays below 400 * 255 + 127 < 2^17, the range that
// AlphaDivision needs, and every conversion stays far inside int. The clamps move to the integers,
// where they are cheap; the bytes are the same.
constexpr double s_BoundedValue = 400.0;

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
        alpha = RoundedAlpha(redAlpha[1]);
        if (alpha != 0) {
            // Each colour byte is (v * 255 + floor(A / 2)) / A, truncated and clamped.
            const double half = division.Half(alpha);
            blue = division.Colour(blueGreen[0] * 255.0 + half, alpha);
            green = division.Colour(blueGreen[1] * 255.0 + half, alpha);
            red = division.Colour(redAlpha[0] * 255.0 + half, alpha);
        }
    }
    // The bytes are at most 255: one word holds them in memory order.
    const uint32_t word = PixelWord::Pack(static_cast<uint32_t>(alpha), red, green, blue);
    std::memcpy(px, &word, sizeof word);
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
            line[g] = AdjacentLines(lines) ? staged + (sub + k) * bytesPerPixel
                                           : dst + (first + sub + k) * lines.lineStep +
                                                 (bytesPerPixel == 1 ? PixelWord::s_AlphaByte : 0);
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
        // Read once: a byte store could alias the fields of `out`, which would be read again
        // after every store otherwise.
        const int n = out.n;
        const int64_t at = p * out.step;
        unsigned char* line[G];
#pragma GCC unroll 16
        for (int g = 0; g < G; ++g)
            line[g] = out.line[g] + at;
#pragma GCC unroll 16
        for (int j = 0; j < G / 2; ++j) {
            const Int2 a = RoundedAlphas(v[j]);
            if (2 * j < n)
                *line[2 * j] = static_cast<unsigned char>(a[0]);
            if (2 * j + 1 < n)
                *line[2 * j + 1] = static_cast<unsigned char>(a[1]);
        }
    }

    // Pixels first .. last - 1 get alpha 0.
    void Clear(int64_t first, int64_t last) const {
        for (int g = 0; g < out.n; ++g)
            for (int64_t p = first; p < last; ++p)
                out.line[g][p * out.step] = 0;
    }
};

} // namespace
} // namespace ImageEffect
} // namespace Quor
