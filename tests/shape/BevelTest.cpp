// The bevel presets: the band geometry (displacements, margins), the refusals, exact words where
// no blur runs (pixel scale 0), and the properties of whole presets at ordinary scales: the level
// lost by every band on opaque pixels, the light and dark sides, transparent pixels, and the size
// and place of the inner copy of the two inner presets.

#include "support/PixelAssert.h"
#include "support/VectorSnapshot.h"

#include "imageeffect/Effector.h"
#include "shape/BevelPass.h"
#include "shape/ImageEffect.h"
#include "shape/ImageEffectUtil.h"
#include "type/RectImpl.h"
#include "util/Degree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

using Quor::Shape::Render::BevelPass;
using Quor::Shape::Render::BevelStage;
using Quor::Shape::Render::EffectOffset;
using Quor::Shape::Render::ImageEffect;
using QuorTest::Hex;
using QuorTest::SamePixels;
using QuorTest::VectorSnapshot;
using Image = std::vector<uint32_t>;
using Scale = std::pair<float, float>;

namespace {

using Preset = EffectOffset (ImageEffect::*)(std::vector<unsigned int>&, unsigned int, unsigned int,
                                             const Scale&) const;

struct PresetCase {
    const char* name;
    int kind;
    Preset preset;
};

const PresetCase s_Presets[] = {
    {"round", 1, &ImageEffect::BevelRound},
    {"gentle gradient", 2, &ImageEffect::BevelGentleGradient},
    {"angled", 4, &ImageEffect::BevelAngled},
    {"angular", 5, &ImageEffect::BevelAngular},
    {"soft concave", 6, &ImageEffect::BevelSoftConcave},
};

EffectOffset RunPreset(const PresetCase& preset, Image& pixels, unsigned int width,
                       unsigned int height, const Scale& scale) {
    return (ImageEffect().*preset.preset)(pixels, width, height, scale);
}

size_t At(int x, int y, int width) {
    return static_cast<size_t>(y) * width + x;
}

// The bevels' own shape, unlike the ellipse the other effects share: a transparent background
// whose colour bytes are not zero, an opaque rectangle inset by `inset` with a rim of alpha 128,
// its colour varying from pixel to pixel. Its straight edges sit at known places, which the band
// tests read.
Image InsetRectangle(int width, int height, int inset) {
    Image image(static_cast<size_t>(width) * height, 0x00123456u);
    for (int y = inset; y < height - inset; ++y)
        for (int x = inset; x < width - inset; ++x) {
            const bool rim =
                y == inset || x == inset || y == height - inset - 1 || x == width - inset - 1;
            const uint32_t alpha = rim ? 0x80u : 0xFFu;
            image[At(x, y, width)] = (alpha << 24) | 0x406080u | uint32_t((x * 7 + y * 3) & 0x3F);
        }
    return image;
}

uint32_t Channel(uint32_t word, int shift) {
    return (word >> shift) & 0xFFu;
}

// ---- Band geometry ----

struct DisplacementCase {
    float direction;
    float distance;
    Scale scale;
    int dx;
    int dy;
};

TEST(BevelPassTest, DisplacementsTruncateTheDoubleProductTowardZero) {
    // The angle reaches cos and sin through a float, so 180 and 90 degrees give just under the
    // distance (7, not 8) while 0 gives it exactly.
    const DisplacementCase cases[] = {
        {225, 5, {1, 1}, -3, -3},       {45, 5, {1, 1}, 3, 3},       {45, 10, {1, 1}, 7, 7},
        {225, 10, {1, 1}, -7, -7},      {0, 10, {1, 1}, 10, 0},      {0, 5, {1, 1}, 5, 0},
        {180, 8, {1, 1}, -7, 0},        {250, 8, {1, 1}, -2, -7},    {0, 8, {1, 1}, 8, 0},
        {90, 8, {1, 1}, 0, 7},          {255, 8, {1, 1}, -2, -7},    {135, 8, {1, 1}, -5, 5},
        {45, 8, {1, 1}, 5, 5},          {295, 8, {1, 1}, 3, -7},     {225, 5, {2, 2}, -7, -7},
        {45, 5, {2, 2}, 7, 7},          {180, 8, {2, 2}, -15, 0},    {250, 8, {2, 2}, -5, -15},
        {0, 8, {2, 2}, 16, 0},          {90, 8, {2, 2}, 0, 15},      {255, 8, {2, 2}, -4, -15},
        {135, 8, {2, 2}, -11, 11},      {45, 8, {2, 2}, 11, 11},     {295, 8, {2, 2}, 6, -14},
        {225, 5, {0.5f, 0.5f}, -1, -1}, {45, 5, {0.5f, 0.5f}, 1, 1}, {45, 5, {0, 0}, 0, 0},
        {45, 5, {2, 0.5f}, 7, 1},
    };
    for (const auto& c : cases) {
        const auto d = BevelPass::GetDisplacement(c.direction, c.distance, c.scale);
        EXPECT_EQ(d.x, c.dx) << c.direction << " deg, distance " << c.distance << ", scale "
                             << c.scale.first;
        EXPECT_EQ(d.y, c.dy) << c.direction << " deg, distance " << c.distance << ", scale "
                             << c.scale.first;
    }
}

TEST(BevelPassTest, DisplacementsSaturateAndTurnNanIntoZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto d = BevelPass::GetDisplacement(225, 5, {inf, inf});
    EXPECT_EQ(d.x, INT_MIN);
    EXPECT_EQ(d.y, INT_MIN);
    d = BevelPass::GetDisplacement(45, 5, {1e30f, 1e30f});
    EXPECT_EQ(d.x, INT_MAX);
    EXPECT_EQ(d.y, INT_MAX);
    d = BevelPass::GetDisplacement(45, 5, {nan, nan});
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 0);
}

struct StageCase {
    const char* name;
    int width;
    int height;
    float blurRadius;
    Scale scale;
    bool runs;
    int marginX;
    int marginY;
};

TEST(BevelPassTest, StageMarginsComeFromSinglePrecisionProductsRoundedUp) {
    const StageCase cases[] = {
        {"round at (1, 1)", 30, 20, 8, {1, 1}, true, 8, 8},
        {"angled at (1, 1)", 30, 20, 4, {1, 1}, true, 4, 4},
        {"angular at (1, 1)", 30, 20, 2, {1, 1}, true, 2, 2},
        {"soft concave inner at (1, 1)", 30, 20, 10, {1, 1}, true, 10, 10},
        // 10 x 1.1f is exactly 11 in single precision (12 in double).
        {"soft concave inner at (1.1, 1.1)", 30, 20, 10, {1.1f, 1.1f}, true, 11, 11},
        {"uneven factors", 30, 20, 2, {0.3f, 2.5f}, true, 1, 5},
        {"factor 0", 30, 20, 8, {0, 0}, true, 0, 0},
        {"small negative factor rounds up to 0", 30, 20, 2, {-0.25f, -0.25f}, true, 0, 0},
        {"both margins negative", 30, 20, 8, {-1, -1}, false, 0, 0},
        {"x margin negative", 30, 20, 8, {-1, 1}, false, 0, 0},
        {"y margin negative", 30, 20, 8, {1, -1}, false, 0, 0},
        {"empty inner copy keeps its margins", 0, 5, 4, {1, 1}, true, 4, 4},
        {"empty inner copy, no margin", 0, 5, 4, {0, 0}, false, 0, 0},
    };
    for (const auto& c : cases) {
        BevelStage stage{};
        ASSERT_EQ(BevelPass::SetUpStage(c.width, c.height, c.blurRadius, c.scale, stage), c.runs)
            << c.name;
        if (!c.runs)
            continue;
        EXPECT_EQ(stage.marginX, c.marginX) << c.name;
        EXPECT_EQ(stage.marginY, c.marginY) << c.name;
        EXPECT_EQ(stage.workWidth, c.width + 2 * c.marginX) << c.name;
        EXPECT_EQ(stage.workHeight, c.height + 2 * c.marginY) << c.name;
        EXPECT_EQ(stage.blurRadiusX, c.blurRadius * c.scale.first) << c.name;
        EXPECT_EQ(stage.blurRadiusY, c.blurRadius * c.scale.second) << c.name;
    }
    BevelStage stage{};
    ASSERT_TRUE(BevelPass::SetUpStage(30, 20, 10, {1.1f, 1.1f}, stage));
    EXPECT_EQ(stage.blurRadiusX, 11.0f);
}

TEST(BevelPassTest, OversizedWorkLayerThrowsBeforeAnyAllocation) {
    BevelStage stage{};
    // 46342^2 exceeds INT32_MAX; an infinite factor saturates the margin.
    EXPECT_THROW(BevelPass::SetUpStage(46340, 46340, 1, {1, 1}, stage), std::bad_alloc);
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_THROW(BevelPass::SetUpStage(4, 4, 2, {inf, 1}, stage), std::bad_alloc);
}

// ---- Dispatch and refusals ----

TEST(BevelTest, KindsOutsideTheTableChangeNothing) {
    const Image input = InsetRectangle(24, 20, 4);
    for (int kind : {0, 3, 7, -1, INT_MIN, INT_MAX}) {
        Image pixels = input;
        const VectorSnapshot before(pixels);
        const EffectOffset offset = ImageEffect().Bevel(pixels, 24, 20, kind, {1, 1});
        EXPECT_EQ(offset.x, 0);
        EXPECT_EQ(offset.y, 0);
        EXPECT_TRUE(before.Unchanged(pixels, 24, "kind " + std::to_string(kind)));
    }
}

TEST(BevelTest, KindSelectsItsPreset) {
    const Image input = InsetRectangle(24, 20, 4);
    Image previous;
    for (const auto& preset : s_Presets) {
        Image expected = input;
        RunPreset(preset, expected, 24, 20, {1, 1});
        Image pixels = input;
        const EffectOffset offset = ImageEffect().Bevel(pixels, 24, 20, preset.kind, {1, 1});
        EXPECT_EQ(offset.x, 0);
        EXPECT_EQ(offset.y, 0);
        EXPECT_TRUE(SamePixels(expected, pixels, 24, preset.name));
        EXPECT_NE(pixels, previous) << preset.name << " looks like the preset before it";
        previous = pixels;
    }
}

struct RefusalCase {
    const char* name;
    unsigned int width;
    unsigned int height;
    size_t words;
    Scale scale;
};

TEST(BevelTest, RefusalsLeaveTheVectorAsItWas) {
    const RefusalCase cases[] = {
        {"width 0", 0, 20, 480, {1, 1}},
        {"height 0", 24, 0, 480, {1, 1}},
        {"no storage", 24, 20, 0, {1, 1}},
        {"vector shorter than the image", 24, 20, 479, {1, 1}},
        {"both margins negative", 24, 20, 480, {-1, -1}},
        {"x margin negative", 24, 20, 480, {-1, 1}},
        {"y margin negative", 24, 20, 480, {1, -1}},
    };
    const Image shape = InsetRectangle(24, 20, 4);
    for (const auto& preset : s_Presets)
        for (const auto& c : cases) {
            const std::string label = std::string(preset.name) + ", " + c.name;
            Image input(shape.begin(), shape.begin() + static_cast<long>(c.words));
            Image pixels = input;
            const VectorSnapshot before(pixels);
            const EffectOffset offset = RunPreset(preset, pixels, c.width, c.height, c.scale);
            EXPECT_EQ(offset.x, 0) << label;
            EXPECT_EQ(offset.y, 0) << label;
            EXPECT_TRUE(before.Unchanged(pixels, 24, label));
        }
}

TEST(BevelTest, ResultHoldsExactlyTheImage) {
    // The vector may hold more words than the image; the result holds width x height.
    for (const auto& preset : s_Presets) {
        Image pixels = InsetRectangle(24, 20, 4);
        pixels.resize(pixels.size() + 7, 0xFFFFFFFFu);
        const EffectOffset offset = RunPreset(preset, pixels, 24, 20, {1, 1});
        EXPECT_EQ(offset.x, 0) << preset.name;
        EXPECT_EQ(offset.y, 0) << preset.name;
        EXPECT_EQ(pixels.size(), 24u * 20u) << preset.name;
    }
}

// ---- Exact words without blur ----

// At pixel scale 0 there are no margins, no blur and no displacement: each pixel is shaded by its
// own alpha alone, through the kernels' exact arithmetic. Alpha 0 ends as the zero word (the last
// band is black), alphas 1 and 254 leave no trace in a band, 255 loses one level per band, and
// alpha 128 takes colour.
TEST(BevelTest, WordsAtPixelScaleZero) {
    const Image input = {0x00123456u, 0x01C86432u, 0x80C86432u, 0xFEC86432u, 0xFFC86432u};
    struct Case {
        const char* name;
        int kind;
        Image expected;
    };
    const Case cases[] = {
        {"round", 1, {0x00000000u, 0x01C86432u, 0xB5906955u, 0xFEC86432u, 0xFFC66230u}},
        {"angled", 4, {0x00000000u, 0x01C86432u, 0xAB91634Bu, 0xFEC86432u, 0xFFC4602Eu}},
        {"angular", 5, {0x00000000u, 0x01C86432u, 0xA088543Cu, 0xFEC86432u, 0xFFC05C2Au}},
        // The inner copy is the whole image (5 x 1 at 98% rounds up to 5 x 1) and each inner band
        // shades it as the bands before it left it.
        {"soft concave", 6, {0x00000000u, 0x01C86432u, 0xB7834B2Fu, 0xFDC86432u, 0xFFC35F2Du}},
    };
    for (const auto& c : cases) {
        Image pixels = input;
        ImageEffect().Bevel(pixels, 5, 1, c.kind, {0, 0});
        EXPECT_TRUE(SamePixels(c.expected, pixels, 5, c.name));
    }
}

// The gentle gradient's inner copy, 10 pixels smaller at (5, 5), shows as the rectangle where a
// uniform image comes out differently.
TEST(BevelTest, GentleGradientInnerCopyAtPixelScaleZero) {
    struct Case {
        uint32_t color;
        uint32_t inside;
        uint32_t outside;
    };
    const Case cases[] = {
        {0x80C86432u, 0xCA54311Fu, 0xD66A351Au},
        {0xFFC86432u, 0xFFC35F2Du, 0xFFC66230u},
    };
    const int width = 17, height = 13;
    for (const auto& c : cases) {
        Image expected(width * height, c.outside);
        for (int y = 5; y < height - 5; ++y)
            for (int x = 5; x < width - 5; ++x)
                expected[At(x, y, width)] = c.inside;
        Image pixels(width * height, c.color);
        ImageEffect().BevelGentleGradient(pixels, width, height, {0, 0});
        EXPECT_TRUE(SamePixels(expected, pixels, width, Hex(c.color)));
    }
}

TEST(BevelTest, GentleGradientWithNoInnerCopyAndNoMarginChangesNothing) {
    // 10 pixels or less along an axis leave an empty inner copy; without margins its work layer is
    // empty too, which stops the preset.
    const int sizes[][2] = {{10, 20}, {20, 10}, {7, 20}, {20, 3}, {1, 1}};
    for (const auto& size : sizes) {
        const Image input = InsetRectangle(size[0], size[1], 0);
        Image pixels = input;
        const VectorSnapshot before(pixels);
        ImageEffect().BevelGentleGradient(pixels, size[0], size[1], {0, 0});
        EXPECT_TRUE(before.Unchanged(pixels, size[0],
                                     std::to_string(size[0]) + " x " + std::to_string(size[1])));
    }
}

TEST(BevelTest, GentleGradientUpToTenPixelsIsTheOuterBandsOverTheImageOnItself) {
    // An inner copy of no pixels changes nothing; what remains is the image composited onto
    // itself (which moves the alpha of the rim) and then shaded by the two outer bands. Below 10
    // pixels the inner size stops at 0 rather than going negative.
    using Quor::Shape::Render::BevelBand;
    const BevelBand outerBands[] = {{225, false, 200, 5, false}, {45, false, 255, 5, false}};
    const int sizes[][2] = {{10, 16}, {16, 10}, {7, 16}, {16, 4}, {3, 3}, {1, 1}};
    for (const Scale& scale : {Scale{1, 1}, Scale{2, 0.5f}}) {
        for (const auto& size : sizes) {
            const int width = size[0], height = size[1];
            const std::string label = std::to_string(width) + " x " + std::to_string(height) +
                                      ", scale " + std::to_string(scale.first);
            Image image = InsetRectangle(width, height, width > 4 && height > 4 ? 1 : 0);
            Image expected = image;
            const Quor::Type::RectImpl<int> whole{true, 0, 0, width, height};
            Quor::ImageEffect::Effector::BlendNormal(
                reinterpret_cast<unsigned char*>(expected.data()), width, height, whole,
                reinterpret_cast<unsigned char*>(image.data()), width, height, whole);
            BevelStage stage{};
            ASSERT_TRUE(BevelPass::SetUpStage(width, height, 2, scale, stage)) << label;
            BevelPass::RunStage(stage, outerBands, 2, scale, expected.data(), image.data());

            Image pixels = image;
            ImageEffect().BevelGentleGradient(pixels, width, height, scale);
            EXPECT_TRUE(SamePixels(expected, pixels, width, label));
        }
    }
}

TEST(BevelTest, SoftConcaveInnerCopyIsNinetyEightPercentCentred) {
    // Uniform alpha 128: the inner copy's footprint comes out as `inside`, the rest as `outside`.
    const uint32_t color = 0x80C86432u, inside = 0xB7834B2Fu, outside = 0xCA934924u;
    struct Case {
        int width, height;
        int innerX, innerY, innerWidth, innerHeight;
    };
    const Case cases[] = {
        {49, 49, 0, 0, 49, 49},    // under 50 pixels the size is kept
        {100, 150, 1, 2, 98, 147}, // an odd difference puts the extra pixel on the left and top
        {50, 51, 1, 1, 49, 50},
    };
    for (const auto& c : cases) {
        Image expected(size_t(c.width) * c.height, outside);
        for (int y = c.innerY; y < c.innerY + c.innerHeight; ++y)
            for (int x = c.innerX; x < c.innerX + c.innerWidth; ++x)
                expected[At(x, y, c.width)] = inside;
        Image pixels(size_t(c.width) * c.height, color);
        ImageEffect().BevelSoftConcave(pixels, c.width, c.height, {0, 0});
        EXPECT_TRUE(SamePixels(expected, pixels, c.width,
                               std::to_string(c.width) + " x " + std::to_string(c.height)));
    }
}

// ---- Whole presets at ordinary scales ----

TEST(BevelTest, OpaqueInteriorLosesOneLevelPerBand) {
    // Far from every edge the bands leave no colour, but each composite of a transparent layer
    // pixel over an opaque one maps a colour byte d to (255 d) >> 8 = d - 1.
    struct Case {
        int kind;
        uint32_t expected;
    };
    const Case cases[] = {
        {1, 0xFFC6620Du}, {2, 0xFFC35F0Au}, {4, 0xFFC4600Bu}, {5, 0xFFC05C07u}, {6, 0xFFC35F0Au},
    };
    const int size = 120;
    for (const auto& c : cases) {
        Image pixels(size * size, 0xFFC8640Fu);
        ImageEffect().Bevel(pixels, size, size, c.kind, {1, 1});
        for (int y = 45; y < 75; ++y)
            for (int x = 45; x < 75; ++x)
                ASSERT_EQ(Hex(pixels[At(x, y, size)]), Hex(c.expected))
                    << "kind " << c.kind << " at (" << x << ", " << y << ")";
    }
}

TEST(BevelTest, RoundLightsTheTopLeftAndDarkensTheBottomRight) {
    // White faces 225 degrees (up and to the left), black faces 45. The margins carry the colour
    // past the border, so a shape filling the image gets its bands along the border too.
    struct Case {
        const char* name;
        int size;
        int inset;
        Scale scale;
    };
    const Case cases[] = {{"shape inside", 40, 8, {1, 1}},
                          {"shape filling the image", 40, 0, {1, 1}},
                          {"shape inside, scale 2", 80, 8, {2, 2}}};
    for (const auto& c : cases) {
        const int size = c.size;
        Image pixels(size * size, 0x00000000u);
        for (int y = c.inset; y < size - c.inset; ++y)
            for (int x = c.inset; x < size - c.inset; ++x)
                pixels[At(x, y, size)] = 0xFF808080u;
        ImageEffect().BevelRound(pixels, size, size, c.scale);
        const int near = c.inset + 1, far = size - c.inset - 2, middle = size / 2;
        EXPECT_GT(Channel(pixels[At(near, near, size)], 16), 0x90u) << c.name;
        EXPECT_GT(Channel(pixels[At(middle, near, size)], 16), 0x90u) << c.name;
        EXPECT_LT(Channel(pixels[At(far, far, size)], 16), 0x70u) << c.name;
        EXPECT_LT(Channel(pixels[At(far, middle, size)], 16), 0x70u) << c.name;
        EXPECT_EQ(pixels[At(near, near, size)] >> 24, 0xFFu) << c.name;
    }
}

TEST(BevelTest, TransparentPixelsEndAsTheZeroWord) {
    // Every preset but the angled one ends with a black band drawn over the whole image, whose
    // layer is black with alpha 0 wherever the shape is transparent.
    const int width = 40, height = 32;
    const Image input = InsetRectangle(width, height, 6);
    for (const auto& preset : s_Presets) {
        if (preset.kind == 4)
            continue;
        for (const Scale& scale : {Scale{1, 1}, Scale{2, 2}, Scale{0.5f, 3}}) {
            Image pixels = input;
            RunPreset(preset, pixels, width, height, scale);
            for (size_t i = 0; i < input.size(); ++i) {
                if (input[i] >> 24 != 0)
                    continue;
                ASSERT_EQ(Hex(pixels[i]), Hex(0))
                    << preset.name << ", scale " << scale.first << ", word " << i;
            }
        }
    }
}

TEST(BevelTest, AngledShiftedBandPaintsWhiteOutsideTheShape) {
    // The second band is drawn moved by (3, 3) at scale 1, so the white it leaves inside the
    // shape near its left and top edges spills below and right of the shape, onto pixels that
    // were transparent: those do not end as the zero word.
    const int width = 40, height = 32, inset = 8;
    const Image input = InsetRectangle(width, height, inset);
    Image pixels = input;
    ImageEffect().BevelAngled(pixels, width, height, {1, 1});
    const uint32_t belowLeft = pixels[At(inset + 4, height - inset + 1, width)];
    const uint32_t rightTop = pixels[At(width - inset + 1, inset + 4, width)];
    for (uint32_t word : {belowLeft, rightTop}) {
        EXPECT_GT(word >> 24, 0u) << Hex(word);
        EXPECT_EQ(word & 0x00FFFFFFu, 0x00FFFFFFu) << Hex(word);
    }
    // Nothing reaches above or left of the shape, which the shift moves away from.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (x >= inset && y >= inset)
                continue;
            ASSERT_EQ(pixels[At(x, y, width)] >> 24, 0u) << x << ", " << y;
        }
}

// ---- Against a plain composition of the kernels ----

// The presets written out as their recipe, straight from the kernels: a fresh layer for every
// band, displacements by plain truncation (the values here are small).
struct ReferenceBand {
    float direction;
    uint32_t color;
    float distance;
    bool shifted;
};

void ReferenceStage(Image& target, Image& shape, int width, int height, float blurRadius,
                    const Scale& scale, const std::vector<ReferenceBand>& bands) {
    using Quor::ImageEffect::Effector;
    const float rx = blurRadius * scale.first, ry = blurRadius * scale.second;
    const int mx = static_cast<int>(std::ceil(rx)), my = static_cast<int>(std::ceil(ry));
    const int ww = width + 2 * mx, wh = height + 2 * my;
    for (const auto& band : bands) {
        const double a = static_cast<double>(Quor::Util::Degree(band.direction).ToRadian());
        const int dx = static_cast<int>(std::cos(a) * band.distance * double(scale.first));
        const int dy = static_cast<int>(std::sin(a) * band.distance * double(scale.second));
        Image layer(size_t(ww) * wh, 0u);
        Effector::CopyInverseAlphaImage(layer.data(), ww, wh, shape.data(), width, height, mx - dx,
                                        my - dy, band.color);
        if (rx > 0 || ry > 0)
            Effector::BlurAlpha(layer.data(), layer.data(), ww, wh, rx, ry);
        Effector::MaskAlphaImage(layer.data(), ww, wh, shape.data(), width, height, mx, my);
        const Quor::Type::RectImpl<int> dst =
            band.shifted ? Quor::Type::RectImpl<int>{true, -dx, -dy, width + dx, height + dy}
                         : Quor::Type::RectImpl<int>{true, 0, 0, width, height};
        Effector::BlendNormal(reinterpret_cast<unsigned char*>(target.data()), width, height, dst,
                              reinterpret_cast<unsigned char*>(layer.data()), ww, wh,
                              {true, mx, my, ww, wh});
    }
}

Image ReferenceBevel(const Image& image, int width, int height, int kind, const Scale& scale) {
    using Quor::ImageEffect::Effector;
    using Quor::Shape::Render::ImageEffectUtil;
    Image shape = image, output = image;
    const uint32_t black = 0x000000u, white = 0xFFFFFFu;
    const auto a = [](uint32_t alpha) { return alpha << 24; };
    switch (kind) {
    case 1:
        ReferenceStage(output, shape, width, height, 8, scale,
                       {{225, a(255) | white, 5, false}, {45, a(255) | black, 5, false}});
        return output;
    case 4:
        ReferenceStage(output, shape, width, height, 4, scale,
                       {{225, a(50) | black, 5, false},
                        {225, a(100) | white, 5, true},
                        {45, a(100) | white, 10, false},
                        {45, a(200) | black, 10, false}});
        return output;
    case 5:
        ReferenceStage(output, shape, width, height, 2, scale,
                       {{180, a(50) | black, 8, false},
                        {250, a(40) | white, 8, false},
                        {0, a(70) | black, 8, false},
                        {90, a(70) | black, 8, false},
                        {255, a(80) | white, 8, false},
                        {135, a(40) | black, 8, false},
                        {45, a(40) | black, 8, false},
                        {295, a(20) | black, 8, false}});
        return output;
    default:
        break;
    }
    const bool soft = kind == 6;
    const int iw = soft ? int(std::ceil(width * 0.98)) : width - 10;
    const int ih = soft ? int(std::ceil(height * 0.98)) : height - 10;
    const int ix = soft ? int(std::ceil((width - iw) * 0.5)) : 5;
    const int iy = soft ? int(std::ceil((height - ih) * 0.5)) : 5;
    Image inner(size_t(iw) * ih, 0u);
    ImageEffectUtil::ResampleImage(reinterpret_cast<unsigned char*>(inner.data()), iw, ih,
                                   reinterpret_cast<unsigned char*>(shape.data()), width, height);
    if (soft)
        ReferenceStage(inner, inner, iw, ih, 10, scale,
                       {{225, a(100) | black, 10, false},
                        {45, a(170) | white, 10, false},
                        {0, a(70) | black, 10, false}});
    else
        ReferenceStage(inner, inner, iw, ih, 4, scale,
                       {{225, a(255) | black, 5, false},
                        {45, a(200) | white, 5, false},
                        {0, a(100) | black, 5, false}});
    Image overlay = image;
    Effector::BlendAlphaMask(reinterpret_cast<unsigned char*>(overlay.data()), width, height,
                             {true, ix, iy, width, height},
                             reinterpret_cast<unsigned char*>(inner.data()), iw, ih,
                             {true, 0, 0, iw, ih});
    const Quor::Type::RectImpl<int> whole{true, 0, 0, width, height};
    Effector::BlendNormal(reinterpret_cast<unsigned char*>(output.data()), width, height, whole,
                          reinterpret_cast<unsigned char*>(overlay.data()), width, height, whole);
    if (soft)
        ReferenceStage(output, shape, width, height, 2, scale,
                       {{225, a(80) | black, 5, false}, {45, a(150) | black, 5, false}});
    else
        ReferenceStage(output, shape, width, height, 2, scale,
                       {{225, a(200) | black, 5, false}, {45, a(255) | black, 5, false}});
    return output;
}

TEST(BevelTest, PresetsMatchTheirRecipeComposedFromTheKernels) {
    // A shape touching two borders and with a soft rim elsewhere, at scales that change the
    // margins, the blur and the displacements (uneven ones included).
    const int width = 64, height = 52;
    Image image(size_t(width) * height, 0x00102030u);
    for (int y = 0; y < height - 9; ++y)
        for (int x = 7; x < width; ++x) {
            const int edge = std::min({x - 7, height - 10 - y});
            const uint32_t alpha = edge >= 3 ? 0xFFu : uint32_t(60 + 60 * edge);
            image[At(x, y, width)] = (alpha << 24) | uint32_t((x * 37 + y * 11) & 0xFFFFFF);
        }
    const Scale scales[] = {{1, 1}, {2, 2}, {0.5f, 0.5f}, {1.1f, 1.1f}, {1.5f, 0.75f}, {0, 0}};
    for (const auto& preset : s_Presets)
        for (const auto& scale : scales) {
            const std::string label = std::string(preset.name) + ", scale (" +
                                      std::to_string(scale.first) + ", " +
                                      std::to_string(scale.second) + ")";
            Image pixels = image;
            RunPreset(preset, pixels, width, height, scale);
            EXPECT_TRUE(SamePixels(ReferenceBevel(image, width, height, preset.kind, scale), pixels,
                                   width, label));
        }
}

} // namespace
