// Convolution and neighbourhood filters.
//
// Plan:
// - Convolute, EdgeDetect and Difference read a copy of the whole image taken before the first
//   write. EdgeDetect evaluates both of its kernels on the same unfiltered neighbourhood in one
//   sweep, which is what running a convolution on the image and another on a copy and combining
//   the two gives, with one copy instead of three.
// - BoxBlur averages over a window defined on the linear buffer: for each row offset dy the
//   positions p + dy w - r .. p + dy w + r, clipped to [0, N). With P the prefix sums of one
//   channel and c(k) = clamp(k, 0, N), row dy contributes P[c(p + dy w + r + 1)] - P[c(p + dy w
//   - r)], so the window sum is G(p + r + 1) - G(p - r) with G(e) = sum over dy of P[c(e + dy w)].
//   The arguments e + dy w step by w: writing e = q w + m (0 <= m < w), those below 0 add
//   P[0] = 0, those above N add P[N], and those in [0, N] are summed from Q[k] = P[k] + Q[k - w],
//   the prefix sums of P along each residue class. Each pixel so costs O(1) whatever the radius.
//   The position count is the same sum with P[k] = k, in closed form. One channel is done at a
//   time, which needs one table of N + 1 words and lets dst equal src.
// - BoxBlurHorizontal and BoxBlurVertical slide a window of 2r + 1 words per byte, clamping at
//   the ends, with 64-bit sums.
// - Transpose swaps in tiles for a square image and goes through a copy otherwise.
// Every filter refuses (false, nothing written) an image whose copy or tables would exceed the
// work ceiling, before it allocates.

#include "imageeffect/Effector.h"

#include "color/PixelWord.h"
#include "imageeffect/ConvolutionMatrix.h"
#include "util/Matrix3.h"
#include "util/WorkCeiling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quor {
namespace ImageEffect {

namespace {

using Word = unsigned int;

// Words of one 64-bit table entry, for checking tables against the work ceiling.
constexpr std::int64_t s_WordsPerWide = sizeof(std::uint64_t) / sizeof(Word);

inline std::size_t PixelCount(unsigned int width, unsigned int height) {
    return static_cast<std::size_t>(width) * height;
}

inline unsigned int ClampToByte(int value) {
    return value < 0 ? 0u : value > 255 ? 255u : static_cast<unsigned int>(value);
}

// The byte at shift of the 3 x 3 neighbourhood centred on *centre, top row first.
inline Quor::Util::Matrix3 Window(const Word* centre, std::size_t stride, unsigned shift) {
    const Word* above = centre - stride;
    const Word* below = centre + stride;
    const auto f = [shift](Word w) { return static_cast<float>(PixelWord::ChannelAt(w, shift)); };
    return Quor::Util::Matrix3(f(above[-1]), f(above[0]), f(above[1]), f(centre[-1]), f(centre[0]),
                               f(centre[1]), f(below[-1]), f(below[0]), f(below[1]));
}

inline unsigned int Response(const ConvolutionMatrix& matrix, const Word* centre,
                             std::size_t stride, unsigned shift) {
    return ClampToByte(matrix.GetCalc(Window(centre, stride, shift)));
}

// The two gradient kernels of type, rows top to bottom. Kirsch's second kernel has its 5s at
// m2, m7 and m8.
bool SetEdgeKernels(Effector::EdgeDetectType type, ConvolutionMatrix& first,
                    ConvolutionMatrix& second) {
    switch (type) {
    case Effector::Sobel:
        first.kernel.Assign(1, 0, -1, 2, 0, -2, 1, 0, -1);
        second.kernel.Assign(1, 2, 1, 0, 0, 0, -1, -2, -1);
        return true;
    case Effector::Prewitt:
        first.kernel.Assign(-1, 0, 1, -1, 0, 1, -1, 0, 1);
        second.kernel.Assign(1, 1, 1, 0, 0, 0, -1, -1, -1);
        return true;
    case Effector::Kirsch:
        first.kernel.Assign(5, -3, -3, 5, 0, -3, 5, -3, -3);
        second.kernel.Assign(-3, -3, 5, -3, 0, -3, -3, 5, 5);
        return true;
    }
    return false;
}

inline unsigned int Magnitude(unsigned int p1, unsigned int p2, unsigned int minLevel) {
    const auto m = static_cast<unsigned int>(std::sqrt(static_cast<double>(p1 * p1 + p2 * p2)));
    return std::min(255u, std::max(m, minLevel));
}

// Largest of |N - S|, |E - W|, |NE - SW|, |NW - SE| for one byte; n[] is the neighbourhood row by
// row, with the neighbours outside the image already replaced by the centre.
inline int LargestDifference(const Word (&n)[9], unsigned shift) {
    const auto d = [&](int a, int b) {
        return std::abs(static_cast<int>(PixelWord::ChannelAt(n[a], shift)) -
                        static_cast<int>(PixelWord::ChannelAt(n[b], shift)));
    };
    return std::max(std::max(d(1, 7), d(5, 3)), std::max(d(2, 6), d(0, 8)));
}

} // namespace

bool Effector::Convolute(unsigned int* pixels, unsigned int width, unsigned int height,
                         ConvolutionMatrix& matrix) {
    if (pixels == nullptr || width == 0 || height == 0 || matrix.divisor == 0 ||
        !Util::FitsWorkCeiling(width, height))
        return false;
    if (width < 3 || height < 3)
        return true;
    const std::size_t stride = width;
    const std::vector<Word> copy(pixels, pixels + PixelCount(width, height));
    for (std::size_t y = 1; y + 1 < height; ++y)
        for (std::size_t x = 1; x + 1 < width; ++x) {
            const Word* centre = copy.data() + y * stride + x;
            Word word = *centre;
            for (unsigned shift : s_ColourShifts)
                word =
                    PixelWord::WithChannelAt(word, shift, Response(matrix, centre, stride, shift));
            pixels[y * stride + x] = word;
        }
    return true;
}

bool Effector::EdgeDetect(unsigned int* pixels, unsigned int width, unsigned int height,
                          EdgeDetectType type, unsigned int minLevel) {
    if (pixels == nullptr || width == 0 || height == 0 || !Util::FitsWorkCeiling(width, height))
        return false;
    ConvolutionMatrix first, second;
    if (!SetEdgeKernels(type, first, second))
        return false;
    const std::size_t stride = width;
    const std::vector<Word> copy(pixels, pixels + PixelCount(width, height));
    for (std::size_t y = 0; y < height; ++y) {
        const bool interiorRow = y >= 1 && y + 1 < height;
        for (std::size_t x = 0; x < width; ++x) {
            const Word* centre = copy.data() + y * stride + x;
            const bool interior = interiorRow && x >= 1 && x + 1 < width;
            Word word = *centre;
            for (unsigned shift : s_ColourShifts) {
                const unsigned int own = PixelWord::ChannelAt(*centre, shift);
                const unsigned int p1 = interior ? Response(first, centre, stride, shift) : own;
                const unsigned int p2 = interior ? Response(second, centre, stride, shift) : own;
                word = PixelWord::WithChannelAt(word, shift, Magnitude(p1, p2, minLevel));
            }
            pixels[y * stride + x] = word;
        }
    }
    return true;
}

bool Effector::Difference(unsigned int* pixels, unsigned int width, unsigned int height,
                          unsigned int minDifference) {
    if (pixels == nullptr || width == 0 || height == 0 || !Util::FitsWorkCeiling(width, height))
        return false;
    const int threshold = static_cast<int>(minDifference); // modular, as a signed comparison
    const std::vector<Word> copy(pixels, pixels + PixelCount(width, height));
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) {
            const Word own = copy[y * width + x];
            Word n[9];
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const bool inside = (dy >= 0 || y > 0) && (dy <= 0 || y + 1 < height) &&
                                        (dx >= 0 || x > 0) && (dx <= 0 || x + 1 < width);
                    n[(dy + 1) * 3 + dx + 1] = inside ? copy[(y + dy) * width + (x + dx)] : own;
                }
            Word word = own;
            for (unsigned shift : s_ColourShifts) {
                const int d = LargestDifference(n, shift);
                word = PixelWord::WithChannelAt(word, shift,
                                                d >= threshold ? static_cast<unsigned int>(d) : 0u);
            }
            pixels[y * width + x] = word;
        }
    return true;
}

namespace {

using Wide = __int128; // exact window sums for any radius (see BoxBlurWindow)

// floor(v / d) and the remainder in [0, d), for d > 0.
inline void FloorDivide(std::int64_t v, std::int64_t d, std::int64_t& q, std::int64_t& m) {
    q = v / d;
    m = v - q * d;
    if (m < 0) {
        q -= 1;
        m += d;
    }
}

// One edge e = q w + m of the window (see the plan): the part of G(e) that comes from arguments
// inside [0, N] and the number of arguments above N.
struct EdgePart {
    std::uint64_t inside;      // sum of Q-table entries; exact below 2^64 (see BoxBlur's refusal)
    std::uint64_t insideCount; // sum of the arguments themselves
    std::int64_t above;
};

class BoxBlurWindow {
public:
    BoxBlurWindow(std::int64_t width, std::int64_t height, std::int64_t radius)
        : m_w(width), m_h(height), m_r(radius), m_n(width * height), m_table(m_n + 1), m_hiQ(width),
          m_hiM(width), m_loQ(width), m_loM(width) {
        // The edges of pixel (x, y) are y w + x + r + 1 and y w + x - r; their quotient by w is
        // y plus a per-column part.
        for (std::int64_t x = 0; x < m_w; ++x) {
            FloorDivide(x + m_r + 1, m_w, m_hiQ[x], m_hiM[x]);
            FloorDivide(x - m_r, m_w, m_loQ[x], m_loM[x]);
        }
    }

    // Fills the Q table of the channel at shift: Q[k] = P[k] + Q[k - w], P[k] the sum of the
    // first k bytes.
    void Prepare(const Word* src, unsigned shift) {
        std::uint64_t prefix = 0;
        for (std::int64_t k = 0; k <= m_n; ++k) {
            m_table[k] = prefix + (k >= m_w ? m_table[k - m_w] : 0);
            if (k < m_n)
                prefix += PixelWord::ChannelAt(src[k], shift);
        }
        m_total = prefix;
    }

    // The truncated mean of the prepared channel over the window of pixel (x, y).
    unsigned int Mean(std::int64_t x, std::int64_t y) const {
        const EdgePart hi = Part(y + m_hiQ[x], m_hiM[x]);
        const EdgePart lo = Part(y + m_loQ[x], m_loM[x]);
        const Wide above = hi.above - lo.above;
        const Wide sum = Wide(hi.inside) - Wide(lo.inside) + above * Wide(m_total);
        const Wide count = Wide(hi.insideCount) - Wide(lo.insideCount) + above * Wide(m_n);
        if (sum <= INT64_MAX && count <= INT64_MAX) // the common case: a 64-bit division
            return static_cast<unsigned int>(static_cast<std::uint64_t>(sum) /
                                             static_cast<std::uint64_t>(count));
        return static_cast<unsigned int>(sum / count);
    }

private:
    EdgePart Part(std::int64_t q, std::int64_t m) const {
        const std::int64_t lowest = q - m_r, highest = q + m_r;
        const std::int64_t last = m == 0 ? m_h : m_h - 1; // largest j with j w + m <= N
        const std::int64_t a = std::max<std::int64_t>(lowest, 0);
        const std::int64_t b = std::min(highest, last);
        EdgePart part = {0, 0, std::max<std::int64_t>(0, highest - std::max(lowest, last + 1) + 1)};
        if (a <= b) {
            part.inside = m_table[b * m_w + m] - (a >= 1 ? m_table[(a - 1) * m_w + m] : 0);
            const std::int64_t terms = b - a + 1;
            part.insideCount =
                static_cast<std::uint64_t>(Wide(terms) * m + Wide(m_w) * (a + b) * terms / 2);
        }
        return part;
    }

    std::int64_t m_w, m_h, m_r, m_n;
    std::vector<std::uint64_t> m_table;
    std::vector<std::int64_t> m_hiQ, m_hiM, m_loQ, m_loM;
    std::uint64_t m_total = 0;
};

// Sliding per-byte sums of 2r + 1 words, clamped at the ends of a line of `length` words that
// are `step` apart. sums holds the four byte sums of `lines` parallel lines, which start at
// consecutive words of src (one line for the horizontal pass, a row of columns for the
// vertical one).
class ClampedBoxLine {
public:
    ClampedBoxLine(const Word* src, std::size_t lines, std::size_t length, std::size_t step,
                   std::uint64_t radius)
        : m_src(src), m_lines(lines), m_length(length), m_step(step), m_radius(radius),
          m_sums(lines * 4, 0) {}

    template <class Write> void Run(Write write) {
        // Window of position 0: r + 1 copies of the first word, then words 1 .. r (the last
        // word repeated beyond the end).
        const std::uint64_t last = m_length - 1;
        Add(0, m_radius + 1);
        const std::uint64_t reach = std::min(m_radius, last);
        for (std::uint64_t k = 1; k <= reach; ++k)
            Add(k, 1);
        if (m_radius > last)
            Add(last, m_radius - last);
        const std::uint64_t divisor = 2 * m_radius + 1;
        for (std::uint64_t i = 0; i < m_length; ++i) {
            for (std::size_t l = 0; l < m_lines; ++l) {
                const std::uint64_t* s = &m_sums[l * 4];
                const auto mean = [&](std::ptrdiff_t byte) {
                    return static_cast<Word>(s[byte] / divisor);
                };
                write(i, l,
                      PixelWord::Pack(mean(PixelWord::s_AlphaByte), mean(PixelWord::s_RedByte),
                                      mean(PixelWord::s_GreenByte), mean(PixelWord::s_BlueByte)));
            }
            if (i + 1 < m_length)
                Slide(std::min(i + m_radius + 1, last), i >= m_radius ? i - m_radius : 0);
        }
    }

private:
    void Add(std::uint64_t k, std::uint64_t times) {
        const Word* line = m_src + k * m_step;
        for (std::size_t l = 0; l < m_lines; ++l)
            for (int b = 0; b < 4; ++b) // the channel of byte b, at shift 8 b
                m_sums[l * 4 + b] += times * PixelWord::ChannelAt(line[l], 8 * b);
    }
    void Slide(std::uint64_t entering, std::uint64_t leaving) {
        const Word* in = m_src + entering * m_step;
        const Word* out = m_src + leaving * m_step;
        for (std::size_t l = 0; l < m_lines; ++l)
            for (int b = 0; b < 4; ++b)
                m_sums[l * 4 + b] += PixelWord::ChannelAt(in[l], 8 * b) -
                                     std::uint64_t(PixelWord::ChannelAt(out[l], 8 * b));
    }

    const Word* m_src;
    std::size_t m_lines, m_length, m_step;
    std::uint64_t m_radius;
    std::vector<std::uint64_t> m_sums;
};

// src itself, or a copy of it when the filter writes into the same buffer.
const Word* Readable(const Word* src, const Word* dst, std::size_t count, std::vector<Word>& copy) {
    if (src != dst)
        return src;
    copy.assign(src, src + count);
    return copy.data();
}

// The clamped box over `lines` neighbouring lines of `length` words `step` apart, each result
// word written to its own place in dst; src is read through a copy of its `count` words when dst
// is src.
void ClampedBox(Word* dst, const Word* src, std::size_t count, std::size_t lines,
                std::size_t length, std::size_t step, std::uint64_t radius) {
    std::vector<Word> copy;
    ClampedBoxLine box(Readable(src, dst, count, copy), lines, length, step, radius);
    box.Run([dst, step](std::uint64_t i, std::size_t l, Word word) { dst[i * step + l] = word; });
}

// Whether a clamped box over width x height words fits the work ceiling: the in-place copy of the
// image and four 64-bit sums for each of the `lines` lines that slide together.
bool ClampedBoxFits(unsigned int width, unsigned int height, unsigned int lines) {
    return Util::FitsWorkCeiling(width, height) && Util::FitsWorkCeiling(4 * s_WordsPerWide, lines);
}

} // namespace

bool Effector::BoxBlur(unsigned int* dst, const unsigned int* src, unsigned int width,
                       unsigned int height, unsigned int boxRadius) {
    if (dst == nullptr || src == nullptr || width == 0 || height == 0)
        return false;
    const std::size_t count = PixelCount(width, height);
    // The Q table sums up to height + 1 prefix sums of at most 255 N: that must stay below 2^64.
    if (static_cast<unsigned __int128>(count) * (height + 1u) >=
        (static_cast<unsigned __int128>(1) << 56))
        return false;
    // The window's tables: N + 1 64-bit Q entries and four 64-bit entries per column.
    if (!Util::FitsWorkCeiling(s_WordsPerWide, static_cast<std::int64_t>(count) + 1) ||
        !Util::FitsWorkCeiling(4 * s_WordsPerWide, width))
        return false;
    BoxBlurWindow window(width, height, boxRadius);
    // One channel at a time, each read completely into the table before any byte of it is
    // written: dst may be src.
    for (unsigned shift : s_ColourShifts) {
        window.Prepare(src, shift);
        for (std::size_t y = 0; y < height; ++y)
            for (std::size_t x = 0; x < width; ++x) {
                Word& out = dst[y * width + x];
                out = PixelWord::WithChannelAt(out, shift, window.Mean(x, y));
            }
    }
    return true;
}

bool Effector::BoxBlurHorizontal(unsigned int* dst, const unsigned int* src, unsigned int width,
                                 unsigned int height, unsigned int boxRadius) {
    if (dst == nullptr || src == nullptr || width == 0 || height == 0 ||
        !ClampedBoxFits(width, height, 1))
        return false;
    const std::size_t count = PixelCount(width, height);
    ClampedBox(dst, src, count, 1, count, 1, boxRadius);
    return true;
}

bool Effector::BoxBlurVertical(unsigned int* dst, const unsigned int* src, unsigned int width,
                               unsigned int height, unsigned int boxRadius) {
    if (dst == nullptr || src == nullptr || width == 0 || height == 0 ||
        !ClampedBoxFits(width, height, width))
        return false;
    ClampedBox(dst, src, PixelCount(width, height), width, height, width, boxRadius);
    return true;
}

bool Effector::Transpose(unsigned int* pixels, unsigned int width, unsigned int height) {
    if (pixels == nullptr || width == 0 || height == 0 || !Util::FitsWorkCeiling(width, height))
        return false;
    constexpr std::size_t tile = 32; // 32 x 32 words: two tiles fit in a first-level cache
    const std::size_t w = width, h = height;
    if (w == h) {
        for (std::size_t ty = 0; ty < h; ty += tile)
            for (std::size_t tx = ty; tx < w; tx += tile)
                for (std::size_t y = ty; y < std::min(ty + tile, h); ++y)
                    for (std::size_t x = std::max(tx, y + 1); x < std::min(tx + tile, w); ++x)
                        std::swap(pixels[y * w + x], pixels[x * w + y]);
        return true;
    }
    const std::vector<Word> copy(pixels, pixels + w * h);
    for (std::size_t ty = 0; ty < h; ty += tile)
        for (std::size_t tx = 0; tx < w; tx += tile)
            for (std::size_t y = ty; y < std::min(ty + tile, h); ++y)
                for (std::size_t x = tx; x < std::min(tx + tile, w); ++x)
                    pixels[x * h + y] = copy[y * w + x];
    return true;
}

} // namespace ImageEffect
} // namespace Quor
