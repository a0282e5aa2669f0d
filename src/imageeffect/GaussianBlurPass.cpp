// The eight one-axis passes of GaussianBlur, each one line naming its filter and its lines, and
// the one pass driver they share.
//
// Plan. A pass filters lines (rows for X, columns for Y) in blocks of adjacent lines:
//   1. read: a row is read where it lies; a column block is a strip of adjacent columns, copied
//      row by row into a compact buffer first (GaussianColumns.h), so that a column pass costs
//      about what a row pass does;
//   2. weight: the filter inputs of the line's pixels become doubles, lanes side by side in an
//      extended line (GaussianLine.h, GaussianWeighting.h): a colour line has 4 lanes, blue,
//      green and red weighted by alpha and alpha; alpha lines go four at a time, one lane each;
//   3. filter: the recursive filter (GaussianRecursive.h) or the convolution
//      (GaussianConvolution.h), two lanes per vector of doubles. Transparent pixels have only
//      zero inputs, and a filter fed only zeros gives exact zeros: fully transparent lines and
//      the transparent ends of a line, which surround every shape an effect blurs, are skipped,
//      with the very bytes the filter would give;
//   4. write: alpha rounded, colour divided back by the blurred alpha (GaussianWeighting.h);
//      row blocks write dst directly, column blocks a staging buffer that is copied into dst in
//      the same visit of each row that reads the next strip.
// Each line depends only on itself and a line is read completely before it is written, so a pass
// gives the same bytes whether dst is src or another buffer. The arithmetic of every lane is
// exactly that of filtering its line alone, channel after channel; only the grouping differs.
//
// The driver sizes its four work buffers before it allocates any, refuses (-1) an image or a
// buffer above the work ceiling, and sizes everything in 64-bit counts, so large images do not
// overflow them.

#include "imageeffect/AlphaDivision.h"
#include "imageeffect/GaussianBlur.h"
#include "imageeffect/GaussianColumns.h"
#include "imageeffect/GaussianConvolution.h"
#include "imageeffect/GaussianLine.h"
#include "imageeffect/GaussianRecursive.h"
#include "imageeffect/GaussianWeighting.h"
#include "util/WorkCeiling.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

namespace Quor {
namespace ImageEffect {

namespace {

// Column strips: 64 bytes of each row for colour, 256 bytes (of which the alpha bytes are read)
// for alpha, wide enough to use whole cache lines and to visit each page of the image a few times
// per pass, narrow enough to keep a strip's buffers in the second-level cache (measured best on
// x86-64). Alpha lines go through the filter four at a time (two vectors, whose state fits the
// registers of both targets); colour lines one at a time, since the eight independent chains of
// a pixel's two vectors keep the vector units busy.

// One colour line per filter call.
struct ColourLines {
    static constexpr LineKind s_Kind = LineKind::Colour;
    static constexpr int s_Group = 1;    // lines per filter call
    static constexpr int s_Lanes = 4;    // doubles per position of the extended line
    static constexpr int s_Strip = 16;   // lines per column strip
    static constexpr int s_BytesOut = 4; // bytes written per pixel
    using Word = uint32_t;               // what the strip buffers hold per pixel
    using Division = AlphaDivision;

    // Elements of the buffer a column strip is read into.
    static int64_t StripWords(int64_t len, int P) { return ColumnStride(len) * P; }

    static void Exchange(unsigned char* dst, const Word* staged, int P, const unsigned char* src,
                         Word* strip, const Lines& lines, int64_t first, int written, int read) {
        ExchangeColumns(dst, staged, P, src, strip, lines, first, written, read);
    }

    // The inputs of line first + sub, read from the strip of a column pass or from src.
    static Span Inputs(double* x, const unsigned char* src, const Word* strip, const Lines& lines,
                       int64_t first, int sub, int /*present*/, int /*P*/) {
        const unsigned char* pixels =
            strip != nullptr
                ? reinterpret_cast<const unsigned char*>(strip + sub * ColumnStride(lines.len))
                : src + (first + sub) * lines.lineStep;
        return WeightColourLine(x, pixels, lines.len);
    }

    template <bool Bounded, bool Branchless>
    static ColourWriter<Bounded, Branchless> Writer(const Outputs<s_Group>& out,
                                                    const Division& division) {
        return {out.line[0], out.step, division};
    }
};

// Four alpha lines per filter call.
struct AlphaLines {
    static constexpr LineKind s_Kind = LineKind::Alpha;
    static constexpr int s_Group = 4;
    static constexpr int s_Lanes = s_Group;
    static constexpr int s_Strip = 64;
    static constexpr int s_BytesOut = 1;
    using Word = unsigned char;
    struct Division {}; // alpha is only rounded
    static_assert(s_Group % 2 == 0 && s_Strip % s_Group == 0,
                  "a strip holds whole groups of lane pairs");

    static int64_t StripWords(int64_t len, int P) { return len * P; }

    static void Exchange(unsigned char* dst, const Word* staged, int P, const unsigned char* src,
                         Word* strip, const Lines& lines, int64_t first, int written, int read) {
        ExchangeAlphaColumns(dst, staged, P, src, strip, lines, first, written, read);
    }

    // The inputs of the `present` lines from first + sub on (at most s_Group).
    static Span Inputs(double* x, const unsigned char* src, const Word* strip, const Lines& lines,
                       int64_t first, int sub, int present, int P) {
        return strip != nullptr
                   ? AlphaInputs<s_Group>(x, strip + sub, 1, P, present, lines.len)
                   : AlphaInputs<s_Group>(
                         x, src + (first + sub) * lines.lineStep + PixelWord::s_AlphaByte,
                         lines.lineStep, 4, present, lines.len);
    }

    template <bool Bounded, bool Branchless>
    static AlphaWriter<s_Group> Writer(const Outputs<s_Group>& out, const Division&) {
        return {out};
    }
};

// A pass runs on lines of 2 to INT_MAX pixels, 1 to INT_MAX of them (sizes above INT_MAX are
// negative ints handed in by a caller), for a positive finite sigma.
bool Accepted(const Lines& lines, double sigma) {
    return lines.count >= 1 && lines.count <= INT_MAX && lines.len >= 2 && lines.len <= INT_MAX &&
           sigma > 0.0 && sigma <= std::numeric_limits<double>::max();
}

struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};

// The malloc'ed blocks of one pass, all sized before any is allocated and freed together on
// every way out.
template <int N> class WorkBlocks {
public:
    // Allocates a block of bytes[i] bytes for each i, none for a size of 0. False, with nothing
    // allocated, when a size exceeds the work ceiling (in 4-byte words); false also when malloc
    // fails.
    bool Allocate(const int64_t (&bytes)[N]) {
        for (const int64_t size : bytes)
            if (size < 0 || size > Util::s_MaxWorkWords * 4)
                return false;
        for (int i = 0; i < N; ++i) {
            if (bytes[i] == 0)
                continue;
            m_blocks[i].reset(std::malloc(static_cast<size_t>(bytes[i])));
            if (m_blocks[i] == nullptr)
                return false;
        }
        return true;
    }

    template <class T> T* Get(int i) const { return static_cast<T*>(m_blocks[i].get()); }

private:
    std::unique_ptr<void, FreeBlock> m_blocks[N];
};

// Filters every line, block after block: a column pass (strip not null) reads each strip into
// `strip` and writes its results through `staged`, P lines per strip.
template <class Kind, bool Bounded, class Filter>
void FilterLines(unsigned char* dst, const unsigned char* src, const Lines& lines,
                 const Filter& filter, const ExtendedLine<Kind::s_Lanes>& line,
                 typename Kind::Word* strip, typename Kind::Word* staged, int P) {
    constexpr int G = Kind::s_Group;
    const typename Kind::Division division;
    const bool columns = strip != nullptr;
    const int block = columns ? P : G;
    unsigned char* const stagedBytes = reinterpret_cast<unsigned char*>(staged);
    if (columns)
        Kind::Exchange(dst, nullptr, P, src, strip, lines, 0, 0, BlockLines(lines, 0, block));
    for (int64_t first = 0; first < lines.count; first += block) {
        const int n = BlockLines(lines, first, block);
        for (int sub = 0; sub < n; sub += G) {
            const Span pixels =
                Kind::Inputs(line.Pixels(), src, strip, lines, first, sub, n - sub, P);
            const auto writer = Kind::template Writer<Bounded, Filter::s_BranchlessDivision>(
                Outputs<G>(dst, lines, stagedBytes, P, first, sub, n - sub, Kind::s_BytesOut),
                division);
            if (pixels.begin >= pixels.end) {
                // All transparent: the filter gives zeros everywhere.
                writer.Clear(0, lines.len);
                continue;
            }
            filter.template Run<Kind::s_Lanes / 2>(line.Positions(), line.Complete(pixels), writer);
        }
        if (columns)
            Kind::Exchange(dst, staged, P, src, strip, lines, first, n,
                           first + n < lines.count ? BlockLines(lines, first + n, block) : 0);
    }
}

// The pass driver: checks the call, sizes and allocates the work buffers, prepares the filter
// and runs it over every line. `extra` goes to the filter's constructor.
template <class Kind, template <LineKind> class FilterOf, class... Extra>
int RunPass(unsigned char* dst, const unsigned char* src, const Lines& lines, double sigma,
            Extra... extra) {
    if (!Accepted(lines, sigma))
        return 0;
    if (!Util::FitsWorkCeiling(lines.len, lines.count))
        return -1;
    using Word = typename Kind::Word;
    FilterOf<Kind::s_Kind> filter(sigma, lines.len, extra...);
    ExtendedLine<Kind::s_Lanes> line(lines.len, filter.Border(), filter.MirroredBorder());
    const int P = StripWidth(lines, Kind::s_Strip);
    const bool columns = AdjacentLines(lines);
    constexpr int64_t word = sizeof(Word), real = sizeof(double);
    enum { s_StripBlock, s_LineBlock, s_ScratchBlock, s_StagedBlock, s_Blocks };
    const int64_t bytes[s_Blocks] = {
        columns ? Kind::StripWords(lines.len, P) * word : 0, line.Doubles() * real,
        filter.ScratchDoubles(Kind::s_Lanes) * real, columns ? lines.len * P * word : 0};
    WorkBlocks<s_Blocks> blocks;
    if (!blocks.Allocate(bytes))
        return -1;
    line.Attach(blocks.template Get<double>(s_LineBlock));
    filter.Prepare(blocks.template Get<double>(s_ScratchBlock));
    Word* const strip = blocks.template Get<Word>(s_StripBlock);
    Word* const staged = blocks.template Get<Word>(s_StagedBlock);
    if constexpr (Kind::s_Kind == LineKind::Colour) {
        if (filter.BoundedOutputs()) {
            FilterLines<Kind, true>(dst, src, lines, filter, line, strip, staged, P);
            return 0;
        }
    }
    FilterLines<Kind, false>(dst, src, lines, filter, line, strip, staged, P);
    return 0;
}

} // namespace

int GaussianBlur::BlurX(unsigned char* dst, unsigned char* src, unsigned int height,
                        unsigned int width, double sigma) {
    return RunPass<ColourLines, RecursiveFilter>(dst, src, RowLines(height, width), sigma);
}

int GaussianBlur::BlurY(unsigned char* dst, unsigned char* src, unsigned int height,
                        unsigned int width, double sigma) {
    return RunPass<ColourLines, RecursiveFilter>(dst, src, ColumnLines(height, width), sigma);
}

int GaussianBlur::BlurXAlpha(unsigned char* dst, unsigned char* src, unsigned int height,
                             unsigned int width, double sigma, double* tableN0, double* tableN1,
                             double* tableN2, double* tableN3, double* tableM1, double* tableM2,
                             double* tableM3, double* tableM4) {
    double* const tables[8] = {tableN0, tableN1, tableN2, tableN3,
                               tableM1, tableM2, tableM3, tableM4};
    return RunPass<AlphaLines, RecursiveFilter>(dst, src, RowLines(height, width), sigma, tables);
}

int GaussianBlur::BlurYAlpha(unsigned char* dst, unsigned char* src, unsigned int height,
                             unsigned int width, double sigma, double* tableN0, double* tableN1,
                             double* tableN2, double* tableN3, double* tableM1, double* tableM2,
                             double* tableM3, double* tableM4) {
    double* const tables[8] = {tableN0, tableN1, tableN2, tableN3,
                               tableM1, tableM2, tableM3, tableM4};
    return RunPass<AlphaLines, RecursiveFilter>(dst, src, ColumnLines(height, width), sigma,
                                                tables);
}

int GaussianBlur::BlurXConv(unsigned char* dst, unsigned char* src, unsigned int height,
                            unsigned int width, double sigma) {
    return RunPass<ColourLines, ConvolutionFilter>(dst, src, RowLines(height, width), sigma);
}

int GaussianBlur::BlurYConv(unsigned char* dst, unsigned char* src, unsigned int height,
                            unsigned int width, double sigma) {
    return RunPass<ColourLines, ConvolutionFilter>(dst, src, ColumnLines(height, width), sigma);
}

int GaussianBlur::BlurXAlphaConv(unsigned char* dst, unsigned char* src, unsigned int height,
                                 unsigned int width, double sigma) {
    return RunPass<AlphaLines, ConvolutionFilter>(dst, src, RowLines(height, width), sigma);
}

int GaussianBlur::BlurYAlphaConv(unsigned char* dst, unsigned char* src, unsigned int height,
                                 unsigned int width, double sigma) {
    return RunPass<AlphaLines, ConvolutionFilter>(dst, src, ColumnLines(height, width), sigma);
}

} // namespace ImageEffect
} // namespace Quor
