#pragma once

// The lines of a Gaussian pass and the extended line that a filter reads. Private to the pass
// driver (GaussianBlurPass.cpp), the one file that includes it, hence the unnamed namespace.
//
// Plan. A pass sees the image as `Lines`: rows for an X pass, columns for a Y pass, each line
// `len` pixels of 4 bytes at a fixed step. A filter reads an extended line of doubles: the
// inputs of the line's pixels, `border` positions on both sides (mirrored copies of the line's
// own inputs, or zeros), and s_Pad zero positions beyond those, since the filters look up to four
// positions past either end. Several lines can share one extended line as lanes side by side:
// position p of lane l is at x[p * L + l]. A `Span` notes which positions hold non-zero inputs,
// so that the filters skip the zeros around a shape, whose results they know to be zero.

#include <cstdint>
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

// What a line's lanes hold: the four inputs of a colour pixel, or the alpha of one pixel.
enum class LineKind { Colour, Alpha };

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

// Zero positions kept before and after the inputs of an extended line: the filters look up to
// four positions back or ahead, and the recursive filter starts from rest on both sides.
constexpr int64_t s_Pad = 4;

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

// Fills the border positions of an extended line of L lanes per position (known at compile time,
// so that each copy is a few moves), whose line positions
// border .. border + len - 1 are set: the left border mirrors about the first pixel (position
// border - k repeats border + k), the right one about the gap after the last pixel (position
// border + len - 1 + k repeats border + len - k), k = 1 .. border <= len - 1.
template <int L> void MirrorBorders(double* x, int64_t border, int64_t len) {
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

// The extended line of one filter call: L doubles per position, `border` positions on both
// sides of the pixels, s_Pad zero positions beyond them. A mirrored border repeats the line's own
// inputs and is refilled for each line; a zero border is set once.
template <int L> class ExtendedLine {
public:
    ExtendedLine(int64_t len, int64_t border, bool mirrored)
        : m_len(len), m_border(border), m_mirrored(mirrored) {}

    // Doubles of the buffer that Attach takes.
    int64_t Doubles() const { return (m_len + 2 * m_border + 2 * s_Pad) * L; }

    // Takes a buffer of Doubles() doubles and clears what stays zero: the pads and a zero border.
    void Attach(double* buffer) {
        const int64_t zeros = (s_Pad + (m_mirrored ? 0 : m_border)) * L;
        std::memset(buffer, 0, sizeof(double) * zeros);
        std::memset(buffer + Doubles() - zeros, 0, sizeof(double) * zeros);
        m_x = buffer + s_Pad * L;
    }

    // Position 0 of the extended line (the first border position), which the filters read.
    const double* Positions() const { return m_x; }
    // Where the inputs of pixel 0 go.
    double* Pixels() const { return m_x + m_border * L; }

    // Completes the line once the inputs of its pixels are written, `pixels` the span of the
    // non-zero ones (not empty), and returns the span of the non-zero positions of the extended
    // line.
    Span Complete(Span pixels) const {
        if (!m_mirrored)
            return {m_border + pixels.begin, m_border + pixels.end};
        MirrorBorders<L>(m_x, m_border, m_len);
        return ExtendedSpan(pixels, m_border, m_len);
    }

private:
    int64_t m_len, m_border;
    bool m_mirrored;
    double* m_x = nullptr;
};

} // namespace
} // namespace ImageEffect
} // namespace Quor
