// Every flat entry point and the main kernels called from eight threads at once, each on buffers
// of its own: the results must be exactly those of the same calls made one after another, and
// the thread sanitizer build must see no race (lazily built tables, shared scratch and the like).
//
// The filters that draw from rand() are left out: their draws interleave across threads by
// design, so their images cannot match a sequential run.
#include "support/PixelAssert.h"

#include "imageeffect/ConvolutionMatrix.h"
#include "imageeffect/Effector.h"
#include "imageeffect/ExtendedBinomialBlur.h"
#include "imageeffect/PixelUtil.h"
#include "jni/ImageEffects.h"
#include "jni/Log.h"
#include "jni/PixelWords.h"
#include "shape/ImageEffectUtil.h"
#include "util/Degree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using Quor::ImageEffect::ConvolutionMatrix;
using Quor::ImageEffect::Effector;
using Quor::ImageEffect::ExtendedBinomialBlur;
using Quor::ImageEffect::PixelUtil;
using Quor::Shape::Render::ImageEffectUtil;
using Quor::Shape::Render::RectAlignStyle;
using Quor::Type::PointImpl;
using Quor::Type::RectImpl;
using Quor::Util::Degree;

namespace {

using Words = std::vector<unsigned int>;

// Serves both as the number of threads and as the number of variants, so v runs from 0 to 7 in
// every job. The jobs choose their parameters for that range: a falling value such as 3.0 - 0.3 *
// v is still 0.9 at v = 7. Raising the count means rechecking each of them.
constexpr int s_Threads = 8;

// A call with everything it reads derived from `variant`; returns everything it wrote.
struct Job {
    std::string name;
    // Several threads call the same object at once, so the callable may change nothing it has
    // captured. Returning the words by value leaves each caller with a result of its own to
    // compare.
    std::function<Words(int variant)> run;
};

// A shape of opaque pixels with a soft rim on transparency, colours varying by position and
// variant, so that every effect has edges to work on.
struct Image {
    int width;
    int height;
    Words pixels;
};

// A width or height of 0 selects the size from the variant: variant 0 gives 20 x 14 and variant 7
// gives 27 x 17. Jobs with fixed coordinates count on at least 20 columns and 14 rows.
Image MakeImage(int variant, int width = 0, int height = 0) {
    Image image;
    image.width = width ? width : 20 + variant;
    image.height = height ? height : 14 + variant / 2;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    // The + 1 keeps variant 0 from starting at a zero state. The products are unsigned, so they
    // wrap in a defined way and give the same pixels on every run.
    unsigned int state = 2654435761u * static_cast<unsigned int>(variant + 1);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // The state advances for transparent pixels too, so a pixel's colour depends on its
            // place in row order and not on the shape drawn.
            state = state * 1664525u + 1013904223u;
            const bool inside = x >= 3 && y >= 3 && x < image.width - 3 && y < image.height - 3;
            const bool rim = x >= 2 && y >= 2 && x < image.width - 2 && y < image.height - 2;
            // Opaque pixels start three in from each edge. Around them runs a rim one pixel wide
            // with alpha 96 to 111, since state >> 28 is 0 to 15, and the outer two pixels have
            // alpha 0.
            const unsigned int alpha = inside ? 255u : rim ? 96u + (state >> 28) : 0u;
            // The shift binds tighter than the mask, so the colour is the upper 24 bits of the
            // state. Transparent pixels receive colour bits as well, which makes them differ from
            // zero words.
            image.pixels[static_cast<size_t>(y) * image.width + x] =
                (alpha << 24) | (state >> 8 & 0x00FFFFFFu);
        }
    return image;
}

void Append(Words& words, float value) {
    unsigned int bits;
    std::memcpy(&bits, &value, sizeof bits);
    words.push_back(bits);
}

void Append(Words& words, Native::Type::pointf offset) {
    Append(words, offset.x);
    Append(words, offset.y);
}

// An in-place image job: the words after the call.
Job InPlace(const std::string& name, std::function<void(Image&, int)> call) {
    // Each run builds its own image, so overlapping runs share no pixels. The call receives the
    // whole Image and may append words to pixels; Placement and MotionBlur use this to return
    // further results.
    return {name, [call](int v) {
                Image image = MakeImage(v);
                call(image, v);
                return image.pixels;
            }};
}

// A two-buffer effect job: the destination (sized by the query) and the offset.
Job TwoBuffer(const std::string& name, std::function<std::pair<int, int>(const Image&, int)> size,
              std::function<Native::Type::pointf(Words&, Image&, int, int, int)> call) {
    return {name, [size, call](int v) {
                Image image = MakeImage(v);
                // The size has to be known before the destination is allocated, so size and call
                // must derive their shared parameters from v in the same way. A change to one
                // without the other hands the effect a buffer of the wrong extent.
                const std::pair<int, int> extent = size(image, v);
                // A fixed fill gives words the effect does not write a known value, the same in
                // the sequential and the threaded run.
                Words dst(static_cast<size_t>(extent.first) * extent.second, 0x12345678u);
                // The result is the fill words, then the two offset words, then the destination
                // after the call. A 10 x 5 destination therefore yields 50 + 2 + 50 = 102 words.
                Words out = dst;
                Append(out, call(dst, image, extent.first, extent.second, v));
                out.insert(out.end(), dst.begin(), dst.end());
                return out;
            }};
}

// Spreads a parameter linearly over the variants: F(v, 0.3f, 0.07f) goes from 0.3 at v = 0 to
// about 0.79 at v = 7.
float F(int v, float base, float step) {
    return base + step * static_cast<float>(v);
}

void AddFlatJobs(std::vector<Job>& jobs) {
    jobs.push_back(InPlace("AlphaModFix", [](Image& i, int v) {
        AlphaModFix(i.pixels.data(), i.width, i.height, F(v, 0.3f, 0.07f));
    }));
    jobs.push_back(InPlace("BiLevel", [](Image& i, int v) {
        BiLevel(i.pixels.data(), i.width, i.height, F(v, 0.2f, 0.08f));
    }));
    jobs.push_back(InPlace("Grayscale", [](Image& i, int v) {
        // Neighbouring variants take opposite flags, so threads on different variants can be in
        // both branches at the same time.
        Grayscale(i.pixels.data(), i.width, i.height, v % 2 == 0);
    }));
    jobs.push_back(InPlace("Duotone", [](Image& i, int v) {
        Duotone(i.pixels.data(), i.width, i.height, 255, 10 * v, 20, 30, 255, 250, 200 - v, 90);
    }));
    jobs.push_back(InPlace("ColorChange", [](Image& i, int v) {
        // Takes the colour from row 4, column 5, which lies in the opaque part of even the
        // smallest image, so at least one pixel has exactly this colour. The shifted values are
        // passed unmasked: w >> 16 still carries the alpha above its low byte.
        const unsigned int w = i.pixels[static_cast<size_t>(i.width) * 4 + 5];
        ColorChange(i.pixels.data(), i.width, i.height, w >> 24, w >> 16, w >> 8, w, 200,
                    static_cast<unsigned char>(v), 1, 2, v % 2 == 1);
    }));
    jobs.push_back(InPlace("Luminance", [](Image& i, int v) {
        // The two values move in opposite directions, -0.4 to 0.3 and 0.5 to -0.34, so each
        // changes sign within the eight variants.
        Luminance(i.pixels.data(), i.width, i.height, F(v, -0.4f, 0.1f), F(v, 0.5f, -0.12f));
    }));
    jobs.push_back(InPlace("Blend", [](Image& i, int v) {
        // The second image is forced to the first one's size, while v + 11 gives it different
        // colours. Without the explicit size it would be 11 columns wider.
        Image top = MakeImage(v + 11, i.width, i.height);
        // Variants 6 and 7 come back to modes 0 and 1, but with a different last argument, so no
        // two variants make the same call.
        Blend(i.pixels.data(), i.width, i.height, top.pixels.data(), top.width, top.height, v % 6,
              F(v, 0.3f, 0.1f));
    }));
    jobs.push_back(InPlace("SoftEdge", [](Image& i, int v) {
        SoftEdge(i.pixels.data(), i.width, i.height, F(v, 2.0f, 0.5f), v % 3 == 0 ? 2.0f : 1.0f,
                 v % 3 == 0 ? 1.5f : 1.0f);
    }));
    jobs.push_back(InPlace("Bevel2", [](Image& i, int v) {
        // Eight variants over five kinds repeat the first three. The v % 3 term still separates
        // the repeats: variants 0 and 5 both use kind 1, with 1.0 and 1.5.
        const int kinds[] = {1, 2, 4, 5, 6};
        Bevel2(i.pixels.data(), i.width, i.height, kinds[v % 5], 1.0f + 0.25f * (v % 3), 1.0f);
    }));
    jobs.push_back(InPlace("InnerShadow", [](Image& i, int v) {
        InnerShadow(i.pixels.data(), i.width, i.height, 200, 10, 20, 30, F(v, 1.5f, 0.5f),
                    F(v, 0.0f, 50.0f), F(v, 2.0f, 0.3f), v % 2 ? 2.0f : 1.0f, 1.0f);
    }));
    jobs.push_back(TwoBuffer(
        "Glow",
        [](const Image& i, int v) {
            // The expression F(v, 2.0f, 0.5f) must match the one given to Glow below, because it
            // decides the size of the buffer Glow writes.
            return std::make_pair(GetGlowWidth(0, 0, i.width, i.height, F(v, 2.0f, 0.5f)),
                                  GetGlowHeight(0, 0, i.width, i.height, F(v, 2.0f, 0.5f)));
        },
        [](Words& d, Image& i, int w, int h, int v) {
            return Glow(d.data(), i.pixels.data(), w, h, 255, 250, 220, 10, F(v, 2.0f, 0.5f), 3, 4,
                        i.width, i.height, 1.0f, 1.0f);
        }));
    // The outer shadow and the transformed reflection share their output size.
    const auto shadowSize = [](const Image& i, int v) {
        // Both effects below spell out these two expressions and the constants 1.1f and 5.0f
        // again, so all three places must change together. kx runs from -10 to 18 and changes sign
        // between variants 2 and 3.
        const float sx = F(v, 0.8f, 0.1f), kx = F(v, -10.0f, 4.0f);
        return std::make_pair(
            GetOuterShadowWidth(i.width, i.height, sx, 1.1f, kx, 5.0f, 3.0f, 1.0f, 1.0f),
            GetOuterShadowHeight(i.width, i.height, sx, 1.1f, kx, 5.0f, 3.0f, 1.0f, 1.0f));
    };
    jobs.push_back(
        TwoBuffer("OuterShadow", shadowSize, [](Words& d, Image& i, int w, int h, int v) {
            // With eight variants v % 9 is v itself, so the values 0 to 7 are passed.
            return OuterShadow(d.data(), i.pixels.data(), w, h, 180, 0, 0, 40, 3.0f,
                               F(v, 10.0f, 40.0f), 4.0f, v % 9, F(v, 0.8f, 0.1f), 1.1f,
                               F(v, -10.0f, 4.0f), 5.0f, false, 1, 2, i.width, i.height, 1.0f,
                               1.0f);
        }));
    jobs.push_back(
        TwoBuffer("ReflectionEx", shadowSize, [](Words& d, Image& i, int w, int h, int v) {
            // Uses the same factors and angles as the size query, which is what makes shadowSize
            // valid for this destination too.
            return ReflectionEx(d.data(), i.pixels.data(), w, h, 3.0f, 90.0f, 2.0f, 7, 0.8f, 0.0f,
                                0.0f, 0.7f, 90.0f, F(v, 0.8f, 0.1f), 1.1f, F(v, -10.0f, 4.0f), 5.0f,
                                false, 1, 2, i.width, i.height, 1.0f, 1.0f);
        }));
    jobs.push_back(TwoBuffer(
        "Reflection",
        [](const Image& i, int v) {
            // Only the height is queried; the width stays that of the image. F(v, 0.4f, 0.05f)
            // appears again in the Reflection call and has to stay equal there.
            return std::make_pair(i.width,
                                  GetReflectionHeight(i.width, i.height, F(v, 0.4f, 0.05f), 1.0f,
                                                      1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f));
        },
        [](Words& d, Image& i, int w, int h, int v) {
            return Reflection(d.data(), i.pixels.data(), w, h, F(v, 0.0f, 0.5f), 90.0f, 2.0f, 7,
                              0.9f, 0.0f, 0.0f, F(v, 0.4f, 0.05f), 90.0f, 1.0f, 1.0f, 0.0f, 0.0f,
                              false, 0, 0, i.width, i.height, 1.0f, 1.0f);
        }));
    // Calls the size functions on numbers alone, with no image. The integer results become
    // unsigned words, and a negative one would wrap to a fixed value that still compares
    // correctly.
    jobs.push_back(
        {"SizeQueries", [](int v) {
             Words out;
             // The ranges are wider than in the effect jobs, since no buffer depends on them here:
             // sx reaches 2.6 and kx goes from -30 to 33.
             const float sx = F(v, 0.5f, 0.3f), kx = F(v, -30.0f, 9.0f);
             out.push_back(GetOuterShadowWidth(30 + v, 20, sx, 1.3f, kx, 12.0f, 4.0f, 1.5f, 2.0f));
             out.push_back(GetOuterShadowHeight(30 + v, 20, sx, 1.3f, kx, 12.0f, 4.0f, 1.5f, 2.0f));
             out.push_back(GetReflectionWidth(30 + v, 20, sx, 1.3f, kx, 12.0f, 4.0f, 1.5f, 2.0f));
             out.push_back(
                 GetReflectionHeight(30 + v, 20, 0.6f, sx, 1.3f, kx, 12.0f, 4.0f, 1.5f, 2.0f));
             out.push_back(GetGlowWidth(1, 2, 30 + v, 20, F(v, 1.0f, 1.5f)));
             const Native::Type::rectf r =
                 GetOuterShadowRect({1.0f, 2.0f, 30.0f, 20.0f}, {0.0f, 0.0f, 40.0f, 30.0f}, 3.0f,
                                    F(v, 0.0f, 45.0f), 5.0f, v, sx, 1.2f, kx, 8.0f, 1.0f, 1.5f);
             // The rectangle's fields go in as bit patterns, so even a difference in the last bit
             // counts as a mismatch.
             for (float f : {r.x, r.y, r.width, r.height})
                 Append(out, f);
             return out;
         }});
    // Converts the image to the other word order and back, then adds a word made from the
    // single-pixel helpers, so one result covers the whole group.
    jobs.push_back({"PixelWords", [](int v) {
                        Image image = MakeImage(v);
                        std::vector<int> argbs(image.pixels.size());
                        BgrasToArgbs(argbs.data(), image.pixels,
                                     static_cast<unsigned int>(argbs.size()));
                        Words back;
                        ArgbsToBgras(back, argbs.data(), static_cast<unsigned int>(argbs.size()));
                        // The first argument runs from -v to 7 - v, so variants above 0 also pass
                        // negative numbers, while back itself is indexed by i.
                        for (int i = 0; i < 8; ++i)
                            PrintRgba(i - v, back[i]);
                        // Indexing by v stays within both containers: v is at most 7, the text has
                        // 36 characters and the smallest image has 280 words.
                        const std::array<char, 36> bits = Native::WordBitsText(back[v]);
                        // The XOR folds three results into one word, so a change in a single one
                        // of them alters the comparison.
                        back.push_back(ToArgb(1, 2, 3, static_cast<unsigned char>(v)) ^
                                       ToBgra(4, 5, 6, 7) ^ static_cast<unsigned int>(bits[v]));
                        return back;
                    }});
}

void AddKernelJobs(std::vector<Job>& jobs) {
    jobs.push_back(InPlace("PixelKernels", [](Image& i, int v) {
        // The two calls overlap by design of their ranges: AlphaCeil takes rows 0 to height / 2 -
        // 1 and AlphaFloor starts one row lower. At height 14 these are rows 0 to 6 and 1 to 7, so
        // their order affects the result.
        Effector::AlphaCeil(i.pixels.data(), i.width, i.height / 2);
        Effector::AlphaFloor(i.pixels.data() + i.width, i.width, i.height / 2);
        Effector::Grayscale(i.pixels.data(), i.width, 2, v % 2 == 1);
        Effector::Invert(i.pixels.data(), i.width, 3, v % 2 == 0);
    }));
    jobs.push_back(InPlace("Blur", [](Image& i, int v) {
        // Source and destination are the same buffer. The first radius rises from 0.8 to 9.9 while
        // the second falls from 5.0 to 0.8, so either one can be the larger.
        Effector::Blur(i.pixels.data(), i.pixels.data(), i.width, i.height, F(v, 0.8f, 1.3f),
                       F(v, 5.0f, -0.6f));
    }));
    jobs.push_back(InPlace("BlurAlpha", [](Image& i, int v) {
        Effector::BlurAlpha(i.pixels.data(), i.pixels.data(), i.width, i.height, F(v, 6.0f, -0.7f),
                            F(v, 1.0f, 1.1f));
    }));
    jobs.push_back(InPlace("TentBlur", [](Image& i, int v) {
        // The first blur reads from a separate copy and the second works in place, which covers
        // both ways of passing the buffers.
        Words copy = i.pixels;
        ExtendedBinomialBlur::Blur(i.pixels.data(), copy.data(), i.width, i.height,
                                   F(v, 1.0f, 0.7f), 2.0f);
        ExtendedBinomialBlur::BlurAlpha(i.pixels.data(), i.pixels.data(), i.width, i.height, 1.5f,
                                        F(v, 3.0f, -0.3f));
    }));
    jobs.push_back(
        {"TransformAndBounds", [](int v) {
             Image image = MakeImage(v);
             // The destination is 31 x 27 for each variant, whatever the source size, and starts
             // as zero words.
             Words dst(31 * 27);
             // The first factor is -1.2 + 0.3 * v: negative for variants 0 to 3, zero for variant
             // 4 and positive after that. Degree(-12.0f) is folded to 348 by its constructor.
             Effector::Transform(dst.data(), 31, 27, image.pixels.data(), image.width, image.height,
                                 F(v, -1.2f, 0.3f), 1.1f, Degree(F(v, 5.0f, 7.0f)), Degree(-12.0f),
                                 0x00FFFFFFu, v % 2 == 1);
             const RectImpl<float> b =
                 Effector::GetBounds({true, 1.0f, 2.0f, 20.0f, 10.0f}, F(v, 0.5f, 0.2f), -1.5f,
                                     Degree(F(v, 3.0f, 11.0f)), Degree(20.0f), {5.0f, 5.0f});
             // The four bounds follow the 31 * 27 = 837 pixels, giving 841 words.
             for (float f : {b.x, b.y, b.width, b.height})
                 Append(dst, f);
             return dst;
         }});
    jobs.push_back({"Texturize", [](int v) {
                        Image tile = MakeImage(v, 5, 4);
                        // out is passed empty, so the call itself has to give it its size, and a
                        // wrong size shows up as a mismatch just as a wrong pixel does.
                        Words out;
                        Effector::Texturize(out, 33, 21, tile.pixels.data(), 5, 4, F(v, 1.0f, 0.4f),
                                            1.5f);
                        return out;
                    }});
    jobs.push_back(
        {"Resampler", [](int v) {
             Image image = MakeImage(v);
             // Sources are 20 x 14 to 27 x 17, so small shrinks both sides, large grows both, and
             // tall and wide grow one side while keeping the other equal to the source.
             Words small(9 * 7), large(41 * 23), tall(image.width * 30), wide(50 * image.height);
             // The resampler takes byte pointers, and viewing words through unsigned char is
             // allowed by the aliasing rules. Sizes are still passed in pixels.
             auto bytes = [](Words& w) { return reinterpret_cast<unsigned char*>(w.data()); };
             ImageEffectUtil::ResampleImage(bytes(small), 9, 7, bytes(image.pixels), image.width,
                                            image.height);
             ImageEffectUtil::ResampleImage(bytes(large), 41, 23, bytes(image.pixels), image.width,
                                            image.height);
             ImageEffectUtil::EnlargeHeight(bytes(tall), image.width, 30, bytes(image.pixels),
                                            image.width, image.height);
             ImageEffectUtil::EnlargeWidth(bytes(wide), 50, image.height, bytes(image.pixels),
                                           image.width, image.height);
             Words out = small;
             for (const Words* w : {&large, &tall, &wide})
                 out.insert(out.end(), w->begin(), w->end());
             return out;
         }});
    jobs.push_back(InPlace("Placement", [](Image& i, int v) {
        Image src = MakeImage(v + 3, 9, 7);
        // v - 2 is negative for variants 0 and 1, as 6 - v is for variant 7 and v - 4 for variants
        // 0 to 3 further down, so the calls also receive coordinates below zero.
        Effector::CopyAlpha(i.pixels.data(), i.width, i.height, src.pixels.data(), 9, 7, v - 2, 1);
        Effector::CopyAlphaImage(i.pixels.data(), i.width, i.height, src.pixels.data(), 9, 7, 10, v,
                                 0xC0102030u);
        Effector::MaskAlphaImage(i.pixels.data(), i.width, i.height, src.pixels.data(), 9, 7, 4,
                                 6 - v);
        Effector::AddGradientAlpha(i.pixels.data(), i.width, i.height, 0, v, i.width, 2, 255, 40);
        Words inverse(12 * 10);
        Effector::CopyInverseAlphaImage(inverse.data(), 12, 10, src.pixels.data(), 9, 7, v - 4, 2,
                                        0xFF405060u);
        // The 120 words of the second buffer are appended so that they are compared too. This has
        // to come last, as pixels then holds more than width * height words.
        i.pixels.insert(i.pixels.end(), inverse.begin(), inverse.end());
    }));
    jobs.push_back(InPlace("Compositing", [](Image& i, int v) {
        // The source is 25 x 16 or larger, so each rectangle below stays inside its image: at v =
        // 7 the first source rectangle ends at column 19 and the second at row 15.
        Image src = MakeImage(v + 5);
        auto* d = reinterpret_cast<unsigned char*>(i.pixels.data());
        auto* s = reinterpret_cast<unsigned char*>(src.pixels.data());
        Effector::BlendNormal(d, i.width, i.height, {true, 2, 1, 12, 9}, s, src.width, src.height,
                              {true, v, 3, 12, 9});
        Effector::BlendAlphaMask(d, i.width, i.height, {true, 6, 4, 10, 8}, s, src.width,
                                 src.height, {true, 1, v, 10, 8});
    }));
    jobs.push_back(InPlace("Convolution", [](Image& i, int v) {
        // The first nine arguments add up to 1 + v, the same number as the tenth: for v = 2 that
        // is 7 - 4 = 3.
        ConvolutionMatrix sharpen(0, -1, 0, -1, 5 + v, -1, 0, -1, 0, 1 + v, v);
        Effector::Convolute(i.pixels.data(), i.width, i.height, sharpen);
        Effector::EdgeDetect(i.pixels.data(), i.width, i.height,
                             static_cast<Effector::EdgeDetectType>(v % 3), 10);
        Effector::Difference(i.pixels.data(), i.width, i.height, 5);
    }));
    jobs.push_back(InPlace("BoxBlurs", [](Image& i, int v) {
        // Only the first blur has a separate source; the two one-directional ones run in place on
        // its output.
        Words copy = i.pixels;
        Effector::BoxBlur(i.pixels.data(), copy.data(), i.width, i.height, 1 + v % 3);
        Effector::BoxBlurHorizontal(i.pixels.data(), i.pixels.data(), i.width, i.height, 2);
        Effector::BoxBlurVertical(i.pixels.data(), i.pixels.data(), i.width, i.height, 1 + v % 2);
        // Runs after the blurs, so that they still work on rows of i.width words.
        Effector::Transpose(i.pixels.data(), i.width, i.height);
    }));
    jobs.push_back(InPlace("RankFilters", [](Image& i, int v) {
        // One offset for each pixel, in row order. The first part runs from -2 to 2, the second
        // from -1 to 1 or, for odd variants, from 0 to 2: k = 9 gives {2, -1} at v = 0.
        std::vector<PointImpl<int>> offsets(i.pixels.size());
        for (size_t k = 0; k < offsets.size(); ++k)
            offsets[k] = {static_cast<int>(k % 5) - 2, static_cast<int>(k % 3) - 1 + v % 2};
        Effector::OffsetFilter(i.pixels.data(), i.width, i.height, offsets);
        Effector::Pixelate(i.pixels.data(), i.width, i.height / 2, 2 + v % 3, v % 2 == 0);
        Effector::Median(i.pixels.data(), i.width, i.height, 3);
        Effector::OilPaint(i.pixels.data(), i.width, i.height, 3, 3 + v % 2, 20);
    }));
    jobs.push_back(InPlace("MeanShift", [](Image& i, int v) {
        // Works on the first 8 rows only, which exist in every variant.
        Effector::MeanShift(i.pixels.data(), i.width, 8, 2, 20 + v);
    }));
    jobs.push_back(InPlace("LevelFilters", [](Image& i, int v) {
        Effector::EmbossGrid(i.pixels.data(), i.width, i.height, 4 + v % 3, 40, v % 2 == 0);
        Effector::Posterize(i.pixels.data(), i.width, i.height, 3 + v, 4, 5);
        // The region ends at row 9 + v, which stays within the image: at v = 7 that is 16 of 17
        // rows.
        RectImpl<int> region = {true, 2, 1, 10, 8 + v};
        Effector::Recolor(i.pixels.data(), i.width, i.height, region, 0x102030u, 0x405060u);
        // One column wider than the image and no lower, so it holds more than the i.width *
        // i.height words announced to Portrait: 294 against 280 for variant 0.
        Image src = MakeImage(v + 1);
        Effector::Portrait(i.pixels.data(), src.pixels.data(), i.width, i.height, 1.2f,
                           F(v, 0.5f, 0.1f));
        Effector::TestPortrait(i.pixels.data(), nullptr, i.width, i.height, 0.9f, 1.1f, 1.3f);
    }));
    jobs.push_back(InPlace("MotionBlur", [](Image& i, int v) {
        Effector::MotionBlur(i.pixels.data(), nullptr, i.width, i.height, 37u * v, 3 + v,
                             v % 2 == 0);
        const PointImpl<float> at = {F(v, 1.3f, 1.7f), 4.6f};
        // The pixel is computed before push_back can move the storage, and the next line asks for
        // data() again because the earlier pointer may no longer be valid.
        i.pixels.push_back(PixelUtil::GetBiLerpPixel(i.pixels.data(), i.width, i.height, at));
        i.pixels.push_back(PixelUtil::Blend(i.pixels.data(), 17));
    }));
}

// The position in this list is the index that jobs and expected share. The list is complete before
// the threads start and is only read afterwards.
std::vector<Job> AllJobs() {
    std::vector<Job> jobs;
    AddFlatJobs(jobs);
    AddKernelJobs(jobs);
    return jobs;
}

// Discards the line and touches no shared state, so it can be called from several threads at once
// without adding a race of its own.
void DropLine(int, const char*, const char*) {}

} // namespace

TEST(ConcurrentCalls, EveryEntryPointMatchesTheSequentialResults) {
    // Installed before the sequential pass, so both passes run with the same sink. The previous
    // one is kept because the setting outlives this test.
    const Native::Log::Sink previous = Native::Log::SetSink(DropLine);
    const std::vector<Job> jobs = AllJobs();
    const size_t count = jobs.size();

    // expected[j][v]: job j on variant v, one call after another on this thread.
    std::vector<std::vector<Words>> expected(count);
    for (size_t j = 0; j < count; ++j)
        for (int v = 0; v < s_Threads; ++v)
            expected[j].push_back(jobs[j].run(v));

    // Every thread runs every job on variants of its own, starting at a different job so that
    // different calls overlap, four times over; a mismatch is recorded and reported here.
    std::vector<std::vector<std::string>> mismatches(s_Threads);
    // A starting gate: each thread counts itself in and waits until the count is 0, so none begins
    // its jobs before all eight are running. Otherwise the first threads could be done before the
    // last one exists.
    std::atomic<int> waiting{s_Threads};
    std::vector<std::thread> threads;
    for (int t = 0; t < s_Threads; ++t)
        threads.emplace_back([&, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            for (int round = 0; round < 4; ++round)
                for (size_t k = 0; k < count; ++k) {
                    // Thread 1 starts at job 3 and thread 7 at job 21; the modulo wraps, so each
                    // round still covers every job once.
                    const size_t j = (k + static_cast<size_t>(t) * 3) % count;
                    // Within a round the eight threads have eight different variants, and a thread
                    // moves on by 3 each round: thread 0 runs 0, 3, 6 and 1.
                    const int v = (t + round * 3) % s_Threads;
                    if (jobs[j].run(v) != expected[j][v])
                        mismatches[t].push_back(jobs[j].name + " variant " + std::to_string(v));
                }
        });
    // The join must come before the sink is restored and the mismatches are read, as a running
    // thread may still use both.
    for (std::thread& thread : threads)
        thread.join();
    Native::Log::SetSink(previous);

    for (int t = 0; t < s_Threads; ++t)
        for (const std::string& m : mismatches[t])
            ADD_FAILURE() << "thread " << t << ": " << m << " differs from the sequential call";
    // The jobs must produce something to compare.
    for (size_t j = 0; j < count; ++j)
        EXPECT_FALSE(expected[j][0].empty()) << jobs[j].name;
}
