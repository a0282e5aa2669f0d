// Golden digests: every kernel and shape effect runs over a fixed set of generated inputs and the
// 64-bit FNV-1a digest of each output (its size, its offset where it has one, and every pixel
// word) is compared with the table in digests.txt. Any change to one output bit of any case shows
// up here as a named case with its recorded and its new digest.
//
// The inputs are built with integer arithmetic only (no libm), so they are the same everywhere:
// odd and even sizes from 1 x 1 to a few hundred pixels; opaque, transparent, hard-edged and
// anti-aliased shapes and noise. The parameters straddle the switches inside the kernels: blur
// radii on both sides of the convolution/recursive switch (sigma 1.5, radius 2.82), pixel scales
// on both sides of the reduced-grid threshold (a factor above 1), shrinking and enlarging
// resamples, negative scales and skews.
//
// The random filters draw from the C library's rand(): their digests hold for glibc's generator
// (the same on x86-64 and ARM64). The test recognises that generator by its first draws after a
// known seed and skips those cases on any other. The median input has a distinct luma for every
// pixel of every window, so the order that qsort gives to equal keys cannot matter.
//
// Run the binary with --record to rewrite the table from the current outputs (after a deliberate
// change of output, explained where it is committed); without it a case missing from the table
// fails.

#include "color/Color.h"
#include "imageeffect/ConvolutionMatrix.h"
#include "imageeffect/Effector.h"
#include "imageeffect/ExtendedBinomialBlur.h"
#include "imageeffect/GaussianBlur.h"
#include "imageeffect/PixelUtil.h"
#include "jni/ImageEffects.h"
#include "shape/ImageEffect.h"
#include "shape/ImageEffectUtil.h"
#include "util/Degree.h"
#include "util/Matrix3.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Quor::ImageEffect::Effector;
using Quor::Shape::Render::Color;
using Quor::Shape::Render::EffectOffset;
using Quor::Shape::Render::ImageEffect;
using Quor::Shape::Render::ImageEffectUtil;
using Quor::Shape::Render::RectAlignStyle;
using Quor::Type::RectImpl;
using Quor::Util::Degree;
using Words = std::vector<unsigned int>;
using Scale = std::pair<float, float>;

// ---- Digest ----

class Digest {
public:
    // Folds the bytes into the running hash and returns the object, so that calls can be chained.
    // The result depends on the order of the calls, and a size of 0 leaves the hash as it was.
    Digest& Bytes(const void* data, std::size_t size) {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            // The exclusive or comes before the multiplication, which is what makes this FNV-1a.
            // Swapping the two lines would change every recorded digest. The product wraps modulo
            // 2^64.
            hash ^= bytes[i];
            hash *= 1099511628211ull; // the 64-bit FNV prime
        }
        return *this;
    }
    // Words are hashed byte by byte, least significant first, whatever the host's byte order.
    Digest& Word(uint32_t word) {
        // For example, 0x11223344 goes in as 44, 33, 22, 11.
        const unsigned char bytes[4] = {
            static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
            static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
        return Bytes(bytes, 4);
    }
    // Hashes eight bytes, the low half first. The argument is widened with its sign, so -1 goes in
    // as eight bytes of 0xFF whether the caller held an int or a long long. The cast to unsigned
    // makes the shift a logical one.
    Digest& Int(long long value) {
        Word(static_cast<uint32_t>(value));
        return Word(static_cast<uint32_t>(static_cast<unsigned long long>(value) >> 32));
    }
    // Hashes the bit pattern, not the value. A change in the last bit of a result is therefore
    // seen, and 0.0 and -0.0 count as different.
    Digest& Float(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return Word(bits);
    }
    Digest& Words(const unsigned int* words, std::size_t count) {
        // The count goes in ahead of the pixels, so an image that came back empty or resized
        // differs from one with the expected number of words.
        Int(static_cast<long long>(count));
        for (std::size_t i = 0; i < count; ++i)
            Word(words[i]);
        return *this;
    }
    // The parameter type needs the leading colons because inside this class the plain name Words
    // means the method above, not the vector alias.
    Digest& Image(const ::Words& words) { return Words(words.data(), words.size()); }
    // The flag is hashed along with the four numbers, so a rectangle that only changes from valid
    // to invalid still gets a new digest.
    Digest& Rect(const RectImpl<float>& r) {
        Int(r.valid ? 1 : 0);
        return Float(r.x).Float(r.y).Float(r.width).Float(r.height);
    }
    uint64_t Value() const { return hash; }

private:
    uint64_t hash = 14695981039346656037ull; // the 64-bit FNV offset basis
};

// Width and height go in before the words, so the same six words laid out as 2 x 3 and as 3 x 2
// give different digests.
uint64_t ImageDigest(const Words& image, int width, int height) {
    return Digest().Int(width).Int(height).Image(image).Value();
}

// An effect may resize the image it is given, and its new width is not known here. Only the
// returned offset, the word count and the words themselves are hashed.
uint64_t EffectDigest(const Words& image, EffectOffset offset) {
    return Digest().Int(offset.x).Int(offset.y).Image(image).Value();
}

// ---- The table ----

class GoldenTable {
public:
    // The table is a function-local static, created on the first call. The main function and every
    // test share this one object, so the recording flag and the loaded digests must be set before
    // the tests run.
    static GoldenTable& Instance() {
        static GoldenTable table;
        return table;
    }

    bool recording = false;
    std::string path = QUOR_GOLDEN_TABLE;

    // Returns false only when the file cannot be opened. Blank lines, lines starting with # and
    // lines with fewer than two fields are passed over without a message.
    bool Load() {
        std::ifstream in(path);
        if (!in)
            return false;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            // The fields are split at white space, so a case name must not contain any. A name
            // with a blank in it would be saved but read back cut short.
            std::istringstream fields(line);
            std::string name, hex;
            // When a name stands in the file twice, the later line wins.
            if (fields >> name >> hex)
                expected[name] = std::strtoull(hex.c_str(), nullptr, 16);
        }
        return true;
    }

    // Writes the whole map, not just the cases of this run. Entries that were loaded and not
    // touched go back unchanged, so recording with a test filter updates only the filtered cases,
    // and the entry of a renamed or removed case stays until its line is deleted by hand.
    bool Save() const {
        std::ofstream out(path, std::ios::trunc);
        out << "# Golden digests of GoldenDigestTest: case name, 64-bit FNV-1a digest of the "
               "output.\n"
               "# Rewritten by running the test binary with --record; every change is "
               "explained where it is committed.\n";
        // The map is ordered by name, so the rows do not depend on the order in which the tests
        // ran, and re-recording changes only the lines whose digests changed.
        for (const auto& entry : expected) {
            // Sixteen hexadecimal digits and the terminating zero.
            char hex[17];
            std::snprintf(hex, sizeof hex, "%016llx",
                          static_cast<unsigned long long>(entry.second));
            out << entry.first << ' ' << hex << '\n';
        }
        return static_cast<bool>(out);
    }

    // In recording mode this stores the digest. Otherwise it compares the digest with the loaded
    // one and reports a difference as a non-fatal failure, so that one run lists every case that
    // changed.
    void Check(const std::string& name, uint64_t digest) {
        // Names must be unique across all tests of a run, since one digest is kept per name and a
        // second case would overwrite or be compared with the first. The assertion returns from
        // this method only, so the calling test goes on with its next case.
        ASSERT_TRUE(seen.insert(name).second) << "case name used twice: " << name;
        if (recording) {
            expected[name] = digest;
            return;
        }
        const auto found = expected.find(name);
        // A new case fails until it has been recorded. The message carries the digest it produced.
        if (found == expected.end()) {
            ADD_FAILURE() << name << ": no recorded digest (got " << Hex(digest) << ")";
            return;
        }
        if (found->second != digest)
            ADD_FAILURE() << name << ": recorded " << Hex(found->second) << ", got " << Hex(digest);
    }

private:
    static std::string Hex(uint64_t value) {
        // Two characters for 0x, sixteen digits and the terminating zero.
        char text[19];
        std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
        return text;
    }

    // Holds the loaded digests and, when recording, the new ones that replace them. This is the
    // map that Save writes out.
    std::map<std::string, uint64_t> expected;
    // The names checked so far in this process. It is never cleared, so it covers all tests
    // together.
    std::set<std::string> seen;
};

void Check(const std::string& name, uint64_t digest) {
    GoldenTable::Instance().Check(name, digest);
}

// ---- Inputs ----

enum class Fill {
    Opaque,      // every pixel opaque, colours varying
    Transparent, // every alpha 0, colours varying
    Hard,        // an opaque ellipse on transparent white
    AntiAliased, // the ellipse with 4 x 4 supersampled coverage as alpha
    Noise,       // every byte pseudo-random
};

// These words become part of the case names. Changing one leaves every case of that fill without a
// recorded digest.
const char* FillName(Fill fill) {
    switch (fill) {
    case Fill::Opaque:
        return "opaque";
    case Fill::Transparent:
        return "clear";
    case Fill::Hard:
        return "hard";
    case Fill::AntiAliased:
        return "aa";
    case Fill::Noise:
        return "noise";
    }
    return "?";
}

// The state must not be 0: shifts and exclusive ors of 0 give 0 again, and every later word would
// be 0 too.
uint32_t NextRandom(uint32_t& state) {
    // xorshift32: a fixed generator of our own, independent of the C library.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Coverage, in sixteenths, of pixel (x, y) by the ellipse centred in a w x h image with radii of
// 3/8 of the sides, from 4 x 4 samples; all arithmetic in eighths of a pixel.
int EllipseCoverage(int x, int y, int w, int h) {
    // In eighths of a pixel the centre w/2 is 4w and the radius 3w/8 is 3w, so no fractions arise.
    // The products need 64 bits: for a 301 x 200 image the right-hand side below is 903 * 903 *
    // 600 * 600, about 2.9e11.
    const long long cx = 4LL * w, cy = 4LL * h, a = 3LL * w, b = 3LL * h;
    int count = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            // The samples lie 1, 3, 5 and 7 eighths into the pixel. For a 1 x 1 image the centre
            // is 4 and both radii are 3, so dx and dy take the values -3, -1, 1 and 3.
            const long long dx = 8LL * x + 2 * i + 1 - cx, dy = 8LL * y + 2 * j + 1 - cy;
            // The ellipse equation multiplied through by both squared radii, which avoids a
            // division. In the 1 x 1 case it comes down to dx * dx + dy * dy <= 9, which holds for
            // the four inner samples only, so the coverage is 4.
            if (dx * dx * b * b + dy * dy * a * a <= a * a * b * b)
                ++count;
        }
    return count;
}

// Builds a w x h image in row order. Callers pass another seed when they need a second image that
// differs from the first, such as a mask or a top layer.
Words MakeImage(int w, int h, Fill fill, uint32_t seed = 1) {
    Words image(static_cast<std::size_t>(w) * h);
    // Seed 1 gives 0x9E3779B9 ^ 0x9E3779B1 = 8, and the first noise word is then 0x00210108. A new
    // seed must not make this expression 0, since the generator would be stuck there.
    uint32_t state = 0x9E3779B9u ^ (seed * 2654435761u);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each channel wraps to eight bits. Pixel (1, 0) with seed 1 has red 37 + 5 = 42,
            // green 5 + 3 = 8 and blue 7 + 1 = 8, so the opaque fill stores 0xFF2A0808.
            const uint32_t r = (x * 37 + y * 11 + seed * 5) & 255;
            const uint32_t g = (x * 5 + y * 29 + seed * 3) & 255;
            const uint32_t b = ((x ^ y) * 7 + seed) & 255;
            const uint32_t colour = r << 16 | g << 8 | b;
            uint32_t word = 0;
            switch (fill) {
            case Fill::Opaque:
                word = 0xFF000000u | colour;
                break;
            case Fill::Transparent:
                word = colour;
                break;
            case Fill::Hard:
                // A pixel counts as inside when at least half of its sixteen samples do. The 1 x 1
                // image, with a coverage of 4, therefore comes out as transparent white.
                word = EllipseCoverage(x, y, w, h) >= 8 ? 0xFF000000u | colour : 0x00FFFFFFu;
                break;
            case Fill::AntiAliased: {
                // Full coverage gives 255, half gives 2040 / 16 = 127 after truncation, and a
                // coverage of 4 gives 63.
                const uint32_t alpha =
                    static_cast<uint32_t>(EllipseCoverage(x, y, w, h)) * 255 / 16;
                // The colour is not multiplied by the alpha and stays in place even where the
                // alpha is 0, so a kernel that lets the colour of transparent pixels through shows
                // it in the digest.
                word = alpha << 24 | colour;
                break;
            }
            case Fill::Noise:
                // The state runs on from pixel to pixel, so the row-by-row order of the loops is
                // part of the image.
                word = NextRandom(state);
                break;
            }
            image[static_cast<std::size_t>(y) * w + x] = word;
        }
    return image;
}

struct Shape {
    int w;
    int h;
    Fill fill;
    // Gives names such as noise-17x9. Two shapes of equal size and fill would share a name, so a
    // list that is looped over must not hold the same shape twice.
    std::string Name() const {
        return std::string(FillName(fill)) + "-" + std::to_string(w) + "x" + std::to_string(h);
    }
    Words Make(uint32_t seed = 1) const { return MakeImage(w, h, fill, seed); }
};

// The %g format keeps six significant digits, so 0.3f prints as 0.3 without its float error. Two
// parameters that agree to six digits would print alike and trip the check for repeated names.
std::string Num(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string ScaleName(const Scale& s) {
    return "ps" + Num(s.first) + "x" + Num(s.second);
}

// Views the words as bytes for the kernels that take byte pointers. The vector keeps ownership,
// and the pointer is valid only until the vector is resized or destroyed.
unsigned char* Bytes(Words& image) {
    return reinterpret_cast<unsigned char*>(image.data());
}

// A small set for the per-pixel kernels and the neighbourhood filters.
const std::vector<Shape> s_SmallShapes = {
    {1, 1, Fill::Noise},    {2, 1, Fill::Noise},  {1, 2, Fill::AntiAliased},
    {3, 3, Fill::Noise},    {17, 9, Fill::Noise}, {64, 48, Fill::AntiAliased},
    {31, 32, Fill::Opaque},
};

// Blur radii: 2.8 and 2.85 give sigma 1.489 and 1.516, either side of the switch at 1.5.
const std::vector<float> s_BlurRadii = {0.005f, 0.5f, 2.8f, 2.85f, 6.0f, 20.0f, 60.0f};

// ---- Per-pixel kernels ----

TEST(GoldenDigest, PerPixelKernels) {
    for (const Shape& shape : s_SmallShapes) {
        const std::string base = shape.Name() + "/";
        const Words input = shape.Make();
        // Every kernel gets its own copy of the input, because they write in place. A case
        // therefore does not depend on the kernels that ran before it.
        auto run = [&](const std::string& name, auto kernel) {
            Words image = input;
            kernel(image);
            Check("pixel/" + base + name, ImageDigest(image, shape.w, shape.h));
        };
        for (float amount : {0.0f, 0.3f, 0.5f, 1.0f})
            run("alphamodfix" + Num(amount),
                [&](Words& p) { Effector::AlphaModFix(p.data(), shape.w, shape.h, amount); });
        run("alphafloor", [&](Words& p) { Effector::AlphaFloor(p.data(), shape.w, shape.h); });
        run("alphaceil", [&](Words& p) { Effector::AlphaCeil(p.data(), shape.w, shape.h); });
        // The colour to replace is read from the middle of the image itself, so at least one pixel
        // is an exact match. A fixed colour might occur in none of the shapes.
        const unsigned int from = input[input.size() / 2];
        for (bool useAlpha : {false, true})
            run(std::string("colorchange") + (useAlpha ? "-alpha" : ""), [&](Words& p) {
                Effector::ColorChange(p.data(), shape.w, shape.h, from, 0x80123456u, useAlpha);
            });
        for (float threshold : {0.0f, 0.25f, 0.5f, 1.0f})
            run("bilevel" + Num(threshold),
                [&](Words& p) { Effector::BiLevel(p.data(), shape.w, shape.h, threshold); });
        for (bool light : {false, true})
            run(light ? "grayscale-light" : "grayscale",
                [&](Words& p) { Effector::Grayscale(p.data(), shape.w, shape.h, light); });
        run("duotone", [&](Words& p) {
            Effector::Duotone(p.data(), shape.w, shape.h, 0x00203040u, 0xFFF0E0D0u);
        });
        // The first pair is 0 for both amounts, the last two put both at 1 and at -1, and the
        // pairs between have mixed signs.
        for (auto bc : std::vector<std::pair<float, float>>{
                 {0.0f, 0.0f}, {0.3f, -0.2f}, {-0.5f, 0.7f}, {1.0f, 1.0f}, {-1.0f, -1.0f}})
            run("luminance" + Num(bc.first) + "," + Num(bc.second), [&](Words& p) {
                Effector::Luminance(p.data(), shape.w, shape.h, bc.first, bc.second);
            });
        for (bool invertAlpha : {false, true})
            run(invertAlpha ? "invert-alpha" : "invert", [&](Words& p) {
                Effector::Invert(p.data(), static_cast<unsigned>(shape.w),
                                 static_cast<unsigned>(shape.h), invertAlpha);
            });
    }
}

TEST(GoldenDigest, GammaCurves) {
    // One digest covers a whole curve, so a failure tells which function changed but not at which
    // input.
    Digest gamma, inverse, user;
    for (int i = 0; i <= 1024; ++i) {
        // Dividing by 1024 is exact in float for all 1025 inputs, from 0 to 1 with both ends, so
        // the curves are fed identical values everywhere.
        const float input = static_cast<float>(i) / 1024.0f;
        gamma.Float(Effector::GammaShift(input));
        inverse.Float(Effector::InverseGammaShift(input));
        user.Float(Effector::UserGammaShift(input, 1.8f));
    }
    Check("gamma/shift", gamma.Value());
    Check("gamma/inverse", inverse.Value());
    Check("gamma/user1.8", user.Value());
}

// ---- Alpha masks and compositing ----

TEST(GoldenDigest, AlphaMasksAndCompositing) {
    const Shape dstShape{40, 30, Fill::Noise};
    const Shape srcShapes[] = {
        {17, 9, Fill::AntiAliased}, {40, 30, Fill::Hard}, {1, 1, Fill::Noise}};
    // The pairs run from full overlap to none: with a shift of 100 columns, images at most 40 wide
    // cannot meet, whichever way the shift is applied. The others include negative shifts and one
    // close to the far corner.
    const std::pair<int, int> offsets[] = {{0, 0}, {5, 7}, {-6, -3}, {30, 25}, {-100, 4}};
    for (const Shape& src : srcShapes)
        for (const auto& o : offsets) {
            const std::string name =
                src.Name() + "@" + std::to_string(o.first) + "," + std::to_string(o.second);
            // Seed 7 sets the source apart from the destination, which uses seed 1. It is built
            // once per offset and handed to all four kernels, so the cases rely on the kernels not
            // writing to it.
            Words srcImage = src.Make(7);
            // The destination is rebuilt for every kernel, so each one starts from the same
            // pixels.
            auto run = [&](const std::string& kernel, auto call) {
                Words dst = dstShape.Make();
                call(dst);
                Check("mask/" + kernel + "/" + name, ImageDigest(dst, dstShape.w, dstShape.h));
            };
            run("copyalpha", [&](Words& d) {
                Effector::CopyAlpha(d.data(), dstShape.w, dstShape.h, srcImage.data(), src.w, src.h,
                                    o.first, o.second);
            });
            run("copyalphaimage", [&](Words& d) {
                Effector::CopyAlphaImage(d.data(), dstShape.w, dstShape.h, srcImage.data(), src.w,
                                         src.h, o.first, o.second, 0xC0336699u);
            });
            run("copyinversealphaimage", [&](Words& d) {
                Effector::CopyInverseAlphaImage(d.data(), dstShape.w, dstShape.h, srcImage.data(),
                                                src.w, src.h, o.first, o.second, 0xFF996633u);
            });
            run("maskalphaimage", [&](Words& d) {
                Effector::MaskAlphaImage(d.data(), dstShape.w, dstShape.h, srcImage.data(), src.w,
                                         src.h, o.first, o.second);
            });
        }

    struct Ramp {
        int x0, y0, x1, y1, a0, a1;
    };
    // The fifth ramp has end points outside the 40 x 30 image and alphas outside 0 to 255. The
    // sixth starts and ends on the same point, so its length is 0 and a projection onto it would
    // divide by zero unless that is handled.
    const Ramp ramps[] = {{0, 0, 39, 0, 255, 0},       {0, 0, 0, 29, 0, 255},
                          {5, 5, 30, 20, 200, 40},     {39, 29, 0, 0, 255, 10},
                          {-20, 10, 60, 15, 300, -40}, {10, 10, 10, 10, 0, 255}};
    for (const Shape& shape : {Shape{40, 30, Fill::AntiAliased}, Shape{40, 30, Fill::Noise}})
        for (const Ramp& r : ramps) {
            Words image = shape.Make();
            Effector::AddGradientAlpha(image.data(), shape.w, shape.h, r.x0, r.y0, r.x1, r.y1, r.a0,
                                       r.a1);
            Check("mask/gradient/" + shape.Name() + "/" + std::to_string(r.x0) + "," +
                      std::to_string(r.y0) + "-" + std::to_string(r.x1) + "," +
                      std::to_string(r.y1) + ":" + std::to_string(r.a0) + "-" +
                      std::to_string(r.a1),
                  ImageDigest(image, shape.w, shape.h));
        }

    const Shape top{25, 20, Fill::AntiAliased};
    // Each row holds the destination region and then the source region. In the third row both
    // reach past their images: the source ends at 35, 32 in a 25 x 20 image. In the fourth only
    // the last 2 x 2 pixels of the 40 x 30 destination are covered.
    const RectImpl<int> regions[][2] = {
        {{true, 0, 0, 25, 20}, {true, 0, 0, 25, 20}},
        {{true, 10, 12, 25, 20}, {true, 0, 0, 25, 20}},
        {{true, 3, 4, 30, 30}, {true, 5, 2, 30, 30}},
        {{true, 38, 28, 10, 10}, {true, 0, 0, 10, 10}},
    };
    for (const auto& region : regions) {
        // The name carries the destination region in full but only the position of the source
        // region. Two rows that differ just in the source size would collide.
        const std::string name = std::to_string(region[0].x) + "," + std::to_string(region[0].y) +
                                 "," + std::to_string(region[0].width) + "x" +
                                 std::to_string(region[0].height) + "<" +
                                 std::to_string(region[1].x) + "," + std::to_string(region[1].y);
        Words src = top.Make(3);
        Words dst = dstShape.Make();
        Effector::BlendNormal(Bytes(dst), dstShape.w, dstShape.h, region[0], Bytes(src), top.w,
                              top.h, region[1]);
        Check("mask/blendnormal/" + name, ImageDigest(dst, dstShape.w, dstShape.h));
        // The first blend has written into dst, so it is rebuilt for the second.
        dst = dstShape.Make();
        Effector::BlendAlphaMask(Bytes(dst), dstShape.w, dstShape.h, region[0], Bytes(src), top.w,
                                 top.h, region[1]);
        Check("mask/blendalphamask/" + name, ImageDigest(dst, dstShape.w, dstShape.h));
    }
}

// ---- Gaussian blur ----

TEST(GoldenDigest, GaussianBlur) {
    const std::vector<Shape> shapes = {
        {1, 1, Fill::Noise},       {2, 1, Fill::Noise},           {1, 2, Fill::Noise},
        {3, 3, Fill::AntiAliased}, {17, 9, Fill::Noise},          {64, 48, Fill::AntiAliased},
        {127, 128, Fill::Hard},    {200, 150, Fill::AntiAliased}, {40, 30, Fill::Transparent},
        {40, 30, Fill::Opaque},
    };
    for (const Shape& shape : shapes) {
        const Words input = shape.Make();
        for (float rx : s_BlurRadii) {
            // The large radii only on the larger images, where they are cheap enough.
            const std::vector<float> rys = {rx, rx == 6.0f ? 0.0f : rx, 2.85f};
            for (std::size_t k = 0; k < rys.size(); ++k) {
                // Repeats of rx are passed over, as they would produce a case name that has
                // already been used. For rx = 2.85 only the first entry is left.
                if (k > 0 && rys[k] == rx)
                    continue;
                const float ry = rys[k];
                const std::string name = shape.Name() + "/r" + Num(rx) + "x" + Num(ry);
                Words image = input;
                // Source and destination are the same buffer, so this covers the in-place use. A
                // return value of 0 means that the blur was carried out.
                EXPECT_EQ(0, Effector::Blur(image.data(), image.data(), shape.w, shape.h, rx, ry));
                Check("blur/" + name, ImageDigest(image, shape.w, shape.h));
                image = input;
                EXPECT_EQ(
                    0, Effector::BlurAlpha(image.data(), image.data(), shape.w, shape.h, rx, ry));
                Check("bluralpha/" + name, ImageDigest(image, shape.w, shape.h));
            }
        }
        // A separate destination: only what the blur writes changes there.
        Words dst(input.size(), 0x5A5A5A5Au);
        Words src = input;
        Effector::BlurAlpha(dst.data(), src.data(), shape.w, shape.h, 6.0f, 6.0f);
        Check("bluralpha/" + shape.Name() + "/separate", ImageDigest(dst, shape.w, shape.h));
        // Filled afresh, so that words the second call leaves alone show the marker and not the
        // result of the first.
        dst.assign(input.size(), 0x5A5A5A5Au);
        Effector::Blur(dst.data(), src.data(), shape.w, shape.h, 2.0f, 9.0f);
        Check("blur/" + shape.Name() + "/separate", ImageDigest(dst, shape.w, shape.h));
    }
}

TEST(GoldenDigest, GaussianPasses) {
    using Quor::ImageEffect::GaussianBlur;
    const Shape shape{50, 37, Fill::AntiAliased};
    const Words input = shape.Make();
    // The passes below take the height before the width, unlike the Effector calls. Both are
    // unsigned, so swapping them still compiles, and 50 x 37 covers as many words as 37 x 50.
    const unsigned w = static_cast<unsigned>(shape.w), h = static_cast<unsigned>(shape.h);
    auto run = [&](const std::string& name, auto pass) {
        Words image = input;
        pass(Bytes(image));
        Check("gausspass/" + name, ImageDigest(image, shape.w, shape.h));
    };
    // These widths, up to the switch at 1.5, go to the convolution passes, and the loop after this
    // one takes wider ones to the recursive passes. Calling the passes directly pins each of them
    // apart from the dispatcher that picks between them.
    for (double sigma : {0.3, 1.0, 1.5}) {
        run("xconv" + Num(static_cast<float>(sigma)),
            [&](unsigned char* p) { GaussianBlur::BlurXConv(p, p, h, w, sigma); });
        run("yconv" + Num(static_cast<float>(sigma)),
            [&](unsigned char* p) { GaussianBlur::BlurYConv(p, p, h, w, sigma); });
        run("xalphaconv" + Num(static_cast<float>(sigma)),
            [&](unsigned char* p) { GaussianBlur::BlurXAlphaConv(p, p, h, w, sigma); });
        run("yalphaconv" + Num(static_cast<float>(sigma)),
            [&](unsigned char* p) { GaussianBlur::BlurYAlphaConv(p, p, h, w, sigma); });
    }
    for (double sigma : {1.6, 5.0, 30.0}) {
        run("x" + Num(static_cast<float>(sigma)),
            [&](unsigned char* p) { GaussianBlur::BlurX(p, p, h, w, sigma); });
        run("y" + Num(static_cast<float>(sigma)),
            [&](unsigned char* p) { GaussianBlur::BlurY(p, p, h, w, sigma); });
        // One block is cut into the eight tables the alpha passes take as arguments, spaced 256
        // doubles apart. The last starts at t + 1792 and ends at 2048, the size of the block. Both
        // passes of one sigma share it.
        std::vector<double> tables(8 * 256);
        double* t = tables.data();
        run("xalpha" + Num(static_cast<float>(sigma)), [&](unsigned char* p) {
            GaussianBlur::BlurXAlpha(p, p, h, w, sigma, t, t + 256, t + 512, t + 768, t + 1024,
                                     t + 1280, t + 1536, t + 1792);
        });
        run("yalpha" + Num(static_cast<float>(sigma)), [&](unsigned char* p) {
            GaussianBlur::BlurYAlpha(p, p, h, w, sigma, t, t + 256, t + 512, t + 768, t + 1024,
                                     t + 1280, t + 1536, t + 1792);
        });
    }
}

// ---- Tent blur ----

TEST(GoldenDigest, TentBlur) {
    using Quor::ImageEffect::ExtendedBinomialBlur;
    const std::vector<Shape> shapes = {{1, 1, Fill::Noise},
                                       {2, 3, Fill::Noise},
                                       {33, 17, Fill::AntiAliased},
                                       {120, 90, Fill::Hard},
                                       {20, 20, Fill::Noise}};
    for (const Shape& shape : shapes) {
        const Words input = shape.Make();
        for (float r : {0.0f, 1.0f, 3.0f, 10.0f, 40.0f}) {
            for (float ry : {r, 2.0f}) {
                // With 2 among the radii, both values of ry would be 2 and the case name would
                // come up twice.
                if (ry == 2.0f && r == 2.0f)
                    continue;
                const std::string name = shape.Name() + "/r" + Num(r) + "x" + Num(ry);
                Words image = input;
                // The status is not looked at. A refused call leaves the destination as it was, so
                // a refusal would be recorded as the digest of the unchanged input.
                ExtendedBinomialBlur::Blur(image.data(), image.data(), shape.w, shape.h, r, ry);
                Check("tent/" + name, ImageDigest(image, shape.w, shape.h));
                image = input;
                ExtendedBinomialBlur::BlurAlpha(image.data(), image.data(), shape.w, shape.h, r,
                                                ry);
                Check("tentalpha/" + name, ImageDigest(image, shape.w, shape.h));
            }
        }
        for (int half : {1, 2, 7}) {
            const std::string name = shape.Name() + "/h" + std::to_string(half);
            Words src = input;
            // Not reset between the passes below. Whatever a pass leaves unwritten still holds the
            // result of the one before, so the order of these calls is part of the recorded
            // digests.
            Words dst(input.size());
            ExtendedBinomialBlur::BlurX(dst.data(), src.data(), shape.w, shape.h, half);
            Check("tentpass/x/" + name, ImageDigest(dst, shape.w, shape.h));
            ExtendedBinomialBlur::BlurY(dst.data(), src.data(), shape.w, shape.h, half);
            Check("tentpass/y/" + name, ImageDigest(dst, shape.w, shape.h));
            for (int outside : {-1, 0, 200}) {
                ExtendedBinomialBlur::BlurXAlphaOnly(dst.data(), src.data(), shape.w, shape.h, half,
                                                     outside);
                Check("tentpass/xalpha/" + name + "/out" + std::to_string(outside),
                      ImageDigest(dst, shape.w, shape.h));
                ExtendedBinomialBlur::BlurYAlphaOnly(dst.data(), src.data(), shape.w, shape.h, half,
                                                     outside);
                Check("tentpass/yalpha/" + name + "/out" + std::to_string(outside),
                      ImageDigest(dst, shape.w, shape.h));
            }
        }
    }
}

// ---- Transforms ----

struct Affine {
    // Two scale factors, negative for a mirrored axis, and two skews in degrees, which the tests
    // wrap in Degree at the call.
    float sx, sy, skewX, skewY;
    std::string Name() const {
        return "s" + Num(sx) + "x" + Num(sy) + "k" + Num(skewX) + "," + Num(skewY);
    }
};

// The first row is the identity. The placement test numbers its cases while looping over this
// list, so a row added or moved here renumbers its cases and their digests have to be recorded
// again.
const std::vector<Affine> s_Affines = {
    {1, 1, 0, 0}, {0.8f, 1.2f, 0, 0},  {-1, 1, 0, 0},  {1, -1, 0, 0},         {-0.5f, -2, 0, 0},
    {2, 3, 0, 0}, {0.8f, 1.2f, 20, 0}, {1, 1, 0, -30}, {-1.5f, 0.7f, 15, 10},
};

TEST(GoldenDigest, Transforms) {
    for (const Affine& a : s_Affines) {
        // The rectangle lies off the origin and the centre (20, 10) is not its middle, so a
        // mistake in the handling of either shows in the result.
        const RectImpl<float> bounds =
            Effector::GetBounds({true, 3.0f, -2.0f, 41.0f, 27.0f}, a.sx, a.sy, Degree(a.skewX),
                                Degree(a.skewY), {20.0f, 10.0f});
        Check("bounds/" + a.Name(), Digest().Rect(bounds).Value());
    }
    const std::vector<Shape> shapes = {{1, 1, Fill::Noise},
                                       {9, 4, Fill::Noise},
                                       {64, 48, Fill::AntiAliased},
                                       {101, 60, Fill::Hard}};
    for (const Shape& shape : shapes) {
        const Words src = shape.Make();
        for (const Affine& a : s_Affines)
            for (bool prescaled : {false, true}) {
                // The bounds of the whole image about its own centre give the size of the
                // destination for the transform that follows.
                const RectImpl<float> b = Effector::GetBounds(
                    {true, 0, 0, static_cast<float>(shape.w), static_cast<float>(shape.h)}, a.sx,
                    a.sy, Degree(a.skewX), Degree(a.skewY), {shape.w / 2.0f, shape.h / 2.0f});
                // Adding 0.999 and truncating rounds up, but forgives a tiny excess from float
                // arithmetic: 51.2 becomes 52, while 64.0005 stays 64.
                const unsigned dw = static_cast<unsigned>(b.width + 0.999f);
                const unsigned dh = static_cast<unsigned>(b.height + 0.999f);
                // The filler differs from the background colour passed below, so a word that the
                // transform failed to write can be told from one it filled with background.
                Words dst(static_cast<std::size_t>(dw) * dh, 0xDEADBEEFu);
                Effector::Transform(dst.data(), dw, dh, src.data(), shape.w, shape.h, a.sx, a.sy,
                                    Degree(a.skewX), Degree(a.skewY), 0x00FFFFFFu, prescaled);
                Check("transform/" + shape.Name() + "/" + a.Name() + (prescaled ? "/pre" : ""),
                      ImageDigest(dst, static_cast<int>(dw), static_cast<int>(dh)));
            }
    }
    const Shape tileShape{7, 5, Fill::Noise};
    for (auto s : std::vector<std::pair<float, float>>{{1, 1}, {2, 3}, {0.5f, 0.8f}, {1.7f, 1}})
        for (auto size : std::vector<std::pair<unsigned, unsigned>>{{30, 20}, {1, 1}, {13, 41}}) {
            Words tile = tileShape.Make();
            // Passed in empty, and the call sizes it. The return value is not checked, but a
            // failed call leaves the vector empty, and the word count in the digest then gives it
            // away.
            Words pixels;
            Effector::Texturize(pixels, size.first, size.second, tile.data(), tileShape.w,
                                tileShape.h, s.first, s.second);
            Check("texturize/" + std::to_string(size.first) + "x" + std::to_string(size.second) +
                      "/" + Num(s.first) + "x" + Num(s.second),
                  ImageDigest(pixels, static_cast<int>(size.first), static_cast<int>(size.second)));
        }
}

// ---- Convolution and neighbourhood filters ----

TEST(GoldenDigest, ConvolutionFilters) {
    using Quor::ImageEffect::ConvolutionMatrix;
    // In the sharpen and emboss rows the nine weights add up to 1, in the mean row to 9, and each
    // time the tenth argument equals that sum. The skewed row breaks the pattern with a sum of 7
    // against -3, and has no symmetry that could hide a transposed or flipped matrix.
    const std::vector<std::pair<std::string, ConvolutionMatrix>> matrices = {
        {"identity", ConvolutionMatrix()},
        {"sharpen", ConvolutionMatrix(0, -1, 0, -1, 5, -1, 0, -1, 0, 1, 0)},
        {"mean", ConvolutionMatrix(1, 1, 1, 1, 1, 1, 1, 1, 1, 9, 0)},
        {"emboss", ConvolutionMatrix(-2, -1, 0, -1, 1, 1, 0, 1, 2, 1, 128)},
        {"skewed", ConvolutionMatrix(3, 0, -1, 7, -2, 0, 1, 4, -5, -3, 17)},
    };
    for (const Shape& shape : s_SmallShapes) {
        const Words input = shape.Make();
        const unsigned w = static_cast<unsigned>(shape.w), h = static_cast<unsigned>(shape.h);
        auto run = [&](const std::string& name, auto filter) {
            Words image = input;
            filter(image);
            Check("filter/" + shape.Name() + "/" + name, ImageDigest(image, shape.w, shape.h));
        };
        // The loop variable is a copy, so every case gets a matrix that no earlier call can have
        // altered.
        for (auto m : matrices)
            run("convolute-" + m.first,
                [&](Words& p) { Effector::Convolute(p.data(), w, h, m.second); });
        // The number of the enumerator goes into the case name, so reordering that enumeration
        // would match digests with the wrong operators.
        for (auto type : {Effector::Sobel, Effector::Prewitt, Effector::Kirsch})
            for (unsigned minLevel : {0u, 50u})
                run("edge" + std::to_string(static_cast<int>(type)) + "-" +
                        std::to_string(minLevel),
                    [&](Words& p) { Effector::EdgeDetect(p.data(), w, h, type, minLevel); });
        for (unsigned minDiff : {0u, 30u})
            run("difference" + std::to_string(minDiff),
                [&](Words& p) { Effector::Difference(p.data(), w, h, minDiff); });
        for (unsigned r : {0u, 1u, 3u}) {
            run("boxblur" + std::to_string(r),
                [&](Words& p) { Effector::BoxBlur(p.data(), p.data(), w, h, r); });
            run("boxblurh" + std::to_string(r),
                [&](Words& p) { Effector::BoxBlurHorizontal(p.data(), p.data(), w, h, r); });
            run("boxblurv" + std::to_string(r),
                [&](Words& p) { Effector::BoxBlurVertical(p.data(), p.data(), w, h, r); });
        }
        // The digest is taken with the width and height of the input, so it is the order of the
        // words that records the transposition.
        run("transpose", [&](Words& p) { Effector::Transpose(p.data(), w, h); });
    }
}

// ---- Displacement, rank, histogram and mean-shift filters ----

// Grey pixels whose values differ within every window of up to 15 x 15 (v = x + 16 y mod 256),
// with alpha and a colour tint that leaves the luma alone: a grey g has luma g.
Words TieFreeGreys(int w, int h) {
    Words image(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Two pixels of a window are at most 14 apart each way. Their values agree only if dx
            // + 16 * dy is a multiple of 256, which forces dx to be a multiple of 16, so 0, and
            // then dy as well. No two pixels of such a window share a grey.
            const unsigned v = static_cast<unsigned>(x + 16 * y) & 255u;
            const unsigned alpha = (x * 40 + y * 3) & 255u;
            image[static_cast<std::size_t>(y) * w + x] = alpha << 24 | v << 16 | v << 8 | v;
        }
    return image;
}

TEST(GoldenDigest, RankFilters) {
    for (const Shape& shape : s_SmallShapes) {
        const Words input = shape.Make();
        const unsigned w = static_cast<unsigned>(shape.w), h = static_cast<unsigned>(shape.h);
        auto run = [&](const std::string& name, auto filter) {
            Words image = input;
            filter(image);
            Check("rank/" + shape.Name() + "/" + name, ImageDigest(image, shape.w, shape.h));
        };
        // One displacement per pixel, from -3 to 3 across and -2 to 2 down. Pixel 0 gets (-3, -2),
        // which points outside the image, so the handling of the borders is covered too.
        std::vector<Quor::Type::PointImpl<int>> offsets(input.size());
        for (std::size_t i = 0; i < offsets.size(); ++i)
            offsets[i] = {static_cast<int>(i % 7) - 3, static_cast<int>(i % 5) - 2};
        run("offset", [&](Words& p) { Effector::OffsetFilter(p.data(), w, h, offsets); });
        for (unsigned block : {1u, 3u, 8u})
            for (bool grid : {false, true})
                run("pixelate" + std::to_string(block) + (grid ? "-grid" : ""),
                    [&](Words& p) { Effector::Pixelate(p.data(), w, h, block, grid); });
        for (unsigned levels : {0u, 4u, 254u})
            run("oilpaint3x5-" + std::to_string(levels),
                [&](Words& p) { Effector::OilPaint(p.data(), w, h, 3, 5, levels); });
        // Limits the mean shift to small images to keep the run short: 31 x 32 is 992 pixels and
        // takes part, 64 x 48 is 3072 and does not.
        if (shape.w * shape.h <= 1024)
            for (auto radii : std::vector<std::pair<unsigned, unsigned>>{{1, 10}, {3, 40}})
                run("meanshift" + std::to_string(radii.first) + "-" + std::to_string(radii.second),
                    [&](Words& p) {
                        Effector::MeanShift(p.data(), w, h, radii.first, radii.second);
                    });
    }
    for (auto size : std::vector<std::pair<int, int>>{{1, 1}, {5, 3}, {16, 15}, {40, 33}}) {
        const Words input = TieFreeGreys(size.first, size.second);
        // Odd and even windows, all within the 15 x 15 limit of the tie-free input. A window above
        // 15 could contain equal greys and make the result depend on how qsort orders them.
        for (unsigned window : {1u, 2u, 3u, 4u, 5u, 9u}) {
            Words image = input;
            Effector::Median(image.data(), size.first, size.second, window);
            Check("rank/median/" + std::to_string(size.first) + "x" + std::to_string(size.second) +
                      "/w" + std::to_string(window),
                  ImageDigest(image, size.first, size.second));
        }
    }
    const Shape shape{23, 19, Fill::Noise};
    const Words input = shape.Make();
    // Gathers the answers at 7 rows by 12 columns of sample points, 84 words, into a single case.
    Digest frequent;
    for (unsigned y = 0; y < 19; y += 3)
        for (unsigned x = 0; x < 23; x += 2)
            frequent.Word(Effector::MostFrequentColor(input.data(), 23, 19, x, y, 5, 3, 7));
    Check("rank/mostfrequent/" + shape.Name(), frequent.Value());
}

// ---- Noise, dots, levels and tint filters ----

// glibc's rand() after srand(1) begins 1804289383, 846930886, 1681692777.
bool RandIsGlibc() {
    // This reseeds the generator for the whole process. That does no harm to the cases below,
    // since each sets its own seed before drawing.
    std::srand(1);
    // Declarators in one statement are evaluated in order, so a, b and c are the first, second and
    // third draw.
    const int a = std::rand(), b = std::rand(), c = std::rand();
    return a == 1804289383 && b == 846930886 && c == 1681692777;
}

TEST(GoldenDigest, RandomFilters) {
    // The skip leaves the test before any case is checked. Recording on such a platform therefore
    // writes the loaded digests of these cases back unchanged.
    if (!RandIsGlibc())
        GTEST_SKIP() << "rand() is not glibc's generator: the recorded digests do not apply";
    for (const Shape& shape : s_SmallShapes) {
        const Words input = shape.Make();
        const unsigned w = static_cast<unsigned>(shape.w), h = static_cast<unsigned>(shape.h);
        auto run = [&](const std::string& name, unsigned seed, auto filter) {
            Words image = input;
            // Seeding right before the filter makes a case independent of how many numbers earlier
            // cases drew, so a single test or a filtered run gives the same digests as a full one.
            std::srand(seed);
            filter(image);
            Check("random/" + shape.Name() + "/" + name, ImageDigest(image, shape.w, shape.h));
        };
        for (unsigned jitter : {1u, 4u, 9u})
            run("jitter" + std::to_string(jitter), 11,
                [&](Words& p) { Effector::RandomJitter(p.data(), w, h, jitter); });
        for (unsigned range : {0u, 40u, 255u})
            run("noise" + std::to_string(range), 12,
                [&](Words& p) { Effector::Noise(p.data(), w, h, range); });
        for (bool blend : {false, true})
            for (unsigned percent : {30u, 100u})
                run("dots" + std::to_string(percent) + (blend ? "-blend" : ""), 13, [&](Words& p) {
                    Effector::RandomDot(p.data(), w, h, percent, 20, 300, blend);
                });
    }
    Digest dots;
    // Both calls in the loop draw from this one sequence. Swapping them, or changing how many
    // numbers either of them draws, shifts everything after it.
    std::srand(14);
    for (unsigned i = 0; i < 64; ++i) {
        // The start colour changes in all four bytes from step to step: the second one is
        // 0x81432517. The last argument alternates between false and true.
        dots.Word(Effector::PutDot(0x80402010u + i * 0x01030507u, 10, 200, (i & 1) != 0));
        dots.Word(Effector::Noise(0xFF804020u + i * 0x00070301u, 100));
    }
    Check("random/putdot-noise", dots.Value());
}

TEST(GoldenDigest, LevelAndTintFilters) {
    for (const Shape& shape : s_SmallShapes) {
        const Words input = shape.Make();
        const unsigned w = static_cast<unsigned>(shape.w), h = static_cast<unsigned>(shape.h);
        auto run = [&](const std::string& name, auto filter) {
            Words image = input;
            filter(image);
            Check("tint/" + shape.Name() + "/" + name, ImageDigest(image, shape.w, shape.h));
        };
        for (unsigned cell : {1u, 4u, 7u})
            for (bool raised : {false, true})
                run("emboss" + std::to_string(cell) + (raised ? "-raised" : ""),
                    [&](Words& p) { Effector::EmbossGrid(p.data(), w, h, cell, 300, raised); });
        // The parameters are spelled out by hand in the name here, so the two have to be changed
        // together.
        run("posterize2-5-255", [&](Words& p) { Effector::Posterize(p.data(), w, h, 2, 5, 255); });
        run("posterize0-3-1000",
            [&](Words& p) { Effector::Posterize(p.data(), w, h, 0, 3, 1000); });
        // The region spans columns 1 to 20 and rows 1 to 5. It lies wholly outside the 1 x 1
        // image, sticks out of the 17 x 9 one on the right and fits inside 64 x 48.
        RectImpl<int> region{true, 1, 1, 20, 5};
        run("recolor",
            [&](Words& p) { Effector::Recolor(p.data(), w, h, region, 0xFF102030u, 0x00F0A050u); });
        // A second image of the same size from another seed, for the calls that read from a
        // separate source. The first portrait call passes a null pointer in that place.
        const Words over = shape.Make(9);
        run("portrait", [&](Words& p) { Effector::Portrait(p.data(), nullptr, w, h, 1.2f, 0.7f); });
        run("portrait-src",
            [&](Words& p) { Effector::Portrait(p.data(), over.data(), w, h, 0.5f, 1.9f); });
        run("testportrait", [&](Words& p) {
            Effector::TestPortrait(p.data(), over.data(), w, h, 1.1f, 0.6f, 1.4f);
        });
    }
    Digest levels;
    // The counts include 0 and 400, which do not fit a table of byte levels, beside ordinary ones.
    for (unsigned count : {0u, 2u, 3u, 16u, 255u, 400u}) {
        unsigned char* table = Effector::CreateLevels(count);
        // The table must hold at least 256 bytes. The caller owns it, and as it is an array it has
        // to go through delete[].
        levels.Bytes(table, 256);
        delete[] table;
    }
    Check("tint/levels", levels.Value());
}

// ---- Averaging, bilinear sampling and motion blur ----

TEST(GoldenDigest, SamplingAndMotionBlur) {
    using Quor::ImageEffect::PixelUtil;
    const Shape sampleShape{13, 11, Fill::Noise};
    const Words samples = sampleShape.Make();
    Digest blend, lerp, mix;
    // Averages the count pixels that start at index count, beginning with none at all. The last
    // round reads indexes 20 to 39, well within the 143 samples.
    for (unsigned count = 0; count <= 20; ++count)
        blend.Word(PixelUtil::Blend(samples.data() + count, count));
    // The points run from (-0.4, -0.55) to (13.85, 11.7) in quarter steps, which goes past all
    // four edges of the 13 x 11 image.
    for (int j = -2; j < 48; ++j)
        for (int i = -2; i < 56; ++i)
            lerp.Word(PixelUtil::GetBiLerpPixel(
                samples.data(), 13, 11,
                {static_cast<float>(i) * 0.25f + 0.1f, static_cast<float>(j) * 0.25f - 0.05f}));
    for (unsigned i = 0; i < 100; ++i) {
        // The four weights always add up to 65536. Each modulus is one more than what is still
        // left, so it is never 0 and the last weight cannot go below 0. For i = 1 they are 3001,
        // 127, 29 and 62379.
        const unsigned w0 = (i * 3001u) % 65537u, w1 = (i * 127u) % (65537u - w0);
        const unsigned w2 = (i * 29u) % (65537u - w0 - w1), w3 = 65536u - w0 - w1 - w2;
        // The fourth pixel lies 13 further on, one row down in this image. The highest index read
        // is 99 + 13 = 112.
        mix.Word(PixelUtil::BlendColors4W16IP(samples[i], w0, samples[i + 1], w1, samples[i + 2],
                                              w2, samples[i + 13], w3));
    }
    Check("sample/blend", blend.Value());
    Check("sample/bilerp", lerp.Value());
    Check("sample/blend4", mix.Value());

    for (const Shape& shape :
         {Shape{1, 1, Fill::Noise}, Shape{17, 9, Fill::Noise}, Shape{48, 40, Fill::AntiAliased}})
        for (unsigned angle : {0u, 45u, 90u, 200u, 400u})
            for (unsigned length : {0u, 1u, 5u, 12u})
                for (bool centered : {false, true}) {
                    Words image = shape.Make();
                    Effector::MotionBlur(image.data(), nullptr, shape.w, shape.h, angle, length,
                                         centered);
                    Check("motion/" + shape.Name() + "/a" + std::to_string(angle) + "l" +
                              std::to_string(length) + (centered ? "c" : ""),
                          ImageDigest(image, shape.w, shape.h));
                }
}

// ---- Colour adjustments and layer blend ----

TEST(GoldenDigest, Adjustments) {
    for (const Shape& shape : s_SmallShapes) {
        const Words input = shape.Make();
        const unsigned w = static_cast<unsigned>(shape.w), h = static_cast<unsigned>(shape.h);
        auto run = [&](const std::string& name, auto adjust) {
            Words image = input;
            // A new effect object for every case, so nothing it might keep can carry over from one
            // case to the next.
            ImageEffect effect;
            const EffectOffset offset = adjust(effect, image);
            Check("adjust/" + shape.Name() + "/" + name, EffectDigest(image, offset));
        };
        run("alphamodfix", [&](ImageEffect& e, Words& p) { return e.AlphaModFix(p, w, h, 0.7f); });
        run("bilevel", [&](ImageEffect& e, Words& p) { return e.BiLevel(p, w, h, 0.4f); });
        run("grayscale", [&](ImageEffect& e, Words& p) { return e.Grayscale(p, w, h, true); });
        run("duotone", [&](ImageEffect& e, Words& p) {
            return e.Duotone(p, w, h, Color(10, 200, 30, 40), Color(255, 5, 250, 128));
        });
        run("colorchange", [&](ImageEffect& e, Words& p) {
            // The first pixel supplies the colour to be changed, so there is at least one match.
            // The components go in with alpha first, and the shifted values are not masked, so
            // cutting them down to eight bits is left to Color.
            const unsigned from = input[0];
            return e.ColorChange(p, w, h, Color(from >> 24, from >> 16, from >> 8, from),
                                 Color(255, 1, 2, 3), false);
        });
        run("luminance",
            [&](ImageEffect& e, Words& p) { return e.Luminance(p, w, h, 0.2f, 0.4f); });
        const Words top = shape.Make(5);
        for (int style = 0; style <= 5; ++style)
            for (float opacity : {0.4f, 1.0f})
                run("blend" + std::to_string(style) + "-" + Num(opacity),
                    [&](ImageEffect& e, Words& p) {
                        // The layer is copied for each case, so all styles and opacities start
                        // from the same top image.
                        Words topImage = top;
                        return e.Blend(p, w, h, topImage, w, h,
                                       static_cast<ImageEffect::Style>(style), opacity);
                    });
    }
}

// ---- Image resampler ----

TEST(GoldenDigest, Resampler) {
    const std::vector<Shape> sources = {{1, 1, Fill::Noise},
                                        {7, 5, Fill::Noise},
                                        {64, 48, Fill::AntiAliased},
                                        {301, 200, Fill::Hard}};
    // Pairs of numerator and denominator, so that the target sizes come from integer arithmetic
    // alone.
    const std::vector<std::pair<int, int>> factors = {{1, 1}, {1, 2}, {2, 1}, {1, 4},
                                                      {4, 4}, {3, 7}, {2, 3}};
    for (const Shape& shape : sources) {
        Words src = shape.Make();
        std::vector<std::pair<int, int>> sizes = {{1, 1}, {shape.w, shape.h}};
        for (const auto& f : factors) {
            // The first size scales both sides alike, the second scales the width the opposite
            // way. For 64 x 48 and the factor 1/2 they are 33 x 25 and 129 x 25, so one call has
            // to enlarge and shrink at once. The added 1 keeps a small source from reaching size
            // 0.
            sizes.push_back({shape.w * f.first / f.second + 1, shape.h * f.first / f.second + 1});
            sizes.push_back({shape.w * f.second / f.first + 1, shape.h * f.first / f.second + 1});
        }
        std::set<std::pair<int, int>> done;
        for (const auto& size : sizes) {
            // Different factors can lead to the same size, as they often do for the 1 x 1 source.
            // Repeats are dropped because case names must be unique.
            if (!done.insert(size).second)
                continue;
            Words dst(static_cast<std::size_t>(size.first) * size.second, 0xDEADBEEFu);
            ImageEffectUtil::ResampleImage(Bytes(dst), size.first, size.second, Bytes(src), shape.w,
                                           shape.h);
            Check("resample/" + shape.Name() + "/to" + std::to_string(size.first) + "x" +
                      std::to_string(size.second),
                  ImageDigest(dst, size.first, size.second));
        }
        // For 64 x 48 these are a height of 145, a width of 131 and a narrow width of 32. Rounding
        // up in the last one keeps it at 1 for a source one pixel wide.
        const int tallH = shape.h * 3 + 1, wideW = shape.w * 2 + 3, narrow = (shape.w + 1) / 2;
        Words tall(static_cast<std::size_t>(narrow) * tallH, 0xDEADBEEFu);
        ImageEffectUtil::EnlargeHeight(Bytes(tall), narrow, tallH, Bytes(src), shape.w, shape.h);
        Check("resample/" + shape.Name() + "/enlargeheight", ImageDigest(tall, narrow, tallH));
        Words wide(static_cast<std::size_t>(wideW) * shape.h, 0xDEADBEEFu);
        ImageEffectUtil::EnlargeWidth(Bytes(wide), wideW, shape.h, Bytes(src), shape.w, shape.h);
        Check("resample/" + shape.Name() + "/enlargewidth", ImageDigest(wide, wideW, shape.h));
    }
}

// ---- Placement rectangles and size queries ----

TEST(GoldenDigest, PlacementRectangles) {
    const RectImpl<float> bounds{true, 10.0f, 20.0f, 100.0f, 60.0f};
    // The second anchor has fractional and negative coordinates and a negative width.
    const RectImpl<float> anchors[] = {{true, 0, 0, 120, 90}, {true, -5.5f, 3.25f, -40, 70}};
    const Scale scales[] = {{1, 1}, {2, 2}, {1.5f, 0.5f}};
    ImageEffect effect;
    // Numbers the cases and also sets their blur and direction. The four nested loops give 2 * 9 *
    // 4 * 3 = 216 cases, so a change to any of the lists renumbers those that follow.
    int index = 0;
    for (const RectImpl<float>& anchor : anchors)
        for (const Affine& a : s_Affines)
            for (int align : {0, 4, 8, 11})
                for (const Scale& s : scales) {
                    const float blur = static_cast<float>(index % 3) * 7.5f;
                    const Degree direction(static_cast<float>(index * 37 % 360));
                    // The increment has to come after the blur and the direction, which use the
                    // same number as the name.
                    const std::string name = std::to_string(index++);
                    const auto style = static_cast<RectAlignStyle>(align);
                    Check("rect/util/" + name,
                          Digest()
                              .Rect(ImageEffectUtil::GetRect(bounds, anchor, blur, direction, 12,
                                                             style, a.sx, a.sy, Degree(a.skewX),
                                                             Degree(a.skewY), s))
                              .Value());
                    // The two methods below take no pixel scale, so they would only repeat
                    // themselves for the others. As (1, 1) is the first of three scales, their
                    // case numbers are 0, 3, 6 and so on.
                    if (s.first != 1 || s.second != 1)
                        continue;
                    Check("rect/shadow/" + name,
                          Digest()
                              .Rect(effect.GetOuterShadowEffectRect(
                                  bounds, anchor, blur, direction, 12, style, a.sx, a.sy,
                                  Degree(a.skewX), Degree(a.skewY)))
                              .Value());
                    Check("rect/reflection/" + name,
                          Digest()
                              .Rect(effect.GetReflectionEffectRect(
                                  bounds, anchor, blur, direction, 12, style, a.sx, a.sy,
                                  Degree(a.skewX), Degree(a.skewY), 0.6f))
                              .Value());
                }
    // Uses the anchor with the negative width, and a negative radius among the others.
    for (float radius : {0.0f, 2.5f, -3.0f, 40.0f})
        Check("rect/glow/" + Num(radius),
              Digest().Rect(effect.GetGlowEffectRect(anchors[1], radius)).Value());

    // All the size queries run into one digest, 486 numbers in total. A failure says that some
    // size changed, not which one, and the order of the calls below is part of the value.
    Digest sizes;
    for (const Affine& a : s_Affines)
        for (float blur : {0.0f, 4.5f, 20.0f})
            for (const Scale& s : scales) {
                sizes.Int(GetOuterShadowWidth(120, 80, a.sx, a.sy, a.skewX, a.skewY, blur, s.first,
                                              s.second));
                sizes.Int(GetOuterShadowHeight(120, 80, a.sx, a.sy, a.skewX, a.skewY, blur, s.first,
                                               s.second));
                sizes.Int(GetReflectionWidth(120, 80, a.sx, a.sy, a.skewX, a.skewY, blur, s.first,
                                             s.second));
                sizes.Int(GetReflectionHeight(120, 80, 0.45f, a.sx, a.sy, a.skewX, a.skewY, blur,
                                              s.first, s.second));
                sizes.Int(GetGlowWidth(0, 0, 120, 80, blur));
                sizes.Int(GetGlowHeight(0, 0, 120, 80, blur));
            }
    Check("rect/sizes", sizes.Value());
}

// ---- Shape effects ----

// The shapes the effects are drawn on, and the pixel scales: (1, 1) and (0.5, 0.5) blur on a
// quarter-size copy, (2, 2) and (1.5, 3) on the reduced grid; (1, 3) takes the reduced grid for
// the outer shadow only (one factor above 1).
const std::vector<Shape> s_EffectShapes = {
    {1, 1, Fill::Opaque},          {2, 3, Fill::Hard},    {17, 9, Fill::AntiAliased},
    {64, 48, Fill::Hard},          {64, 48, Fill::Noise}, {33, 40, Fill::Transparent},
    {160, 121, Fill::AntiAliased},
};
const std::vector<Scale> s_PixelScales = {{1, 1}, {2, 2}, {0.5f, 0.5f}, {1.5f, 3}, {1, 3}};

// Runs one parameter set over the 7 shapes and 5 pixel scales, 35 cases a call, with names such as
// glow/hard-64x48/ps1.5x3/r4. The callable gets the renderer, the image to change in place, the
// shape and the scale, and returns the offset that is hashed with the image.
template <class Effect>
void RunEffect(const std::string& family, const std::string& params, Effect effect) {
    for (const Shape& shape : s_EffectShapes)
        for (const Scale& s : s_PixelScales) {
            // Image and renderer are built anew inside the inner loop, since an effect changes the
            // image and may change its size.
            Words image = shape.Make();
            ImageEffect renderer;
            const EffectOffset offset = effect(renderer, image, shape, s);
            Check(family + "/" + shape.Name() + "/" + ScaleName(s) + "/" + params,
                  EffectDigest(image, offset));
        }
}

const RectImpl<int> ShapeRect(const Shape& shape) {
    // The position is neither 0 nor equal in x and y, and one part is negative, so an effect that
    // ignores, swaps or mishandles it returns a different offset.
    return {true, 5, -3, shape.w, shape.h};
}

TEST(GoldenDigest, SoftEdge) {
    for (float radius : {0.5f, 3.0f, 10.0f})
        RunEffect("softedge", "r" + Num(radius),
                  [&](ImageEffect& e, Words& p, const Shape& shape, const Scale& s) {
                      return e.SoftEdge(p, shape.w, shape.h, radius, s);
                  });
}

TEST(GoldenDigest, Glow) {
    for (float radius : {0.5f, 4.0f, 12.0f})
        RunEffect("glow", "r" + Num(radius),
                  [&](ImageEffect& e, Words& p, const Shape& shape, const Scale& s) {
                      return e.Glow(p, shape.w, shape.h, Color(200, 250, 200, 20), radius,
                                    ShapeRect(shape), s);
                  });
}

TEST(GoldenDigest, Bevel) {
    for (int kind : {1, 2, 4, 5, 6})
        RunEffect("bevel", "k" + std::to_string(kind),
                  [&](ImageEffect& e, Words& p, const Shape& shape, const Scale& s) {
                      return e.Bevel(p, shape.w, shape.h, kind, s);
                  });
}

TEST(GoldenDigest, InnerShadow) {
    struct Params {
        float blur, direction, distance;
    };
    // The second set has a blur of 0, which leaves only the shift by the distance.
    for (const Params& q : {Params{4, 45, 5}, Params{0, 0, 3}, Params{10, 200, 12}})
        RunEffect("innershadow", "b" + Num(q.blur) + "d" + Num(q.direction) + "x" + Num(q.distance),
                  [&](ImageEffect& e, Words& p, const Shape& shape, const Scale& s) {
                      return e.InnerShadow(p, shape.w, shape.h, Color(180, 10, 20, 90), q.blur,
                                           Degree(q.direction), q.distance, s);
                  });
}

struct ShadowParams {
    float blur, direction, distance;
    // Kept as a plain number so that it can be printed in the name. It is cast to RectAlignStyle
    // at the call.
    int align;
    Affine affine;
    // The first row below gives b4d45x10a4s1x1k0,0.
    std::string Name() const {
        return "b" + Num(blur) + "d" + Num(direction) + "x" + Num(distance) + "a" +
               std::to_string(align) + affine.Name();
    }
};

// The reflection tests pick rows of this list by index. New rows belong at the end, as one
// inserted earlier would change which parameters those tests run with.
const std::vector<ShadowParams> s_ShadowParams = {
    {4, 45, 10, 4, {1, 1, 0, 0}},         {0, 0, 0, 0, {1, 1, 0, 0}},
    {10, 135, 6, 8, {0.8f, 1.2f, 20, 0}}, {6, 300, 3, 6, {-1, 0.5f, 0, 0}},
    {3, 90, 8, 2, {1.2f, -1, 10, -15}},
};

TEST(GoldenDigest, OuterShadow) {
    for (const ShadowParams& q : s_ShadowParams)
        RunEffect("outershadow", q.Name(),
                  [&](ImageEffect& e, Words& p, const Shape& shape, const Scale& s) {
                      return e.OuterShadow(p, shape.w, shape.h, Color(160, 0, 0, 40), q.blur,
                                           Degree(q.direction), q.distance,
                                           static_cast<RectAlignStyle>(q.align), q.affine.sx,
                                           q.affine.sy, Degree(q.affine.skewX),
                                           Degree(q.affine.skewY), false, ShapeRect(shape), s);
                  });
}

struct FadeParams {
    float startAlpha, startPos, endAlpha, endPos, fadeDirection;
    std::string Name() const {
        return "f" + Num(startAlpha) + "@" + Num(startPos) + "-" + Num(endAlpha) + "@" +
               Num(endPos) + "d" + Num(fadeDirection);
    }
};

const std::vector<FadeParams> s_Fades = {
    {0.5f, 0, 0, 0.6f, 90}, {1, 0.1f, 0.2f, 1, 270}, {0.8f, 0, 0.1f, 0.45f, 30}};

// The two reflections take the same parameters; each runs over its own rows of shadow parameters.
using ReflectionMember = Quor::Shape::Render::EffectOffset (ImageEffect::*)(
    std::vector<unsigned int>&, unsigned int, unsigned int, float, const Degree&, float,
    RectAlignStyle, float, float, float, float, const Degree&, float, float, const Degree&,
    const Degree&, bool, const Quor::Type::RectImpl<int>&, const std::pair<float, float>&);

// The member is a template argument, so the call is direct: through a run-time member pointer g++
// also emits the virtual-call path, which loads a table pointer from the one-byte ImageEffect, and
// flags that load with -Warray-bounds.
template <ReflectionMember reflect>
void RunReflections(const char* effect, std::initializer_list<std::size_t> rows) {
    // Three fades by three rows by the 35 cases of RunEffect make 315 cases for each reflection.
    for (const FadeParams& f : s_Fades)
        for (std::size_t k : rows) {
            const ShadowParams& q = s_ShadowParams[k];
            RunEffect(effect, f.Name() + q.Name(),
                      [&](ImageEffect& e, Words& p, const Shape& shape, const Scale& s) {
                          // The order of the arguments must follow ReflectionMember above. Many of
                          // them are neighbouring floats, so a swapped pair would compile and
                          // merely change the digests.
                          return (e.*reflect)(p, shape.w, shape.h, q.blur, Degree(q.direction),
                                              q.distance, static_cast<RectAlignStyle>(q.align),
                                              f.startAlpha, f.startPos, f.endAlpha, f.endPos,
                                              Degree(f.fadeDirection), q.affine.sx, q.affine.sy,
                                              Degree(q.affine.skewX), Degree(q.affine.skewY), false,
                                              ShapeRect(shape), s);
                      });
        }
}

TEST(GoldenDigest, Reflection) {
    RunReflections<&ImageEffect::Reflection>("reflection", {0u, 2u, 4u});
}

TEST(GoldenDigest, ReflectionEx) {
    RunReflections<&ImageEffect::ReflectionEx>("reflectionex", {0u, 2u, 3u});
}

// ---- Flat entry points ----

// The flat functions add buffer handling around the shape effects; one case of each, with the
// destination sized by the size queries.
TEST(GoldenDigest, FlatEntryPoints) {
    const Shape shape{64, 48, Fill::AntiAliased};
    const Words input = shape.Make();
    // For the functions that overwrite a buffer given as a bare pointer. They cannot resize it, so
    // the digest uses the size of the shape.
    auto inPlace = [&](const std::string& name, auto call) {
        Words image = input;
        call(image.data());
        Check("flat/" + name, ImageDigest(image, shape.w, shape.h));
    };
    inPlace("softedge", [&](unsigned* p) { SoftEdge(p, shape.w, shape.h, 4.0f, 2.0f, 2.0f); });
    inPlace("bevel2", [&](unsigned* p) { Bevel2(p, shape.w, shape.h, 4, 1.0f, 1.0f); });
    inPlace("innershadow", [&](unsigned* p) {
        InnerShadow(p, shape.w, shape.h, 200, 0, 0, 0, 5.0f, 30.0f, 6.0f, 1.0f, 1.0f);
    });
    // For the functions that read one buffer and write another. The filler shows which pixels
    // stayed unwritten, and the size goes into the digest, so a changed size query is caught here
    // as well.
    auto twoBuffer = [&](const std::string& name, int dw, int dh, auto call) {
        Words src = input;
        Words dst(static_cast<std::size_t>(dw) * dh, 0xDEADBEEFu);
        const Native::Type::pointf offset = call(dst.data(), src.data(), dw, dh);
        Check("flat/" + name,
              Digest().Float(offset.x).Float(offset.y).Int(dw).Int(dh).Image(dst).Value());
    };
    // The radius of 6 stands in both size queries and in the call itself. They must agree, or the
    // destination would not match what the effect draws.
    twoBuffer(
        "glow", GetGlowWidth(0, 0, shape.w, shape.h, 6.0f),
        GetGlowHeight(0, 0, shape.w, shape.h, 6.0f), [&](unsigned* d, unsigned* s, int dw, int dh) {
            return Glow(d, s, dw, dh, 255, 255, 220, 0, 6.0f, 2, 3, shape.w, shape.h, 1.0f, 1.0f);
        });
    // Scales, skew, blur and pixel scale are the same as in the outer shadow call below. The
    // ReflectionEx case reuses this size, and so has to keep the same values too.
    const int sw = GetOuterShadowWidth(shape.w, shape.h, 0.8f, 1.2f, 20.0f, 0.0f, 5.0f, 1, 1);
    const int sh = GetOuterShadowHeight(shape.w, shape.h, 0.8f, 1.2f, 20.0f, 0.0f, 5.0f, 1, 1);
    twoBuffer("outershadow", sw, sh, [&](unsigned* d, unsigned* s, int dw, int dh) {
        return OuterShadow(d, s, dw, dh, 128, 0, 0, 0, 5.0f, 45.0f, 8.0f, 4, 0.8f, 1.2f, 20.0f,
                           0.0f, false, 2, 3, shape.w, shape.h, 1.0f, 1.0f);
    });
    // The fade end of 0.5 and the blur of 0 match the call below. The width needs no query here,
    // as without skew, scaling or blur it is taken to be that of the shape.
    const int rh = GetReflectionHeight(shape.w, shape.h, 0.5f, 1, 1, 0, 0, 0, 1, 1);
    twoBuffer("reflection", shape.w, rh, [&](unsigned* d, unsigned* s, int dw, int dh) {
        return Reflection(d, s, dw, dh, 0.0f, 90.0f, 2.0f, 7, 0.5f, 0.0f, 0.0f, 0.5f, 90.0f, 1, 1,
                          0, 0, false, 2, 3, shape.w, shape.h, 1.0f, 1.0f);
    });
    twoBuffer("reflectionex", sw, sh, [&](unsigned* d, unsigned* s, int dw, int dh) {
        return ReflectionEx(d, s, dw, dh, 5.0f, 90.0f, 2.0f, 7, 0.5f, 0.0f, 0.0f, 1.0f, 90.0f, 0.8f,
                            1.2f, 20.0f, 0.0f, false, 2, 3, shape.w, shape.h, 1.0f, 1.0f);
    });
    Native::Type::rectf rect = GetOuterShadowRect({10, 20, 100, 60}, {0, 0, 120, 90}, 5.0f, 45.0f,
                                                  8.0f, 4, 0.8f, 1.2f, 20.0f, 0.0f, 2.0f, 2.0f);
    // There is no valid flag in this plain rectangle, so its four numbers are hashed directly and
    // not through Rect.
    Check("flat/outershadowrect",
          Digest().Float(rect.x).Float(rect.y).Float(rect.width).Float(rect.height).Value());
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The order matters from here on: GoogleTest has already taken its own flags out of argv, the
    // recording flag is set next, then the table is loaded, and only then do the tests run.
    // Arguments other than --record are ignored.
    GoldenTable& table = GoldenTable::Instance();
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--record") == 0)
            table.recording = true;
    // Without a table every case fails as unrecorded; listing the tests still works.
    if (!table.Load() && !table.recording)
        std::fprintf(stderr, "cannot read the digest table %s\n", table.path.c_str());
    const int result = RUN_ALL_TESTS();
    // The table is written even when a test failed for another reason, such as a blur that did not
    // return 0. The exit code still reports that failure.
    if (table.recording) {
        if (!table.Save()) {
            std::fprintf(stderr, "cannot write the digest table %s\n", table.path.c_str());
            // A failed write ends with an error code even if all tests passed, so a script does
            // not take the old table for a new one.
            return 1;
        }
        std::printf("recorded %s\n", table.path.c_str());
    }
    return result;
}
