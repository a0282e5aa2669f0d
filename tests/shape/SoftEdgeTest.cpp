// The soft edge: refusals that leave the vector untouched, the grid and radii chosen for each
// pixel scale (against a step-by-step referee built from the kernels, with the grid sizes and
// radii written out as numbers), and what the mask does to the image's words.

#include "imageeffect/Effector.h"
#include "shape/ImageEffect.h"
#include "shape/ImageEffectUtil.h"
#include "support/ImageWords.h"
#include "support/PixelAssert.h"
#include "support/VectorSnapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Quor::ImageEffect::Effector;
using Quor::Shape::Render::EffectOffset;
using Quor::Shape::Render::ImageEffect;
using Quor::Shape::Render::ImageEffectUtil;
using QuorTest::Bytes;
using QuorTest::SamePixels;
using QuorTest::ShapeImage;
using QuorTest::VectorSnapshot;
using Image = std::vector<uint32_t>;

namespace {

// The soft edge as its recipe reads, on a given grid with given radii: the full-size buffer first
// holds a copy of the image, the grid is shrunk from it, the mask is built (ceiling, blur, floor,
// blur), enlarged over the copy and applied with BlendAlphaMask.
Image ReferenceSoftEdge(Image image, int width, int height, int gridWidth, int gridHeight,
                        float radiusX, float radiusY) {
    Image full = image;
    Image grid(size_t(gridWidth) * gridHeight, 0u);
    ImageEffectUtil::ResampleImage(Bytes(grid), gridWidth, gridHeight, Bytes(full), width, height);
    Effector::AlphaCeil(grid.data(), gridWidth, gridHeight);
    Effector::BlurAlpha(grid.data(), grid.data(), gridWidth, gridHeight, radiusX, radiusY);
    Effector::AlphaFloor(grid.data(), gridWidth, gridHeight);
    Effector::BlurAlpha(grid.data(), grid.data(), gridWidth, gridHeight, radiusX, radiusY);
    ImageEffectUtil::ResampleImage(Bytes(full), width, height, Bytes(grid), gridWidth, gridHeight);
    const Quor::Type::RectImpl<int> whole{true, 0, 0, width, height};
    Effector::BlendAlphaMask(Bytes(full), width, height, whole, Bytes(image), width, height, whole);
    return full;
}

EffectOffset RunSoftEdge(Image& pixels, unsigned width, unsigned height, float radius,
                         std::pair<float, float> scale) {
    ImageEffect effect;
    return effect.SoftEdge(pixels, width, height, radius, scale);
}

TEST(SoftEdgeTest, RefusedInputLeavesTheVectorUntouched) {
    struct Case {
        const char* name;
        unsigned width, height;
        size_t words;
        float radius;
    };
    const Case cases[] = {
        {"radius 0", 20, 10, 200, 0.0f},
        {"negative radius", 20, 10, 200, -3.0f},
        {"width 0", 0, 10, 200, 4.0f},
        {"height 0", 20, 0, 200, 4.0f},
        {"vector shorter than the image", 20, 10, 199, 4.0f},
        {"vector without storage", 20, 10, 0, 4.0f},
    };
    for (const Case& c : cases) {
        Image pixels = ShapeImage(20, 10);
        pixels.resize(c.words);
        if (c.words == 0)
            pixels.shrink_to_fit();
        const VectorSnapshot before(pixels);
        const EffectOffset offset = RunSoftEdge(pixels, c.width, c.height, c.radius, {1.0f, 1.0f});
        EXPECT_TRUE(before.Unchanged(pixels, 20, c.name));
        EXPECT_EQ(offset.x, 0) << c.name;
        EXPECT_EQ(offset.y, 0) << c.name;
    }
}

TEST(SoftEdgeTest, AnInfinitePixelScaleLeavesNoGridAndChangesNothing) {
    Image pixels = ShapeImage(20, 10);
    const VectorSnapshot before(pixels);
    RunSoftEdge(pixels, 20, 10, 4.0f, {INFINITY, 2.0f});
    EXPECT_TRUE(before.Unchanged(pixels, 20));
}

// The grid sizes and radii of each row are the worked numbers, not recomputed from the formulas.
TEST(SoftEdgeTest, BuildsTheMaskOnTheGridThePixelScaleChooses) {
    struct Case {
        const char* name;
        int width, height;
        float radius;
        std::pair<float, float> scale;
        int gridWidth, gridHeight;
        float radiusX, radiusY;
    };
    const Case cases[] = {
        {"scale (2, 2): scaled grid, radius halved plus one",
         100,
         60,
         6.0f,
         {2, 2},
         50,
         30,
         4.0f,
         4.0f},
        {"scale (1, 1): quarter grid, radius / 8 plus one",
         100,
         60,
         8.0f,
         {1, 1},
         25,
         15,
         2.0f,
         2.0f},
        {"scale (2, 0.5): quarter grid with per-axis radii",
         100,
         60,
         8.0f,
         {2, 0.5f},
         25,
         15,
         3.0f,
         1.5f},
        {"scale (1.5, 1): one factor not above 1 takes the quarter grid",
         100,
         60,
         8.0f,
         {1.5f, 1},
         25,
         15,
         2.5f,
         2.0f},
        {"scale (3, 3) on 10 x 10: a 4 x 4 grid", 10, 10, 0.1f, {3, 3}, 4, 4, 1.05f, 1.05f},
        {"odd sizes round the quarter grid up", 41, 23, 4.0f, {1, 1}, 11, 6, 1.5f, 1.5f},
    };
    for (const Case& c : cases) {
        const Image image = ShapeImage(c.width, c.height);
        const Image expected = ReferenceSoftEdge(image, c.width, c.height, c.gridWidth,
                                                 c.gridHeight, c.radiusX, c.radiusY);
        Image pixels = image;
        const EffectOffset offset = RunSoftEdge(pixels, c.width, c.height, c.radius, c.scale);
        EXPECT_TRUE(SamePixels(expected, pixels, c.width, c.name));
        EXPECT_EQ(offset.x, 0) << c.name;
        EXPECT_EQ(offset.y, 0) << c.name;
        // The case must show a feathered band, or the comparison proves little.
        bool band = false;
        for (size_t i = 0; i < pixels.size(); ++i)
            band |= (pixels[i] >> 24) != 0 && (pixels[i] >> 24) < (image[i] >> 24);
        EXPECT_TRUE(band) << c.name;
    }
}

TEST(SoftEdgeTest, TheMaskOnlyScalesAlphaInsideTheOutline) {
    const int width = 120, height = 80;
    const Image image = ShapeImage(width, height);
    Image pixels = image;
    RunSoftEdge(pixels, width, height, 10.0f, {1, 1});
    ASSERT_EQ(pixels.size(), image.size());
    int kept = 0, faded = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t a = image[i] >> 24, b = pixels[i] >> 24;
        EXPECT_EQ(pixels[i] & 0xFFFFFFu, image[i] & 0xFFFFFFu) << "colour bytes at " << i;
        EXPECT_LE(b, a) << "alpha grows at " << i;
        kept += pixels[i] == image[i] && a == 255;
        faded += b > 0 && b < a;
    }
    // The centre lies deep inside: the word is kept exactly.
    EXPECT_EQ(pixels[size_t(height / 2) * width + width / 2],
              image[size_t(height / 2) * width + width / 2]);
    EXPECT_GT(kept, 0);
    EXPECT_GT(faded, 0);
    // Near the outline the band reaches 0 while the colour bytes stay.
    const size_t rim = size_t(height / 2) * width + 7; // just inside the left of the ellipse
    EXPECT_NE(image[rim] >> 24, 0u);
    EXPECT_LT(pixels[rim] >> 24, image[rim] >> 24);
}

TEST(SoftEdgeTest, AnOpaqueImageIsMaskedWithProductsShiftedByEight) {
    // An opaque pixel under mask alpha m in 1..254 gets (255 x m) >> 8, at most 253, and under
    // 255 keeps 255: alpha 254 cannot appear (a division by 255 would give m itself).
    // The blur counts the outside of the image as transparent, so the image's border is the
    // outline here.
    const int width = 128, height = 128;
    Image pixels(width * height, 0xFF336699u);
    RunSoftEdge(pixels, width, height, 24.0f, {1, 1});
    bool seen[256] = {};
    for (uint32_t word : pixels) {
        EXPECT_EQ(word & 0xFFFFFFu, 0x336699u);
        seen[word >> 24] = true;
    }
    EXPECT_FALSE(seen[254]);
    EXPECT_TRUE(seen[255]);
    int levels = 0;
    for (bool s : seen)
        levels += s;
    EXPECT_GT(levels, 100) << "the band should run through most levels";
}

TEST(SoftEdgeTest, ATransparentImageStaysTransparentInANewBuffer) {
    const int width = 30, height = 20;
    Image pixels(width * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(i * 2654435761u) & 0x00FFFFFFu;
    const Image before = pixels;
    const uint32_t* data = pixels.data();
    RunSoftEdge(pixels, width, height, 5.0f, {2, 2});
    EXPECT_NE(pixels.data(), data);
    EXPECT_TRUE(SamePixels(before, pixels, width));
}

TEST(SoftEdgeTest, ReadsOnlyTheImageOfALongerVectorAndReturnsExactlyIt) {
    const int width = 24, height = 16;
    const Image image = ShapeImage(width, height);
    const Image expected = ReferenceSoftEdge(image, width, height, 6, 4, 1.5f, 1.5f);
    Image pixels = image;
    pixels.resize(image.size() + 100, 0xFFFFFFFFu);
    RunSoftEdge(pixels, width, height, 4.0f, {1, 1});
    EXPECT_EQ(pixels.size(), image.size());
    EXPECT_EQ(pixels.capacity(), image.size());
    EXPECT_TRUE(SamePixels(expected, pixels, width));
}

} // namespace
