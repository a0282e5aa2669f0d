#include "shape/ImageEffect.h"
#include "shape/TransformedSize.h"
#include "support/ImageWords.h"

#include "color/Color.h"
#include "imageeffect/Effector.h"
#include "shape/EffectBuffer.h"
#include "shape/ImageEffectUtil.h"
#include "support/PixelAssert.h"
#include "util/Degree.h"
#include "util/MathUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

using Quor::ImageEffect::Effector;
using Quor::Type::RectImpl;
using Quor::Util::Degree;
using Quor::Util::MathUtil;
using QuorTest::ShapeImage;
using namespace Quor::Shape::Render;

namespace {

using Pixels = std::vector<unsigned int>;
using Scale = std::pair<float, float>;

struct ShadowArgs {
    float blurRadius = 0;
    float direction = 0;
    float distance = 0;
    int align = TopLeft;
    float scaleX = 1, scaleY = 1;
    float skewX = 0, skewY = 0;
    Scale pixelScale = {1, 1};
    RectImpl<int> rect = {true, 0, 0, 0, 0}; // (0, 0, width, height) when its width is 0
};

struct Shadow {
    Pixels pixels;
    EffectOffset offset;
};

RectImpl<int> ShapeRect(const ShadowArgs& a, unsigned int width, unsigned int height) {
    if (a.rect.width != 0)
        return a.rect;
    return {true, 0, 0, static_cast<int>(width), static_cast<int>(height)};
}

Shadow RunShadow(Pixels pixels, unsigned int width, unsigned int height, const Color& color,
                 const ShadowArgs& a, bool reservedFlag = false) {
    ImageEffect effect;
    const EffectOffset offset = effect.OuterShadow(
        pixels, width, height, color, a.blurRadius, Degree(a.direction), a.distance,
        static_cast<RectAlignStyle>(a.align), a.scaleX, a.scaleY, Degree(a.skewX), Degree(a.skewY),
        reservedFlag, ShapeRect(a, width, height), a.pixelScale);
    return {pixels, offset};
}

unsigned int ExpectedWord(const Color& c) {
    return (unsigned(c.GetA()) << 24) | (unsigned(c.GetR()) << 16) | (unsigned(c.GetG()) << 8) |
           c.GetB();
}

// The shadow made the plain way, with whole-word kernels: silhouette, transform (after a resize
// for small factors), blur of the alpha on a reduced copy. The effect works on the alpha alone
// and must give the same words.
Pixels ReferenceShadow(const Pixels& image, unsigned int width, unsigned int height,
                       const Color& color, const ShadowArgs& a) {
    const float fx = a.pixelScale.first, fy = a.pixelScale.second;
    const TransformedSize size =
        GetTransformedSize(width, height, a.scaleX, a.scaleY, Degree(a.skewX), Degree(a.skewY),
                           a.blurRadius, a.pixelScale);
    const int ow = size.width, oh = size.height;
    const unsigned int c = ExpectedWord(color);
    Pixels output(static_cast<size_t>(ow) * oh, 0u);
    Pixels source = image;
    unsigned int sw = width, sh = height;
    const bool direct = a.scaleX > 0.6f && a.scaleY > 0.6f;
    if (!direct) {
        sw = MathUtil::Ceil(double(width) * std::fabs(double(a.scaleX)));
        sh = MathUtil::Ceil(double(height) * std::fabs(double(a.scaleY)));
        Pixels resized(size_t(sw) * sh, 0u);
        ImageEffectUtil::ResampleImage(reinterpret_cast<unsigned char*>(resized.data()), sw, sh,
                                       reinterpret_cast<unsigned char*>(source.data()), width,
                                       height);
        source.swap(resized);
    }
    Pixels silhouette(source.size(), 0u);
    Effector::CopyAlphaImage(silhouette.data(), sw, sh, source.data(), sw, sh, 0, 0, c);
    Effector::Transform(output.data(), ow, oh, silhouette.data(), sw, sh, a.scaleX, a.scaleY,
                        -Degree(a.skewX), -Degree(a.skewY), c & 0x00FFFFFFu, !direct);
    if (a.blurRadius * fx != 0 || a.blurRadius * fy != 0) {
        int s, u;
        float rx, ry;
        if (fx > 1 || fy > 1) {
            s = MathUtil::Ceil(float(ow) / fx);
            u = MathUtil::Ceil(float(oh) / fy);
            rx = ry = a.blurRadius;
        } else {
            s = MathUtil::Ceil(float(ow) * 0.25f);
            u = MathUtil::Ceil(float(oh) * 0.25f);
            rx = a.blurRadius * fx * 0.25f;
            ry = a.blurRadius * fy * 0.25f;
        }
        Pixels copy(size_t(s) * u, 0u);
        ImageEffectUtil::ResampleImage(reinterpret_cast<unsigned char*>(copy.data()), s, u,
                                       reinterpret_cast<unsigned char*>(output.data()), ow, oh);
        Effector::BlurAlpha(copy.data(), copy.data(), s, u, rx, ry);
        ImageEffectUtil::ResampleImage(reinterpret_cast<unsigned char*>(output.data()), ow, oh,
                                       reinterpret_cast<unsigned char*>(copy.data()), s, u);
    }
    return output;
}

Pixels Opaque(unsigned int width, unsigned int height, unsigned int word = 0xFF336699u) {
    return Pixels(size_t(width) * height, word);
}

} // namespace

TEST(OuterShadow, MatchesTheWholeWordRecipe) {
    // Each path of the effect (direct transform, resize first, both blur grids) against the
    // recipe run with whole-word kernels.
    struct Case {
        const char* name;
        ShadowArgs args;
        Color color;
    };
    const Color gray(200, 10, 20, 30);
    const Color opaqueRed(255, 255, 0, 0);
    auto args = [](float blur, float sx, float sy, float kx, float ky, Scale ps) {
        ShadowArgs a;
        a.blurRadius = blur;
        a.scaleX = sx;
        a.scaleY = sy;
        a.skewX = kx;
        a.skewY = ky;
        a.pixelScale = ps;
        return a;
    };
    const Case cases[] = {
        {"direct, no blur", args(0, 1, 1, 0, 0, {1, 1}), gray},
        {"direct, quarter grid", args(4, 1, 1, 0, 0, {1, 1}), opaqueRed},
        {"direct, enlarged and skewed", args(3, 1.5f, 0.8f, 20, -10, {1, 1}), gray},
        {"direct, mirrored", args(2.5f, -1.0f, 1.0f, 0, 0, {1, 1}),
         gray}, // -1 takes the resize path
        {"direct, scaled grid", args(3, 1, 1, 0, 0, {2, 2}), opaqueRed},
        {"scaled grid on one axis", args(3, 1, 1, 0, 0, {2, 0.5f}), gray},
        {"scaled grid with x below 1", args(2, 1, 1, 10, 0, {0.75f, 1.5f}), gray},
        {"quarter grid, small scale", args(5, 1, 1, 0, 0, {0.5f, 0.8f}), gray},
        {"resize at 0.6", args(2, 0.6f, 0.6f, 0, 0, {1, 1}), gray},
        {"resize, mirrored and skewed", args(2, -0.5f, 0.9f, 0, 30, {1, 1}), opaqueRed},
        {"resize, upside down", args(0, 1, -1, 0, 0, {1, 1}), gray},
        {"resize, enlarged other axis", args(1, 0.4f, 2.5f, 15, 5, {1, 1}), gray},
        {"resize, scaled grid", args(4, 0.3f, 0.3f, 0, 0, {3, 1.25f}), opaqueRed},
        {"negative radius and factors", args(-2, 1, 1, 0, 0, {-1, -1}), gray},
    };
    // The small image has odd sizes (rows of alpha bytes padded to whole pixels); the larger one
    // spans several tiles and strips of the alpha planes.
    for (const auto& dims : {std::pair<unsigned int, unsigned int>{37, 23}, {150, 97}}) {
        const unsigned int width = dims.first, height = dims.second;
        const Pixels image = ShapeImage(width, height);
        for (const Case& c : cases) {
            const Shadow shadow = RunShadow(image, width, height, c.color, c.args);
            const Pixels expected = ReferenceShadow(image, width, height, c.color, c.args);
            const TransformedSize size = GetTransformedSize(
                width, height, c.args.scaleX, c.args.scaleY, Degree(c.args.skewX),
                Degree(c.args.skewY), c.args.blurRadius, c.args.pixelScale);
            EXPECT_TRUE(QuorTest::SamePixels(expected, shadow.pixels, size.width,
                                             c.name + (" at " + std::to_string(width))));
        }
    }
}

TEST(OuterShadow, WorkedExampleSizeOffsetAndColour) {
    // 100 x 50 opaque, blur 4: 108 x 58, offset (-4, -4); a move of 10 to the right changes the
    // offset only. Every word carries the shadow colour, only the alpha varies.
    const Pixels image = Opaque(100, 50);
    const Color color(255, 0x12, 0x34, 0x56);
    ShadowArgs a;
    a.blurRadius = 4;
    const Shadow still = RunShadow(image, 100, 50, color, a);
    ASSERT_EQ(still.pixels.size(), 108u * 58u);
    EXPECT_EQ(still.offset.x, -4);
    EXPECT_EQ(still.offset.y, -4);
    bool sawFaint = false;
    for (unsigned int word : still.pixels) {
        ASSERT_EQ(word & 0x00FFFFFFu, 0x123456u);
        sawFaint |= (word >> 24) > 0 && (word >> 24) < 200;
    }
    EXPECT_TRUE(sawFaint) << "the edge is blurred";
    EXPECT_LT(still.pixels[0] >> 24, 64u) << "the corner is faint";
    EXPECT_EQ(still.pixels[29 * 108 + 54] >> 24, 254u) << "the middle keeps the full alpha";

    a.distance = 10;
    const Shadow moved = RunShadow(image, 100, 50, color, a);
    EXPECT_EQ(moved.offset.x, 6);
    EXPECT_EQ(moved.offset.y, -4);
    EXPECT_EQ(moved.pixels, still.pixels);
    EXPECT_EQ(RunShadow(image, 100, 50, color, a, true).pixels, still.pixels)
        << "reservedFlag changes nothing";
}

TEST(OuterShadow, SilhouetteWithoutBlur) {
    // Opaque shape, opaque colour: the silhouette carries 254; outside it the colour with alpha 0.
    // The shape is the middle 2 x 2 of a 4 x 4 image; a scale of 1.5 makes a 6 x 6 output.
    Pixels image(16, 0x00000000u);
    for (int i : {5, 6, 9, 10})
        image[i] = 0xFF00FF00u;
    ShadowArgs a;
    a.scaleX = a.scaleY = 1.5f;
    const Shadow shadow = RunShadow(image, 4, 4, Color(255, 1, 2, 3), a);
    ASSERT_EQ(shadow.pixels.size(), 36u);
    // Source centre 1.5 on output centre 2.5: output column x samples source column
    // (int)((x - 2.5) / 1.5 + 2), so columns 1 to 3 reach source columns 1 and 2.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 3;
            EXPECT_EQ(shadow.pixels[y * 6 + x], inside ? 0xFE010203u : 0x00010203u)
                << x << "," << y;
        }
}

TEST(OuterShadow, SmallFactorsResizeFirst) {
    // A checkerboard at 0.6 is averaged by the resize (grey alphas appear); at 0.61 the
    // nearest-pixel transform only picks black or clear squares.
    const unsigned int n = 20;
    Pixels board(n * n);
    for (unsigned int y = 0; y < n; ++y)
        for (unsigned int x = 0; x < n; ++x)
            board[y * n + x] = ((x + y) % 2) ? 0xFF000000u : 0x00000000u;
    auto alphas = [&](float scale) {
        ShadowArgs a;
        a.scaleX = a.scaleY = scale;
        std::vector<bool> seen(256, false);
        for (unsigned int word : RunShadow(board, n, n, Color(255, 0, 0, 0), a).pixels)
            seen[word >> 24] = true;
        return seen;
    };
    const std::vector<bool> resized = alphas(0.6f), direct = alphas(0.61f);
    int resizedLevels = 0, directLevels = 0;
    for (int v = 0; v < 256; ++v) {
        resizedLevels += resized[v];
        directLevels += direct[v];
    }
    EXPECT_GT(resizedLevels, 2);
    EXPECT_EQ(directLevels, 2);
    EXPECT_TRUE(direct[0] && direct[254]);
}

TEST(OuterShadow, UpsideDownMirrorsTheSilhouette) {
    // Top row opaque, bottom row clear: with scaleY -1 the bottom row of the shadow is the opaque
    // one, on an output the size of the image.
    Pixels image = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0u, 0u};
    ShadowArgs a;
    a.scaleY = -1;
    const Shadow shadow = RunShadow(image, 3, 2, Color(255, 0, 0, 0), a);
    EXPECT_EQ(shadow.pixels, Pixels({0u, 0u, 0u, 0xFE000000u, 0xFE000000u, 0xFE000000u}));
}

TEST(OuterShadow, BlurGridSizes) {
    // The reduced copy decides how far the blur reaches. On the pixel-scale grid (2, 0.5) the
    // copy is Ceil(OW / 2) x Ceil(OH / 0.5): the radius, unscaled there, reaches 2 x 3 output
    // pixels across and 0.5 x 3 down. A single opaque pixel in a large clear image shows it.
    Pixels image(41 * 41, 0u);
    image[20 * 41 + 20] = 0xFF000000u;
    ShadowArgs a;
    a.blurRadius = 3;
    a.pixelScale = {2, 0.5f};
    const Shadow shadow = RunShadow(image, 41, 41, Color(255, 0, 0, 0), a);
    const int ow = 41 + 2 * 6, oh = 41 + 2 * 2;
    ASSERT_EQ(shadow.pixels.size(), size_t(ow * oh));
    int left = ow, right = -1, top = oh, bottom = -1;
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x)
            if (shadow.pixels[y * ow + x] >> 24) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    EXPECT_GT(right - left, 2 * (bottom - top)) << "wider reach across than down";
    EXPECT_EQ(shadow.offset.x, -6);
    EXPECT_EQ(shadow.offset.y, -2);
}

TEST(OuterShadow, OffsetAboutTheAnchor) {
    // The image rectangle (0, 0, 100, 50) halved about the bottom-right corner (110, 70) of the
    // shape (10, 20, 100, 50) has its corner at (55, 35), 45 and 15 from the shape's corner. With
    // blur 2 and pixel scale (1, 2) the margins move it 2 and 4 further out.
    const Pixels image = Opaque(100, 50);
    ShadowArgs a;
    a.scaleX = a.scaleY = 0.5f;
    a.align = BottomRight;
    a.rect = {true, 10, 20, 100, 50};
    Shadow shadow = RunShadow(image, 100, 50, Color(255, 0, 0, 0), a);
    EXPECT_EQ(shadow.pixels.size(), 50u * 25u);
    EXPECT_EQ(shadow.offset.x, 45);
    EXPECT_EQ(shadow.offset.y, 15);
    a.blurRadius = 2;
    a.pixelScale = {1, 2};
    shadow = RunShadow(image, 100, 50, Color(255, 0, 0, 0), a);
    EXPECT_EQ(shadow.pixels.size(), 54u * 33u);
    EXPECT_EQ(shadow.offset.x, 43);
    EXPECT_EQ(shadow.offset.y, 11);
}

TEST(OuterShadow, FarOffsetsSaturate) {
    // A move of 1e30 pixels: the rounded corner saturates, and its negation must not overflow.
    const Pixels image = Opaque(4, 4);
    ShadowArgs a;
    a.distance = 1e30f;
    EXPECT_EQ(RunShadow(image, 4, 4, Color(255, 0, 0, 0), a).offset.x, INT_MAX);
    a.direction = 180;
    EXPECT_EQ(RunShadow(image, 4, 4, Color(255, 0, 0, 0), a).offset.x, INT_MIN);
}

TEST(OuterShadow, RefusalsLeaveTheVectorAlone) {
    struct Case {
        const char* name;
        unsigned int width, height;
        size_t words;
        ShadowArgs args;
    };
    ShadowArgs negativeBlur;
    negativeBlur.blurRadius = -1;
    ShadowArgs negativeFactor;
    negativeFactor.blurRadius = 1;
    negativeFactor.pixelScale = {1, -1};
    ShadowArgs zeroScale;
    zeroScale.scaleX = 0;
    ShadowArgs zeroScaleBlurred = zeroScale;
    zeroScaleBlurred.blurRadius = 2;
    ShadowArgs nanScale;
    nanScale.scaleY = std::nanf("");
    const Case cases[] = {
        {"width 0", 0, 4, 16, {}},
        {"height 0", 4, 0, 16, {}},
        {"negative blur", 4, 4, 16, negativeBlur},
        {"negative blur extent on y", 4, 4, 16, negativeFactor},
        {"zero scale, no output", 4, 4, 16, zeroScale},
        {"zero scale with a blur margin", 4, 4, 16, zeroScaleBlurred},
        {"NaN scale", 4, 4, 16, nanScale},
        {"vector shorter than the image", 4, 4, 15, {}},
        {"vector without storage", 4, 4, 0, {}},
    };
    for (const Case& c : cases) {
        Pixels pixels(c.words, 0xFF808080u);
        const unsigned int* data = pixels.data();
        ImageEffect effect;
        const ShadowArgs& a = c.args;
        const EffectOffset offset =
            effect.OuterShadow(pixels, c.width, c.height, Color(255, 0, 0, 0), a.blurRadius,
                               Degree(0), 5, TopLeft, a.scaleX, a.scaleY, Degree(a.skewX),
                               Degree(a.skewY), false, {true, 3, 3, 4, 4}, a.pixelScale);
        EXPECT_EQ(offset.x, 0) << c.name;
        EXPECT_EQ(offset.y, 0) << c.name;
        EXPECT_EQ(pixels.data(), data) << c.name;
        EXPECT_EQ(pixels, Pixels(c.words, 0xFF808080u)) << c.name;
    }
}

TEST(OuterShadow, ZeroOrTinyPixelScaleWithBlurThrows) {
    // The reduced copy's size along a factor of 0 (or 1e-30) is a quotient without a useful
    // value: it saturates, the count is too large, and the call throws with the vector unchanged.
    for (const Scale& scale : {Scale{0, 2}, Scale{2, 0}, Scale{2, 1e-30f}}) {
        Pixels pixels = Opaque(8, 8);
        const unsigned int* data = pixels.data();
        ShadowArgs a;
        a.blurRadius = 2;
        a.pixelScale = scale;
        ImageEffect effect;
        EXPECT_THROW(effect.OuterShadow(pixels, 8, 8, Color(255, 0, 0, 0), a.blurRadius, Degree(0),
                                        0, TopLeft, 1, 1, Degree(0), Degree(0), false,
                                        {true, 0, 0, 8, 8}, scale),
                     std::bad_alloc)
            << scale.first << ", " << scale.second;
        EXPECT_EQ(pixels.data(), data);
        EXPECT_EQ(pixels, Opaque(8, 8));
    }
}

TEST(TransformedSize, SizesOfTheSkewedAndScaledImage) {
    struct Case {
        const char* name;
        float scaleX, scaleY, skewX, skewY, blur;
        Scale pixelScale;
        int width, height;
    };
    const Case cases[] = {
        {"plain", 1, 1, 0, 0, 0, {1, 1}, 100, 50},
        {"blur margins", 1, 1, 0, 0, 2.5f, {1, 2}, 106, 60},
        {"mirrored", -1, 1, 0, 0, 0, {1, 1}, 100, 50},
        {"halved", 0.5f, 0.5f, 0, 0, 0, {1, 1}, 50, 25},
        {"skewX 45", 1, 1, 45, 0, 0, {1, 1}, 136, 36},
        // sin 30 degrees in single precision lies a little above 0.5.
        {"skewY 30", 1, 1, 0, 30, 0, {1, 1}, 87, 101},
        {"zero scale", 0, 1, 0, 0, 0, {1, 1}, 0, 50},
        {"negative margin", 1, 1, 0, 0, -2, {1, 1}, 96, 46},
    };
    for (const Case& c : cases) {
        const TransformedSize size = GetTransformedSize(
            100, 50, c.scaleX, c.scaleY, Degree(c.skewX), Degree(c.skewY), c.blur, c.pixelScale);
        EXPECT_EQ(size.width, c.width) << c.name;
        EXPECT_EQ(size.height, c.height) << c.name;
    }
}
