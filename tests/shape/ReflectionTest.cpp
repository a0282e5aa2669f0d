/*
 * Runs ImageEffect's two reflections on small images and compares the resulting words, sizes and
 * offsets with values worked out by hand or built with the Effector kernels. Reflection yields an
 * upside-down strip whose height follows endPos, while ReflectionEx transforms the whole image,
 * fades it and then blurs it. Both replace the contents of the vector they are given and return an
 * offset for placing it. Most tests go through Reflect, which works on a copy, but the refusal
 * test calls the effect directly to watch the caller's own vector.
 */
#include "shape/ImageEffect.h"
#include "shape/TransformedSize.h"

#include "color/Color.h"
#include "imageeffect/Effector.h"
#include "support/PixelAssert.h"
#include "util/Degree.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Quor::ImageEffect::Effector;
using Quor::Type::RectImpl;
using Quor::Util::Degree;
using namespace Quor::Shape::Render;

namespace {

using Pixels = std::vector<unsigned int>;
using Scale = std::pair<float, float>;

// The defaults describe a plain mirror image: scaleY -1 turns it upside down, both alphas at 1
// mean no fade, and endPos 1 keeps the full height. A test then sets only what it is about.
struct ReflectArgs {
    float blurRadius = 0;
    float direction = 0;
    float distance = 0;
    int align = TopLeft;
    float startAlpha = 1, startPos = 0, endAlpha = 1, endPos = 1;
    float fadeDirection = 90;
    float scaleX = 1, scaleY = -1;
    float skewX = 0, skewY = 0;
    Scale pixelScale = {1, 1};
    RectImpl<int> rect = {true, 0, 0, 0, 0}; // (0, 0, width, height) when its width is 0
};

// Selects the call made by Reflect: Plain runs Reflection, Transformed runs ReflectionEx. Their
// argument lists are the same, so one ReflectArgs serves both.
enum class Kind { Plain, Transformed };

struct Result {
    Pixels pixels;
    EffectOffset offset;
};

// The pixels come in by value because the effect overwrites its vector; a caller can therefore
// reuse one source image for several runs. A rect of width 0 stands for the whole image, so a
// shape of zero width cannot be tested through this helper.
Result Reflect(Kind kind, Pixels pixels, unsigned int width, unsigned int height,
               const ReflectArgs& a, bool reservedFlag = false) {
    ImageEffect effect;
    const RectImpl<int> rect =
        a.rect.width != 0
            ? a.rect
            : RectImpl<int>{true, 0, 0, static_cast<int>(width), static_cast<int>(height)};
    const Degree direction(a.direction), fade(a.fadeDirection), skewX(a.skewX), skewY(a.skewY);
    const RectAlignStyle align = static_cast<RectAlignStyle>(a.align);
    const EffectOffset offset =
        kind == Kind::Plain
            ? effect.Reflection(pixels, width, height, a.blurRadius, direction, a.distance, align,
                                a.startAlpha, a.startPos, a.endAlpha, a.endPos, fade, a.scaleX,
                                a.scaleY, skewX, skewY, reservedFlag, rect, a.pixelScale)
            : effect.ReflectionEx(pixels, width, height, a.blurRadius, direction, a.distance, align,
                                  a.startAlpha, a.startPos, a.endAlpha, a.endPos, fade, a.scaleX,
                                  a.scaleY, skewX, skewY, reservedFlag, rect, a.pixelScale);
    return {pixels, offset};
}

// Rows of distinct words, with uneven alpha: row r, column c.
Pixels Rows(unsigned int width, unsigned int height) {
    // The alpha cycles through 40, 90, 140, 190 and 240, so no pixel is fully clear or fully
    // opaque. Row and column sit in the green and blue bytes, which keeps words distinct up to 256
    // rows and columns: row 2, column 1 is 0xBE000201.
    Pixels image(size_t(width) * height);
    for (unsigned int r = 0; r < height; ++r)
        for (unsigned int c = 0; c < width; ++c)
            image[r * width + c] = ((40u + 50u * ((r + c) % 5)) << 24) | (r << 8) | c;
    return image;
}

// Reverses the order of the rows but not of the columns. For height 4, row 0 comes from row 3.
Pixels UpsideDown(const Pixels& image, unsigned int width, unsigned int height) {
    Pixels flipped(image.size());
    for (unsigned int r = 0; r < height; ++r)
        for (unsigned int c = 0; c < width; ++c)
            flipped[r * width + c] = image[(height - 1 - r) * width + c];
    return flipped;
}

// Applies the fade kernel itself to the expected pixels, so a comparison checks the end points and
// alphas the effect passes to the kernel, not the kernel's own arithmetic.
Pixels Faded(Pixels image, int width, int height, int x0, int y0, int x1, int y1, int alpha0,
             int alpha1) {
    Effector::AddGradientAlpha(image.data(), width, height, x0, y0, x1, y1, alpha0, alpha1);
    return image;
}

} // namespace

TEST(Reflection, StripIsTheBottomRowsUpsideDown) {
    // Rows R0..R3 of a 3 x 4 image: endPos 0.5 gives R3, R2; endPos 1 the whole image upside
    // down. No fade at full opacity on both ends, semi-transparent pixels included.
    const Pixels image = Rows(3, 4);
    ReflectArgs a;
    a.endPos = 0.5f;
    const Pixels flipped = UpsideDown(image, 3, 4);
    // 0.5 x 4 rows makes 2 rows of 3 words, the first six words of the flipped image.
    EXPECT_EQ(Reflect(Kind::Plain, image, 3, 4, a).pixels,
              Pixels(flipped.begin(), flipped.begin() + 6));
    a.endPos = 1;
    EXPECT_EQ(Reflect(Kind::Plain, image, 3, 4, a).pixels, UpsideDown(image, 3, 4));
    EXPECT_EQ(Reflect(Kind::Plain, image, 3, 4, a, true).pixels, UpsideDown(image, 3, 4))
        << "reservedFlag changes nothing";
}

TEST(Reflection, StripTallerThanTheImageKeepsItsHeight) {
    // endPos 2 on a 3 x 2 image: 4 rows, R1, R0, then transparent black (not read from before
    // the image).
    const Pixels image = Rows(3, 2);
    ReflectArgs a;
    a.endPos = 2;
    const Result tall = Reflect(Kind::Plain, image, 3, 2, a);
    Pixels expected = UpsideDown(image, 3, 2);
    // The flipped image fills 6 words; the resize appends 6 zero words for rows 2 and 3, which
    // have no source row.
    expected.resize(12, 0u);
    EXPECT_TRUE(QuorTest::SamePixels(expected, tall.pixels, 3, "endPos 2"));
}

TEST(Reflection, FadeRampEndPoints) {
    // The ramp's end points as the worked examples give them, checked through the fade kernel on
    // the reflected pixels.
    const Pixels opaque(100 * 50, 0xFF204060u);
    // The field rows is the height of the result, which the ramp is laid over: 25 for the half
    // strip and 50 otherwise. The end alpha is 0 in each case, so only alpha0 is listed.
    struct Case {
        const char* name;
        Kind kind;
        float fadeDirection, startAlpha, endPos;
        int rows, x0, y0, x1, y1, alpha0;
    };
    // A fade to the right runs through the middle row, from (0, 25) to (100, 25). An opacity of
    // 0.99 becomes 0.99 x 255 = 252.45, cut to 252.
    const Case cases[] = {
        // Down over 100 x 50: (50, 0) to (49, 49), from the float right angle and truncation.
        {"transformed, down", Kind::Transformed, 90, 1, 1, 50, 50, 0, 49, 49, 255},
        {"transformed, right", Kind::Transformed, 0, 1, 1, 50, 0, 25, 100, 25, 255},
        // A 25-row strip: (50, 0) to (50, 12); its lower half keeps the last ramp value.
        {"plain strip, down", Kind::Plain, 90, 1, 0.5f, 25, 50, 0, 50, 12, 255},
        {"start alpha 0.99", Kind::Plain, 0, 0.99f, 1, 50, 0, 25, 100, 25, 252},
    };
    for (const Case& c : cases) {
        ReflectArgs a;
        a.fadeDirection = c.fadeDirection;
        a.startAlpha = c.startAlpha;
        a.endAlpha = 0;
        a.endPos = c.endPos;
        const Result result = Reflect(c.kind, opaque, 100, 50, a);
        // The source has one colour throughout, so flipping it or taking a strip changes nothing.
        // Any difference must come from the fade.
        const Pixels expected = Faded(Pixels(100 * c.rows, 0xFF204060u), 100, c.rows, c.x0, c.y0,
                                      c.x1, c.y1, c.alpha0, 0);
        EXPECT_TRUE(QuorTest::SamePixels(expected, result.pixels, 100, c.name));
    }
}

TEST(Reflection, FadeAlphasAreClampedToOpacities) {
    // Opacities above 1 count as 1 (so 1.5 and 2 mean no fade: semi-transparent alpha kept) and
    // below 0 as 0; unclamped they would become ramp values outside 0..255.
    const Pixels image = Rows(4, 6);
    for (Kind kind : {Kind::Plain, Kind::Transformed}) {
        ReflectArgs full, over;
        over.startAlpha = 1.5f;
        over.endAlpha = 2;
        EXPECT_EQ(Reflect(kind, image, 4, 6, over).pixels, Reflect(kind, image, 4, 6, full).pixels);
        ReflectArgs zero, under;
        zero.endAlpha = 0;
        under.endAlpha = -0.5f;
        EXPECT_EQ(Reflect(kind, image, 4, 6, under).pixels,
                  Reflect(kind, image, 4, 6, zero).pixels);
        // Guards the comparisons above: if the fade did nothing at all, they would still pass, but
        // this one would fail.
        EXPECT_NE(Reflect(kind, image, 4, 6, zero).pixels, Reflect(kind, image, 4, 6, full).pixels);
    }
}

TEST(Reflection, OffsetsAndSizes) {
    // 100 x 50 reflected below the shape (align Bottom, scaleY -1): the top edge on the shape's
    // bottom edge. The plain reflection's offset includes the blur margin its pixels lack.
    struct Case {
        const char* name;
        float blurRadius, distance;
        int x, y;
        unsigned int exWidth, exHeight;
    };
    // Mirroring about the bottom edge y = 50 maps the image onto 50 to 100, so its top is at 50.
    // Blur 2 moves the corner out to (-2, 48) and enlarges the transformed result to 104 x 54,
    // while the plain one stays 100 x 50.
    const Case cases[] = {
        {"on the bottom edge", 0, 0, 0, 50, 100, 50},
        {"moved down 5", 0, 5, 0, 55, 100, 50},
        {"blur 2", 2, 0, -2, 48, 104, 54},
    };
    const Pixels image(100 * 50, 0xFF000000u);
    for (const Case& c : cases) {
        ReflectArgs a;
        a.align = Bottom;
        a.direction = 90;
        a.blurRadius = c.blurRadius;
        a.distance = c.distance;
        const Result plain = Reflect(Kind::Plain, image, 100, 50, a);
        const Result ex = Reflect(Kind::Transformed, image, 100, 50, a);
        EXPECT_EQ(plain.pixels.size(), 100u * 50u) << c.name;
        EXPECT_EQ(ex.pixels.size(), size_t(c.exWidth) * c.exHeight) << c.name;
        for (const Result* r : {&plain, &ex}) {
            EXPECT_EQ(r->offset.x, c.x) << c.name;
            EXPECT_EQ(r->offset.y, c.y) << c.name;
        }
    }
    // A corner 1e30 pixels to the left does not fit an int, so the offset must saturate at
    // INT_MIN.
    ReflectArgs far;
    far.distance = 1e30f;
    far.direction = 180;
    EXPECT_EQ(Reflect(Kind::Plain, image, 100, 50, far).offset.x, INT_MIN) << "no overflow";
}

// A caller may size its layout with GetTransformedSize before rendering, so the query and both
// effects must agree on width x height, including under skew, mirroring and uneven pixel scales.
TEST(ReflectionEx, SameSizeAsTheSizeQueryAndTheOuterShadow) {
    struct Case {
        float scaleX, scaleY, skewX, skewY, blur;
        Scale pixelScale;
    };
    // In the second case the factors 0.5 and -0.7 send the outer shadow through its resize step,
    // which ReflectionEx lacks. The output size must not depend on that.
    const Case cases[] = {{1, -1, 0, 0, 0, {1, 1}},
                          {0.5f, -0.7f, 20, 0, 3, {2, 0.5f}},
                          {1.3f, 1, 0, 30, 1, {1, 1}},
                          {-2, 0.4f, 10, 40, 2.5f, {1, 2}}};
    const Pixels image = Rows(13, 9);
    for (const Case& c : cases) {
        ReflectArgs a;
        a.scaleX = c.scaleX;
        a.scaleY = c.scaleY;
        a.skewX = c.skewX;
        a.skewY = c.skewY;
        a.blurRadius = c.blur;
        a.pixelScale = c.pixelScale;
        const TransformedSize size = GetTransformedSize(13, 9, c.scaleX, c.scaleY, Degree(c.skewX),
                                                        Degree(c.skewY), c.blur, c.pixelScale);
        // OuterShadow replaces the contents of its vector, so it gets a copy and the image stays
        // usable for the next case.
        Pixels shadow = image;
        ImageEffect effect;
        effect.OuterShadow(shadow, 13, 9, Quor::Shape::Render::Color(255, 0, 0, 0), c.blur,
                           Degree(0), 0, TopLeft, c.scaleX, c.scaleY, Degree(c.skewX),
                           Degree(c.skewY), false, {true, 0, 0, 13, 9}, c.pixelScale);
        const size_t words = size_t(size.width) * size.height;
        EXPECT_EQ(Reflect(Kind::Transformed, image, 13, 9, a).pixels.size(), words);
        EXPECT_EQ(shadow.size(), words);
    }
}

TEST(ReflectionEx, TransformsWithoutResizingThenBlurs) {
    // Upside down at 1 x -1: the image itself, no background. At 0.5 the transform samples
    // nearest pixels (never resized first): every word is a source word or transparent white.
    const Pixels image = Rows(8, 6);
    ReflectArgs a;
    EXPECT_EQ(Reflect(Kind::Transformed, image, 8, 6, a).pixels, UpsideDown(image, 8, 6));
    // Both factors are now positive, so this result is not flipped; 8 x 6 halves to 4 x 3. A
    // resize that averages neighbours would produce words found nowhere in the source.
    a.scaleX = a.scaleY = 0.5f;
    const Result small = Reflect(Kind::Transformed, image, 8, 6, a);
    ASSERT_EQ(small.pixels.size(), 4u * 3u);
    for (unsigned int word : small.pixels) {
        // Output pixels that no source pixel reaches hold white with alpha 0, the background value
        // given to the transform.
        bool known = word == 0x00FFFFFFu;
        for (unsigned int s : image)
            known |= word == s;
        EXPECT_TRUE(known) << QuorTest::Hex(word);
    }

    // The blur runs on all channels at full size after the fade, with the radius times the
    // pixel scale on each axis.
    ReflectArgs blurred;
    // Radius 2 times the pixel scale (2, 1) gives 4 across and 2 down, so the output is 8 + 2 x 4
    // = 16 by 6 + 2 x 2 = 10.
    blurred.blurRadius = 2;
    blurred.pixelScale = {2, 1};
    blurred.endAlpha = 0.5f;
    const Result result = Reflect(Kind::Transformed, image, 8, 6, blurred);
    // The expected pixels repeat the steps in order: transform, fade, blur. Blurring first would
    // spread unfaded alpha into neighbouring rows and give different words. The end opacity 0.5
    // becomes 127, as 127.5 is cut.
    Pixels expected(16 * 10, 0u);
    Effector::Transform(expected.data(), 16, 10, image.data(), 8, 6, 1, -1, Degree(0), Degree(0),
                        0x00FFFFFFu, false);
    // Margins 4 and 2: 16 x 10. Down over it from 0 to 1: (8, 0) to (7, 9).
    expected = Faded(expected, 16, 10, 8, 0, 7, 9, 255, 127);
    Effector::Blur(expected.data(), expected.data(), 16, 10, 4, 2);
    EXPECT_TRUE(QuorTest::SamePixels(expected, result.pixels, 16, "blurred"));
}

TEST(Reflection, RefusalsLeaveTheVectorAlone) {
    struct Case {
        const char* name;
        Kind kind;
        unsigned int width, height;
        size_t words;
        float startPos, endPos, blurRadius, scaleX;
        Scale pixelScale;
    };
    // Each row breaks one condition. The blur extent 1 x -2 is negative although the radius is
    // not; 8 words are too few for 3 x 3; 0.3 x 3 = 0.9 rows is cut to 0; and scaleX 0 leaves the
    // transformed output without width.
    const Case cases[] = {
        {"both positions 0", Kind::Plain, 3, 3, 9, 0, 0, 0, 1, {1, 1}},
        {"both positions 0, transformed", Kind::Transformed, 3, 3, 9, 0, 0, 0, 1, {1, 1}},
        {"negative blur", Kind::Plain, 3, 3, 9, 0, 1, -1, 1, {1, 1}},
        {"negative blur extent", Kind::Transformed, 3, 3, 9, 0, 1, 1, 1, {1, -2}},
        {"width 0", Kind::Transformed, 0, 3, 9, 0, 1, 0, 1, {1, 1}},
        {"height 0", Kind::Plain, 3, 0, 9, 0, 1, 0, 1, {1, 1}},
        {"no storage", Kind::Plain, 3, 3, 0, 0, 1, 0, 1, {1, 1}},
        {"short vector", Kind::Transformed, 3, 3, 8, 0, 1, 0, 1, {1, 1}},
        {"strip of 0 rows (0.3 x 3)", Kind::Plain, 3, 3, 9, 0, 0.3f, 0, 1, {1, 1}},
        {"negative endPos", Kind::Plain, 3, 3, 9, 0, -1, 0, 1, {1, 1}},
        {"no output pixels", Kind::Transformed, 3, 3, 9, 0, 1, 0, 0, {1, 1}},
    };
    for (const Case& c : cases) {
        // The effect is called directly here, since Reflect would pass a copy and hide a change to
        // the caller's storage.
        Pixels pixels(c.words, 0xFF123456u);
        const unsigned int* data = pixels.data();
        ImageEffect effect;
        const Degree none(0);
        // A rectangle away from the origin and a move of 4 give the placement something to work
        // out, so an offset of (0, 0) points to the refusal rather than to a result that happens
        // to be zero.
        const RectImpl<int> rect = {true, 2, 2, 3, 3};
        const EffectOffset offset =
            c.kind == Kind::Plain
                ? effect.Reflection(pixels, c.width, c.height, c.blurRadius, none, 4, Bottom, 1,
                                    c.startPos, 0, c.endPos, none, c.scaleX, -1, none, none, false,
                                    rect, c.pixelScale)
                : effect.ReflectionEx(pixels, c.width, c.height, c.blurRadius, none, 4, Bottom, 1,
                                      c.startPos, 0, c.endPos, none, c.scaleX, -1, none, none,
                                      false, rect, c.pixelScale);
        EXPECT_EQ(offset.x, 0) << c.name;
        EXPECT_EQ(offset.y, 0) << c.name;
        // The same address shows that the storage was not swapped or reallocated, which equal
        // contents alone would not reveal.
        EXPECT_EQ(pixels.data(), data) << c.name;
        EXPECT_EQ(pixels, Pixels(c.words, 0xFF123456u)) << c.name;
    }
}
