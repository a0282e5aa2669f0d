#pragma once

// Column strips of a Gaussian column pass. Private to the pass driver (GaussianBlurPass.cpp), the
// one file that includes it, hence the unnamed namespace.
//
// Plan. A column pass filters a strip of P adjacent columns at a time. Read in place, a column
// would touch a new image row, and so a new memory page, at every pixel; instead each visit of an
// image row copies a run of P pixels into a compact buffer (one column after another), and in the
// same visit writes the previous strip's results from a staging buffer (one row of P results
// after another) into dst. The rows ahead are prefetched, since the hardware does not follow
// strides of whole pages. The strip written and the strip read are different columns, so dst may
// be src.

#include "color/PixelWord.h"
#include "imageeffect/GaussianLine.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Quor {
namespace ImageEffect {
namespace {

// Column strips visit a new image row, and so a new memory page, at every position: the hardware
// prefetchers do not follow such strides, so the rows s_Ahead positions on are requested while a
// row is copied.
constexpr int64_t s_Ahead = 16;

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
        if (p + s_Ahead < lines.len) {
            Prefetch(out + (p + s_Ahead) * lines.step, sizeof(uint32_t) * written, true);
            Prefetch(in + (p + s_Ahead) * lines.step, sizeof(uint32_t) * read, false);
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
    constexpr int64_t alpha = PixelWord::s_AlphaByte;
    unsigned char* out = dst + first * 4 + alpha;
    const unsigned char* in = src + (first + written) * 4 + alpha;
    for (int64_t p = 0; p < lines.len; ++p) {
        if (p + s_Ahead < lines.len) {
            Prefetch(out - alpha + (p + s_Ahead) * lines.step, sizeof(uint32_t) * written, true);
            Prefetch(in - alpha + (p + s_Ahead) * lines.step, sizeof(uint32_t) * read, false);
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

} // namespace
} // namespace ImageEffect
} // namespace Quor
