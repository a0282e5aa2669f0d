// The fast blur passes against a plain form written line by line and channel by channel, the
// obvious way: one line at a time, the extended line mapped per line, the recursive input
// products looked up in 256-entry tables, the alpha convolution skipping samples outside the
// line. Generated cases cover every pass with short and long lines, borders clamped by short
// lines, partial blocks of lines, transparent and opaque pixels, transparent surroundings with
// fully transparent lines, in place and into a separate buffer; results must agree byte for byte.

#include "imageeffect/Effector.h"
#include "imageeffect/GaussianBlur.h"
#include "support/ImageWords.h"
#include "support/PixelAssert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using Quor::ImageEffect::GaussianBlur;
using QuorTest::Bytes;
using QuorTest::RandomImageWithEdgeAlphas;

namespace {

using Image = std::vector<uint32_t>;

// ---- the plain form ----

struct Geometry {
    // All in pixels or bytes: len pixels make one line and count lines make the image, step is the
    // byte distance between neighbours within a line and lineStep that between the starts of
    // adjacent lines. With these four the passes below serve rows and columns alike.
    int64_t len, count, step, lineStep;
};

// For an image 5 wide and 3 tall this gives len 5, count 3, step 4, lineStep 20.
Geometry Rows(int height, int width) {
    return {width, height, 4, 4LL * width};
}
// The same 5 by 3 image seen as columns: len 3, count 5, step 20, lineStep 4.
Geometry Columns(int height, int width) {
    return {height, width, 4LL * width, 4};
}

// Maps a position outside the line back inside, and the two ends differ: the first pixel is not
// repeated but the last one is. With len 5, -1 gives 1 and -2 gives 2, while 5 gives 4 and 6 gives
// 3. It reflects only once, so p must lie between -(len - 1) and 2 * len - 1; a line of one pixel
// therefore cannot be extended to the left.
int64_t Mirror(int64_t p, int64_t len) {
    if (p < 0)
        return -p;
    if (p < len)
        return p;
    return 2 * len - 1 - p;
}

// Rounds by adding a half and truncating: 254.6 gives 255 and -0.7 gives 0. The clamp is done on
// the double, because converting a value outside the range of int is undefined.
int RoundAlpha(double v) {
    const double t = std::trunc(v + 0.5);
    return t < 0 ? 0 : (t > 255 ? 255 : static_cast<int>(t));
}

// Undoes the alpha multiplication with rounding: v = 50 with a = 100 is (12750 + 50) / 100 = 128.
// The alpha must not be zero; ColourPass handles that case before calling.
int DivideBack(double v, int a) {
    const double t = std::trunc((v * 255 + std::floor(a / 2.0)) / a);
    return t < 0 ? 0 : (t > 255 ? 255 : static_cast<int>(t));
}

struct Coefficients {
    // n weighs the current input and the three before it in the forward run, m the four inputs
    // after the current one in the backward run, and d the four previous outputs, shared by both
    // runs.
    double n[4], m[4], d[4];
};

// Builds a fourth-order recursive approximation of the Gaussian from two damped oscillations, with
// decay rates b0, b1 and frequencies w0, w1 that shrink as sigma grows.
Coefficients Deriche(double sigma) {
    const double a0 = 0.657 / sigma, a1 = 1.979 / sigma, c0 = -0.258 / sigma, c1 = -0.239 / sigma,
                 w0 = 0.651 / sigma, w1 = 2.053 / sigma, b0 = 1.906 / sigma, b1 = 1.881 / sigma;
    const double C0 = std::cos(w0), S0 = std::sin(w0), C1 = std::cos(w1), S1 = std::sin(w1);
    Coefficients k;
    // The weight of the centre pixel, 0.399 / sigma. At sigma 0.05 it is 7.98, so an alpha of 255
    // comes out near 2035 and relies on the clamp in RoundAlpha.
    k.n[0] = a0 + c0;
    k.n[1] = std::exp(-b1) * (c1 * S1 - (c0 + 2 * a0) * C1) +
             std::exp(-b0) * (a1 * S0 - (a0 + 2 * c0) * C0);
    k.n[2] = 2 * std::exp(-(b0 + b1)) * ((a0 + c0) * C1 * C0 - a1 * C1 * S0 - c1 * C0 * S1) +
             c0 * std::exp(-2 * b0) + a0 * std::exp(-2 * b1);
    k.n[3] = std::exp(-(b1 + 2 * b0)) * (c1 * S1 - c0 * C1) +
             std::exp(-(b0 + 2 * b1)) * (a1 * S0 - a0 * C0);
    // The d values are the product of two second-order denominators, one for each oscillation,
    // multiplied out.
    k.d[0] = -2 * std::exp(-b1) * C1 - 2 * std::exp(-b0) * C0;
    k.d[1] = 4 * C1 * C0 * std::exp(-(b0 + b1)) + std::exp(-2 * b1) + std::exp(-2 * b0);
    k.d[2] = -2 * C0 * std::exp(-(b0 + 2 * b1)) - 2 * C1 * std::exp(-(b1 + 2 * b0));
    k.d[3] = std::exp(-2 * (b0 + b1));
    // Makes the backward response the mirror image of the forward one without its centre sample.
    // Since n[0] already counts the current pixel, it would otherwise be weighed twice in the sum
    // of both runs.
    for (int i = 0; i < 3; ++i)
        k.m[i] = k.n[i + 1] - k.d[i] * k.n[0];
    k.m[3] = -k.d[3] * k.n[0];
    return k;
}

// y+ + y- for every position of x; terms in the order the library accumulates them.
std::vector<double> Recursive(const std::vector<int>& x, const Coefficients& k) {
    // Tables 0 to 3 hold the products for n and 4 to 7 those for m, so the inputs must be 0 to
    // 255. Both callers keep to this: alpha is a byte, and a colour times alpha is at most (255 *
    // 255 + 127) >> 8 = 254.
    std::vector<double> table[8];
    for (int t = 0; t < 8; ++t)
        for (int v = 0; v < 256; ++v)
            table[t].push_back((t < 4 ? k.n[t] : k.m[t - 4]) * v);
    const int64_t S = static_cast<int64_t>(x.size());
    // Input and output beyond the given line count as zero, so both runs start from rest. Whatever
    // border the caller wants must already be part of x.
    auto in = [&](int64_t i) { return i < 0 || i >= S ? 0 : x[i]; };
    std::vector<double> plus(S), minus(S);
    auto yp = [&](int64_t i) { return i < 0 ? 0.0 : plus[i]; };
    auto ym = [&](int64_t i) { return i >= S ? 0.0 : minus[i]; };
    // Floating-point addition is not associative: regrouping these terms can change the last bit
    // of a sum, and with it a rounded byte.
    for (int64_t n = 0; n < S; ++n)
        plus[n] = table[0][in(n)] + table[1][in(n - 1)] + table[2][in(n - 2)] +
                  table[3][in(n - 3)] - k.d[3] * yp(n - 4) - k.d[2] * yp(n - 3) -
                  k.d[1] * yp(n - 2) - k.d[0] * yp(n - 1);
    // Runs from the end because each value needs the four outputs after it.
    for (int64_t n = S - 1; n >= 0; --n)
        minus[n] = table[4][in(n + 1)] + table[5][in(n + 2)] + table[6][in(n + 3)] +
                   table[7][in(n + 4)] - k.d[3] * ym(n + 4) - k.d[2] * ym(n + 3) -
                   k.d[1] * ym(n + 2) - k.d[0] * ym(n + 1);
    std::vector<double> v(S);
    for (int64_t n = 0; n < S; ++n)
        v[n] = plus[n] + minus[n];
    return v;
}

// Returns one half of a symmetric kernel: w[0] is the centre and w[k] serves both pixels at
// distance k.
std::vector<double> Weights(double sigma, int64_t r) {
    std::vector<double> w(r + 1);
    w[0] = 0.3989422804014327 / sigma;
    // The weights follow h to the power k * k, built without further calls to exp: q takes the
    // values h, h^3, h^5, and these odd powers add up to squares. For sigma 1, h is 0.6065, w[1]
    // is 0.6065 * w[0] and w[2] is 0.1353 * w[0]. For sigma 0.01, exp(5000) overflows to infinity,
    // h becomes 0 and the kernel leaves only the centre pixel.
    const double h = 1 / std::exp((0.5 / sigma) / sigma);
    double q = h;
    for (int64_t k = 1; k <= r; ++k) {
        w[k] = w[k - 1] * q;
        q *= h * h;
    }
    // The side weights count twice here since each is applied on both sides; after the division
    // the full kernel sums to 1 up to rounding.
    double s = w[0];
    for (int64_t k = 1; k <= r; ++k)
        s += 2 * w[k];
    if (s > 0)
        for (double& x : w)
            x /= s;
    return w;
}

// The radius grows in proportion to sigma and is cut to what the line allows: sigma 1 gives 3 and
// sigma 6 gives 18, while sigma 0.2 gives 0, raised to 1. The cut comes before Weights normalises,
// so a shortened kernel still sums to 1.
int64_t ConvRadius(double sigma, int64_t most) {
    const int64_t c = static_cast<int64_t>(std::sqrt(((sigma * 2) * sigma) * 4.605170185988091));
    return std::max<int64_t>(1, std::min(c, most));
}

enum class Form { Recursive, Convolution };

// One colour pass, literally: per line, alpha first (kept for the colour), then red, green, blue,
// each channel read completely before it is written.
void ColourPass(uint8_t* dst, const uint8_t* src, const Geometry& g, double sigma, Form form) {
    int64_t b;
    std::vector<double> w;
    if (form == Form::Recursive) {
        // At sigma 10 the border is 24 pixels; a line of 7 cuts it to 6, the furthest Mirror can
        // reflect on the left. At sigma 0.4 the product is below 1, so the border is raised to 1.
        b = static_cast<int64_t>(sigma * 2.4477468306808166);
        if (b >= g.len)
            b = g.len - 1;
        if (b <= 0)
            b = 1;
    } else {
        b = ConvRadius(sigma, g.len - 1);
        w = Weights(sigma, b);
    }
    const Coefficients k = Deriche(sigma);
    // Pixel 0 of the line sits at index b of the extended line. A line of 7 with a border of 6
    // gives S = 19.
    const int64_t S = g.len + 2 * b;
    for (int64_t line = 0; line < g.count; ++line) {
        auto at = [&](int64_t i) { return line * g.lineStep + Mirror(i - b, g.len) * g.step; };
        // The source alpha is copied before anything is written. In place, the first channel
        // written is alpha, and the colours still have to be multiplied by the unblurred values.
        std::vector<int> alpha(S), blurredAlpha(g.len);
        for (int64_t i = 0; i < S; ++i)
            alpha[i] = src[at(i) + 3];
        // Counts down so that alpha, byte 3, is finished before the colours, which are divided by
        // its blurred value.
        for (int channel = 3; channel >= 0; --channel) {
            std::vector<int> x(S);
            // The shift divides by 256, not 255, so an opaque 255 enters the filter as 254. If the
            // filter returns 254, DivideBack gives (64770 + 127) / 255, truncated to 254: an
            // opaque white area loses one step.
            for (int64_t i = 0; i < S; ++i)
                x[i] = channel == 3 ? alpha[i] : (src[at(i) + channel] * alpha[i] + 127) >> 8;
            std::vector<double> v(g.len);
            if (form == Form::Recursive) {
                // The border is filtered too and dropped afterwards, since the feedback has to
                // build up on it before the first real pixel.
                const std::vector<double> all = Recursive(x, k);
                for (int64_t p = 0; p < g.len; ++p)
                    v[p] = all[b + p];
            } else {
                // No bounds checks are needed: the border holds b samples on either side of the
                // line.
                for (int64_t p = 0; p < g.len; ++p) {
                    double sum = w[0] * x[b + p];
                    // The two samples are added as integers, exactly, and multiplied once.
                    // AlphaPass adds two separate products instead, which may round differently,
                    // so the two loops are not interchangeable.
                    for (int64_t j = 1; j <= b; ++j)
                        sum += w[j] * static_cast<double>(x[b + p - j] + x[b + p + j]);
                    v[p] = sum;
                }
            }
            for (int64_t p = 0; p < g.len; ++p) {
                uint8_t& out = dst[line * g.lineStep + p * g.step + channel];
                // Colours are divided by the rounded alpha byte that is stored, not by the
                // unrounded sum. Where that byte is 0 the colour becomes 0, which also avoids the
                // division by zero.
                if (channel == 3)
                    out = static_cast<uint8_t>(blurredAlpha[p] = RoundAlpha(v[p]));
                else
                    out = static_cast<uint8_t>(
                        blurredAlpha[p] == 0 ? 0 : DivideBack(v[p], blurredAlpha[p]));
            }
        }
    }
}

// Writes only byte 3 of each pixel, so the colour bytes of dst stay as they were. Each line is
// computed into v before it is stored, which lets src and dst be the same buffer.
void AlphaPass(uint8_t* dst, const uint8_t* src, const Geometry& g, double sigma, Form form) {
    const int64_t r = ConvRadius(sigma, g.len);
    const std::vector<double> w = Weights(sigma, r);
    const Coefficients k = Deriche(sigma);
    for (int64_t line = 0; line < g.count; ++line) {
        auto alphaAt = [&](int64_t p) { return src[line * g.lineStep + p * g.step + 3]; };
        std::vector<double> v(g.len);
        if (form == Form::Recursive) {
            // The recursive form extends the line by a single pixel at each end, whatever sigma
            // is. For five pixels the input is p1, p0, p1, p2, p3, p4, p4; the line needs at least
            // two pixels.
            std::vector<int> x(g.len + 2);
            for (int64_t i = 0; i < g.len + 2; ++i)
                x[i] = alphaAt(Mirror(i - 1, g.len));
            const std::vector<double> all = Recursive(x, k);
            for (int64_t p = 0; p < g.len; ++p)
                v[p] = all[p + 1];
        } else {
            // The weights of skipped samples are not made up for, so alpha fades towards the ends.
            // In a long opaque line with sigma 1 and radius 3, the end pixel gets 0.6995 * 255,
            // stored as 178.
            for (int64_t p = 0; p < g.len; ++p) {
                double sum = w[0] * alphaAt(p);
                // The radius may equal the line length. The last j then reaches no sample, yet its
                // weight has still lowered the others through the normalisation.
                for (int64_t j = 1; j <= r; ++j) {
                    if (p - j >= 0)
                        sum += w[j] * alphaAt(p - j);
                    if (p + j <= g.len - 1)
                        sum += w[j] * alphaAt(p + j);
                }
                v[p] = sum;
            }
        }
        for (int64_t p = 0; p < g.len; ++p)
            dst[line * g.lineStep + p * g.step + 3] = static_cast<uint8_t>(RoundAlpha(v[p]));
    }
}

// ---- the cases ----

struct PassUnderTest {
    const char* name;
    bool columns, alpha;
    Form form;
};

// Two directions, two channel sets and two forms: each of the eight combinations appears once.
const PassUnderTest s_Passes[] = {
    {"BlurX", false, false, Form::Recursive},
    {"BlurY", true, false, Form::Recursive},
    {"BlurXAlpha", false, true, Form::Recursive},
    {"BlurYAlpha", true, true, Form::Recursive},
    {"BlurXConv", false, false, Form::Convolution},
    {"BlurYConv", true, false, Form::Convolution},
    {"BlurXAlphaConv", false, true, Form::Convolution},
    {"BlurYAlphaConv", true, true, Form::Convolution},
};

int RunFast(const PassUnderTest& pass, uint8_t* dst, uint8_t* src, int height, int width,
            double sigma) {
    // Room for the eight 256-entry tables that the recursive alpha passes take from their caller;
    // the other passes ignore it.
    std::vector<double> tables(8 * 256);
    double* t = tables.data();
    if (pass.form == Form::Recursive) {
        if (pass.alpha)
            return (pass.columns ? GaussianBlur::BlurYAlpha : GaussianBlur::BlurXAlpha)(
                dst, src, height, width, sigma, t, t + 256, t + 512, t + 768, t + 1024, t + 1280,
                t + 1536, t + 1792);
        return (pass.columns ? GaussianBlur::BlurY : GaussianBlur::BlurX)(dst, src, height, width,
                                                                          sigma);
    }
    if (pass.alpha)
        return (pass.columns ? GaussianBlur::BlurYAlphaConv
                             : GaussianBlur::BlurXAlphaConv)(dst, src, height, width, sigma);
    return (pass.columns ? GaussianBlur::BlurYConv : GaussianBlur::BlurXConv)(dst, src, height,
                                                                              width, sigma);
}

void RunPlain(const PassUnderTest& pass, uint8_t* dst, const uint8_t* src, int height, int width,
              double sigma) {
    const Geometry g = pass.columns ? Columns(height, width) : Rows(height, width);
    if (pass.alpha)
        AlphaPass(dst, src, g, sigma, pass.form);
    else
        ColourPass(dst, src, g, sigma, pass.form);
}

// A transparent field with a few opaque or translucent blobs, some lines left fully transparent:
// the surroundings every shape effect blurs, where the filters skip their zero inputs.
Image SparseImage(std::mt19937& rng, int width, int height) {
    // White with alpha 0: its colour bytes are not zero, but multiplying by alpha turns them into
    // zero input, (0 + 127) >> 8 = 0.
    Image image(static_cast<size_t>(width) * height, 0x00FFFFFFu);
    const int blobs = 1 + static_cast<int>(rng() % 3);
    for (int b = 0; b < blobs; ++b) {
        const int x0 = static_cast<int>(rng() % width), y0 = static_cast<int>(rng() % height);
        const int w = 1 + static_cast<int>(rng() % 5), h = 1 + static_cast<int>(rng() % 5);
        for (int y = y0; y < std::min(height, y0 + h); ++y)
            for (int x = x0; x < std::min(width, x0 + w); ++x)
                image[static_cast<size_t>(y) * width + x] =
                    ((rng() % 2 ? 0xFFu : (rng() & 0xFFu)) << 24) | (rng() & 0xFFFFFFu);
    }
    return image;
}

struct Shape {
    int width, height;
};

// Short lines (border clamped to len - 1), partial blocks (counts not a multiple of 16), and
// lines longer than any border.
const Shape s_Shapes[] = {{2, 2},  {3, 5},  {5, 3},   {7, 17},  {17, 7},
                          {33, 9}, {9, 33}, {130, 3}, {3, 130}, {61, 23}};

// Sigmas far below those the dispatchers choose a recursive pass for: the recursive passes can be
// called with them directly, and their filters grow large enough to take the clamped output path.
const std::vector<double> s_SmallRecursiveSigmas = {0.05, 0.4};

TEST(GaussianBlurReferenceTest, EveryPassMatchesThePlainFormInPlaceAndIntoAnotherBuffer) {
    // Starts just above 1.5, the sigma up to which the dispatchers are expected to convolve; the
    // convolution list below includes 1.5 itself.
    std::vector<double> recursiveSigmas = {1.5000001, 2.3, 3.0, 7.7, 10.0, 40.0};
    recursiveSigmas.insert(recursiveSigmas.end(), s_SmallRecursiveSigmas.begin(),
                           s_SmallRecursiveSigmas.end());
    const std::vector<double> convolutionSigmas = {0.01, 0.2, 0.5, 1.0, 1.2, 1.5, 2.5, 6.0};
    // The fixed seed makes a failing case come back on the next run. Adding or removing a draw
    // changes the images of the cases after it.
    std::mt19937 rng(12345);
    for (const PassUnderTest& pass : s_Passes) {
        const bool recursive = pass.form == Form::Recursive;
        for (const Shape& shape : s_Shapes) {
            const int len = pass.columns ? shape.height : shape.width;
            const auto& sigmas = recursive ? recursiveSigmas : convolutionSigmas;
            for (double sigma : sigmas) {
                if (len < 2)
                    continue;
                const bool sparse = rng() % 2 == 0;
                const Image src = sparse
                                      ? SparseImage(rng, shape.width, shape.height)
                                      : RandomImageWithEdgeAlphas(shape.width, shape.height, rng());
                const std::string label = std::string(pass.name) + " " +
                                          std::to_string(shape.width) + "x" +
                                          std::to_string(shape.height) + " sigma " +
                                          std::to_string(sigma) + (sparse ? " sparse" : "");
                // The separate dst starts with other pixels: the alpha passes must keep its
                // colour bytes.
                const Image before = RandomImageWithEdgeAlphas(shape.width, shape.height, rng());
                Image expected = before, input = src;
                RunPlain(pass, Bytes(expected), Bytes(input), shape.height, shape.width, sigma);

                Image separate = before;
                ASSERT_EQ(0, RunFast(pass, Bytes(separate), Bytes(input), shape.height, shape.width,
                                     sigma));
                ASSERT_TRUE(QuorTest::SamePixels(expected, separate, shape.width, label));
                ASSERT_EQ(src, input) << label << ": src changed";

                // The in-place result needs its own expected image: the alpha passes keep the
                // colours of dst, which here are those of src rather than those of before.
                Image inPlace = src, expectedInPlace = src;
                RunPlain(pass, Bytes(expectedInPlace), Bytes(expectedInPlace), shape.height,
                         shape.width, sigma);
                ASSERT_EQ(0, RunFast(pass, Bytes(inPlace), Bytes(inPlace), shape.height,
                                     shape.width, sigma));
                ASSERT_TRUE(QuorTest::SamePixels(expectedInPlace, inPlace, shape.width,
                                                 label + " in place"));
            }
        }
    }
}

// The dispatchers over random radii, against the plain passes chosen by the same rule.
TEST(GaussianBlurReferenceTest, DispatchersMatchThePlainPassesTheyChoose) {
    std::mt19937 rng(777);
    // Reaches below zero so that some passes are skipped: sigma is about 0.532 times the radius,
    // and a pass needs at least 0.01.
    std::uniform_real_distribution<float> radius(-1.0f, 30.0f);
    for (int round = 0; round < 40; ++round) {
        const Shape shape{1 + static_cast<int>(rng() % 40), 1 + static_cast<int>(rng() % 40)};
        const float rx = radius(rng), ry = radius(rng);
        const bool alphaOnly = round % 2 == 1;
        const Image src = RandomImageWithEdgeAlphas(shape.width, shape.height, rng());
        const Image before = RandomImageWithEdgeAlphas(shape.width, shape.height, rng());

        // Starts from the old contents of dst, so when neither pass runs the dispatcher must
        // return 0 and leave dst alone.
        Image expected = before;
        const uint8_t* from = reinterpret_cast<const uint8_t*>(src.data());
        const double sx = rx * 4.0 / 7.519884823893001, sy = ry * 4.0 / 7.519884823893001;
        auto pass = [&](bool columns, double sigma) {
            return PassUnderTest{"", columns, alphaOnly,
                                 sigma > 1.5 ? Form::Recursive : Form::Convolution};
        };
        if (shape.width > 1 && sx >= 0.01) {
            RunPlain(pass(false, sx), Bytes(expected), from, shape.height, shape.width, sx);
            // The column pass then reads what the row pass wrote; if the row pass was skipped, it
            // reads src.
            from = Bytes(expected);
        }
        if (shape.height > 1 && sy >= 0.01) {
            Image copy(from == Bytes(expected) ? expected : src);
            RunPlain(pass(true, sy), Bytes(expected), Bytes(copy), shape.height, shape.width, sy);
        }

        const std::string label = std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                                  " radii " + std::to_string(rx) + ", " + std::to_string(ry) +
                                  (alphaOnly ? " alpha" : " colour");
        Image separate = before, input = src;
        const auto blur = alphaOnly ? GaussianBlur::BlurAlpha : GaussianBlur::Blur;
        ASSERT_EQ(0, blur(separate.data(), input.data(), shape.width, shape.height, rx, ry));
        ASSERT_TRUE(QuorTest::SamePixels(expected, separate, shape.width, label));

        // Restricted to colour because expected carries the colour bytes of before, which an alpha
        // blur in place would not produce.
        if (!alphaOnly) {
            Image inPlace = src;
            ASSERT_EQ(0, Quor::ImageEffect::Effector::Blur(inPlace.data(), inPlace.data(),
                                                           shape.width, shape.height, rx, ry));
            // A colour pass overwrites all four bytes, so the result does not depend on what dst
            // held. Only when both passes are skipped does the in-place image have to equal src
            // instead.
            Image expectedInPlace = expected;
            if (!(shape.width > 1 && sx >= 0.01) && !(shape.height > 1 && sy >= 0.01))
                expectedInPlace = src;
            ASSERT_TRUE(
                QuorTest::SamePixels(expectedInPlace, inPlace, shape.width, label + " in place"));
        }
    }
}

} // namespace

namespace {

// A fingerprint of the dispatchers' output over a fixed set of images and radii. The value was
// recorded on x86-64; the ARM64 build must reproduce it bit for bit (it depends on libm's exp,
// sin and cos being correctly rounded on both, which they are for these arguments).
TEST(GaussianBlurReferenceTest, SamePixelsOnEveryPlatform) {
    std::mt19937 rng(2024);
    uint64_t hash = 1469598103934665603ull;
    // The third and fourth radii are neighbouring floats on either side of sigma 1.5, so one takes
    // the convolution and the other the recursive pass.
    const float radii[] = {0.5f, 1.0f, 2.8199568f, 2.8199571f, 4.0f, 11.0f, 25.0f, 60.0f};
    for (float rx : radii)
        for (int alphaOnly = 0; alphaOnly < 2; ++alphaOnly) {
            const int width = 37, height = 29;
            Image image = RandomImageWithEdgeAlphas(width, height, rng());
            // Drawn separately from rx, so rows and columns of one image can go through different
            // forms.
            const float ry = radii[(rng() % 8)];
            (alphaOnly ? GaussianBlur::BlurAlpha : GaussianBlur::Blur)(image.data(), image.data(),
                                                                       width, height, rx, ry);
            // Multiplying after each pixel makes the hash depend on order as well as values; the
            // unsigned product wraps modulo 2^64 by definition. A deliberate change to the output,
            // the radii or the order of the rng draws needs a newly recorded value.
            for (uint32_t px : image)
                hash = (hash ^ px) * 1099511628211ull;
        }
    EXPECT_EQ(0xfc86dd13bf38f4d1ull, hash);
}

} // namespace
