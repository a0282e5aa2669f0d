// Noise, random dots, embossed grid, level tables, recolouring and portrait tints.
// The random filters are checked by seeding rand() and replaying the same draws.

#include "imageeffect/Effector.h"

#include "support/ImageWords.h"
#include "support/PixelAssert.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Quor::ImageEffect::Effector;
using Quor::Type::RectImpl;
using QuorTest::Argb;
using QuorTest::Draws;
using QuorTest::Grey;
using Image = std::vector<uint32_t>;

// A small image whose channels span the whole byte range, alpha included.
Image Mixed(unsigned count) {
    Image image(count);
    // Green alternates between 250 and 4, close to both ends, so that moved values saturate in
    // either direction. Pixel 0 has alpha 0, which shows whether a filter treats transparent
    // pixels differently.
    for (unsigned i = 0; i < count; ++i)
        image[i] = Argb(i * 37 & 0xFF, (i * 53 + 3) & 0xFF, i % 2 ? 250 : 4, (i * 91) & 0xFF);
    return image;
}

// ---- Refusals ----

TEST(EffectorNoiseRefusal, NullOrZeroSizeReturnsFalseAndChangesNothing) {
    const Image original = Mixed(6);
    RectImpl<int> region{true, 0, 0, 3, 2};
    using Run = bool (*)(uint32_t*, unsigned, unsigned, RectImpl<int>&);
    // Lambdas without captures convert to the plain function pointer, which gives seven filters
    // with different parameters one signature. Those without a region ignore it.
    const std::pair<const char*, Run> filters[] = {
        {"noise", [](uint32_t* p, unsigned w, unsigned h,
                     RectImpl<int>&) { return Effector::Noise(p, w, h, 50); }},
        {"random dot",
         [](uint32_t* p, unsigned w, unsigned h, RectImpl<int>&) {
             // At 100 percent every pixel would be drawn, so a missed refusal would consume random
             // numbers and be noticed.
             return Effector::RandomDot(p, w, h, 100, 0, 255, false);
         }},
        {"emboss grid", [](uint32_t* p, unsigned w, unsigned h,
                           RectImpl<int>&) { return Effector::EmbossGrid(p, w, h, 1, 50, true); }},
        {"posterize", [](uint32_t* p, unsigned w, unsigned h,
                         RectImpl<int>&) { return Effector::Posterize(p, w, h, 2, 2, 2); }},
        {"recolor", [](uint32_t* p, unsigned w, unsigned h,
                       RectImpl<int>& r) { return Effector::Recolor(p, w, h, r, 0, 0x102030); }},
        {"portrait",
         [](uint32_t* p, unsigned w, unsigned h, RectImpl<int>&) {
             // The null source is not what causes the refusal: Portrait accepts one and then uses
             // the image itself.
             return Effector::Portrait(p, nullptr, w, h, 1.0f, 1.0f);
         }},
        {"test portrait",
         [](uint32_t* p, unsigned w, unsigned h, RectImpl<int>&) {
             return Effector::TestPortrait(p, nullptr, w, h, 1.0f, 1.0f, 1.0f);
         }},
    };
    for (const auto& filter : filters) {
        // One argument is bad at a time: variant 0 passes null pixels, 1 a zero width and 2 a zero
        // height. The others stay valid, so each check is exercised alone.
        for (int variant = 0; variant < 3; ++variant) {
            Image image = original;
            uint32_t* pixels = variant == 0 ? nullptr : image.data();
            const unsigned width = variant == 1 ? 0 : 3, height = variant == 2 ? 0 : 2;
            srand(1);
            const int next = Draws(1, 1)[0];
            // Looking up the first draw has moved the generator on. Seeding again lets the rand()
            // after the filter return that same value, provided the filter drew nothing.
            srand(1);
            EXPECT_FALSE(filter.second(pixels, width, height, region)) << filter.first << variant;
            EXPECT_TRUE(QuorTest::SamePixels(original, image, 3, filter.first));
            EXPECT_EQ(next, rand()) << filter.first << ": no draw on a refusal";
        }
    }
}

// ---- Noise ----

// One channel moved by a replayed draw, as the filter defines it.
uint32_t NoisyChannel(uint32_t channel, int draw, unsigned range) {
    // The draw is scaled to 0..1 and centred, so range 60 moves a channel by at most 30 either
    // way; r = 0.25 gives -15. The float and double steps are part of the definition: other types
    // could round to another whole number.
    const float r = static_cast<float>(draw) / static_cast<float>(RAND_MAX);
    const double n = std::trunc(static_cast<double>((r - 0.5f) * static_cast<float>(range)));
    // The sum is a double, so a shift of some two thousand million from range UINT_MAX neither
    // wraps nor overflows.
    const double moved = channel + n;
    // The limits are tested before the cast, since converting a negative double to an unsigned
    // type is undefined.
    return moved < 0 ? 0 : moved > 255 ? 255 : static_cast<uint32_t>(moved);
}

TEST(EffectorNoise, ReplaysThreeDrawsPerPixelRedGreenBlue) {
    const unsigned width = 4, height = 3, n = width * height;
    // Ranges 0 and 1 both leave the channels alone, because a shift of at most one half truncates
    // to 0. With UINT_MAX, the seed range + 7 wraps to 6, which is well defined for unsigned
    // values.
    for (unsigned range : {0u, 1u, 60u, 255u, 1000u, UINT_MAX}) {
        const std::string label = "range " + std::to_string(range);
        // One draw more than the filter may use: the extra one is compared with the next rand() to
        // prove the count.
        const std::vector<int> draws = Draws(range + 7, 3 * n + 1);
        const Image original = Mixed(n);
        Image image = original;
        srand(range + 7);
        EXPECT_TRUE(Effector::Noise(image.data(), width, height, range));
        // Must run before anything else draws, or it would no longer measure what the filter
        // consumed.
        EXPECT_EQ(draws[3 * n], rand()) << label;
        Image expected(n);
        // Pixel i owns draws 3i to 3i + 2, in the order red, green, blue. Alpha is copied and uses
        // none.
        for (unsigned i = 0; i < n; ++i) {
            const uint32_t p = original[i];
            expected[i] = (p & 0xFF000000) |
                          NoisyChannel(p >> 16 & 0xFF, draws[3 * i], range) << 16 |
                          NoisyChannel(p >> 8 & 0xFF, draws[3 * i + 1], range) << 8 |
                          NoisyChannel(p & 0xFF, draws[3 * i + 2], range);
        }
        EXPECT_TRUE(QuorTest::SamePixels(expected, image, width, label));
        if (range == 0) {
            EXPECT_TRUE(QuorTest::SamePixels(original, image, width, "range 0 keeps the image"));
        }
    }
}

// ---- PutDot and RandomDot ----

TEST(EffectorPutDot, EqualGreysNeedNoDraw) {
    srand(9);
    const int next = Draws(9, 1)[0];
    srand(9);
    // With equal limits the span is 0, and a remainder by 0 is undefined, so the grey is taken as
    // it stands. Without blending the old pixel is replaced, alpha included.
    EXPECT_EQ(0xFF808080u, Effector::PutDot(0x12345678, 128, 128, false));
    EXPECT_EQ(next, rand());
    // 256 keeps only its low byte: a black dot.
    EXPECT_EQ(0xFF000000u, Effector::PutDot(0x12345678, 256, 256, false));
}

TEST(EffectorPutDot, GreyDrawnBelowTheUpperLimit) {
    // One draw for each of the two dots, and a third to show that neither took more.
    const std::vector<int> draws = Draws(21, 3);
    srand(21);
    // The upper limit is excluded: 10 and 30 give 10 to 29. A limit of 256 is therefore what makes
    // 255 reachable in the next call.
    EXPECT_EQ(Grey(10 + draws[0] % 20), Effector::PutDot(0x00ABCDEF, 10, 30, false));
    EXPECT_EQ(Grey(200 + draws[1] % 56), Effector::PutDot(0x00ABCDEF, 200, 256, false));
    EXPECT_EQ(draws[2], rand());
}

TEST(EffectorPutDot, BlendedDotComposites) {
    // Over a transparent pixel the dot shows alone: alpha m, colour the grey.
    const std::vector<int> draws = Draws(33, 5);
    srand(33);
    // A blended dot takes its grey first and then the low byte of a second draw as its alpha.
    // Swapping the two would change both values.
    const uint32_t grey = 50 + draws[0] % 100, m = draws[1] & 0xFF;
    const uint32_t overClear = Effector::PutDot(Argb(0, 9, 99, 199), 50, 150, true);
    // When m is 0 the pixel stays as it was, colour included, so the expected word depends on the
    // draw.
    EXPECT_EQ(QuorTest::Hex(m == 0 ? Argb(0, 9, 99, 199) : Argb(m, grey, grey, grey)),
              QuorTest::Hex(overClear));
    // Over an opaque pixel: opaque, each channel (g m + c (255 - m)) / 255.
    const uint32_t grey2 = 50 + draws[2] % 100, m2 = draws[3] & 0xFF;
    // The weights add up to 255 and the division truncates. Grey 100 with m = 51 over 255 gives
    // (5100 + 52020) / 255 = 224.
    auto mix = [&](uint32_t c) { return (grey2 * m2 + c * (255 - m2)) / 255; };
    EXPECT_EQ(QuorTest::Hex(Argb(255, mix(0), mix(128), mix(255))),
              QuorTest::Hex(Effector::PutDot(Argb(255, 0, 128, 255), 50, 150, true)));
    EXPECT_EQ(draws[4], rand());
}

TEST(EffectorPutDot, TransparentDotOverTransparentPixelKeepsIt) {
    // Find a seed whose first draw has a zero low byte: then v = 0 and the pixel stays.
    unsigned seed = 1;
    // PutDot is given equal greys below, so no draw goes to the grey and the first one becomes the
    // dot's alpha. That is why the search looks at the first draw.
    while ((Draws(seed, 1)[0] & 0xFF) != 0)
        ++seed;
    srand(seed);
    EXPECT_EQ(0x00123456u, Effector::PutDot(0x00123456, 77, 77, true));
}

TEST(EffectorRandomDot, ReplaysTheDecisionThenTheDotDraws) {
    // The low and high columns state how the limits are normalised: 300 and 10 become 10 and 255,
    // swapped and limited, while 256 stays 256 so that a grey of 255 can occur. High must exceed
    // low here, because the replay takes a remainder by their difference.
    struct Case {
        const char* name;
        unsigned percent, grey1, grey2;
        bool blend;
        unsigned low, high; // the limits as the dots see them
    };
    const Case cases[] = {
        {"every pixel, limits 300 and 10", 100, 300, 10, false, 10, 255},
        {"percent above 100", 250, 0, 256, false, 0, 256},
        {"about half, blended", 50, 40, 90, true, 40, 90},
        {"none", 0, 0, 255, true, 0, 255},
    };
    const unsigned width = 5, height = 4, n = width * height;
    for (const Case& c : cases) {
        // Transparent pixels: a blended dot then shows as (m, g, g, g).
        const Image original(n, Argb(0, 1, 2, 3));
        // A pixel uses at most three draws: decision, grey and alpha. The extra one leaves a value
        // to compare when all of them are used.
        const std::vector<int> draws = Draws(c.percent + 100, 3 * n + 1);
        Image image = original;
        srand(c.percent + 100);
        EXPECT_TRUE(
            Effector::RandomDot(image.data(), width, height, c.percent, c.grey1, c.grey2, c.blend));
        Image expected = original;
        // Index of the next unused draw. Pixels consume different numbers of draws, so it cannot
        // be computed from i.
        std::size_t d = 0;
        for (unsigned i = 0; i < n; ++i) {
            // The decision draw is spent on every pixel, even at 0 or 100 percent. The remainder
            // is at most 99, so 100 accepts every pixel and 0 accepts none.
            if (static_cast<unsigned>(draws[d++]) % 100 >= std::min(c.percent, 100u))
                continue;
            const uint32_t g = (c.low + draws[d++] % (c.high - c.low)) & 0xFF;
            if (!c.blend) {
                expected[i] = Grey(g);
                continue;
            }
            const uint32_t m = draws[d++] & 0xFF;
            if (m != 0)
                expected[i] = Argb(m, g, g, g);
        }
        EXPECT_TRUE(QuorTest::SamePixels(expected, image, width, c.name));
        // At 0 percent the 20 pixels use 20 draws; at 100 percent without blending they use 40.
        EXPECT_EQ(draws[d], rand()) << c.name << ": draw count";
    }
}

// ---- EmbossGrid ----

TEST(EffectorEmbossGrid, FrameInsideEveryCell) {
    // 16 x 12 opaque-ish grey 100 with cells of 8 (the second row of cells is cut at local row 3).
    const unsigned width = 16, height = 12;
    for (bool raised : {true, false}) {
        Image image(width * height);
        // Alpha differs from pixel to pixel, so one that is overwritten or taken from a neighbour
        // shows.
        for (unsigned i = 0; i < image.size(); ++i)
            image[i] = Grey(100, i & 0xFF);
        const Image original = image;
        // A strength of 300 pushes grey 100 to 255 or 0, so each frame pixel is fully light or
        // fully dark.
        EXPECT_TRUE(Effector::EmbossGrid(image.data(), width, height, 8, 300, raised));
        Image expected = original;
        // Sinking the grid swaps the two shades; the shape of the frame stays the same.
        const uint32_t light = raised ? 255 : 0, dark = raised ? 0 : 255;
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x) {
                const unsigned lx = x % 8, ly = y % 8;
                uint32_t& e = expected[y * width + x];
                if (ly == 1 && lx >= 1 && lx <= 6)
                    e = Grey(light, e >> 24);
                else if (ly == 6 && lx >= 1 && lx <= 6)
                    e = Grey(dark, e >> 24);
                else if (lx == 6 && ly >= 2 && ly <= 5)
                    e = Grey(light, e >> 24);
                else if (lx == 1 && ly >= 2 && ly <= 5)
                    e = Grey(dark, e >> 24);
            }
        EXPECT_TRUE(QuorTest::SamePixels(expected, image, width, raised ? "raised" : "sunken"));
    }
}

TEST(EffectorEmbossGrid, PartialStrengthAndUnchangedCases) {
    Image image(6 * 6, Argb(0x80, 10, 100, 250));
    const Image original = image;
    // Cells that leave no frame still count as success: the call returns true and the image stays
    // as it was.
    for (unsigned cell : {0u, 2u, 7u}) { // 0 and above the larger side: nothing; 2: no room
        EXPECT_TRUE(Effector::EmbossGrid(image.data(), 6, 6, cell, 40, true));
        EXPECT_TRUE(QuorTest::SamePixels(original, image, 6, "cell " + std::to_string(cell)));
    }
    // Cell 3 divides 2^32 - 1, so row 0 takes the top rule and column 0 the left rule too.
    EXPECT_TRUE(Effector::EmbossGrid(image.data(), 6, 6, 3, 40, true));
    Image expected = original;
    // A strength of 40 is added to or taken from each channel with saturation: 250 + 40 stops at
    // 255 and 10 - 40 at 0. Alpha stays 0x80.
    const uint32_t lighter = Argb(0x80, 50, 140, 255), darker = Argb(0x80, 0, 60, 210);
    // In a cell of 3 the near and far frame lines both fall on local position 1, so the frame
    // shrinks to a single pixel. There the lighter shade wins.
    for (unsigned y : {0u, 1u, 4u})
        for (unsigned x : {1u, 4u})
            expected[y * 6 + x] = lighter;
    // Column 0 darkens beside the two frame rows, 1 and 4, but not on row 0.
    expected[1 * 6 + 0] = expected[4 * 6 + 0] = darker;
    EXPECT_TRUE(QuorTest::SamePixels(expected, image, 6, "cell 3"));
}

// ---- CreateLevels and Posterize ----

std::vector<unsigned> TableOf(unsigned levelCount) {
    // The table arrives as a raw array that the caller must release; the array form of unique_ptr
    // does so with delete[].
    const std::unique_ptr<unsigned char[]> table(Effector::CreateLevels(levelCount));
    return std::vector<unsigned>(table.get(), table.get() + 256);
}

// Runs of equal values as (value, length) pairs.
std::vector<std::pair<unsigned, unsigned>> Runs(const std::vector<unsigned>& table) {
    // Collapsing the table shows both properties at once: the values give the spacing of the
    // levels and the lengths give the width of each input band.
    std::vector<std::pair<unsigned, unsigned>> runs;
    for (unsigned v : table)
        if (!runs.empty() && runs.back().first == v)
            ++runs.back().second;
        else
            runs.push_back({v, 1});
    return runs;
}

TEST(EffectorCreateLevels, EvenRunsOfEvenlySpacedLevels) {
    using Runs_ = std::vector<std::pair<unsigned, unsigned>>;
    EXPECT_EQ((Runs_{{0, 128}, {255, 128}}), Runs(TableOf(2)));
    // 256 inputs do not divide evenly by 3, so the first run gets the extra entry. The middle
    // level is 255 / 2 cut to 127.
    EXPECT_EQ((Runs_{{0, 86}, {127, 85}, {255, 85}}), Runs(TableOf(3)));
    EXPECT_EQ((Runs_{{0, 64}, {85, 64}, {170, 64}, {255, 64}}), Runs(TableOf(4)));
    // Counts below 2 act as 2 and counts above 255 act as 255, so the outermost levels are present
    // in each of these tables.
    EXPECT_EQ(TableOf(2), TableOf(1));
    EXPECT_EQ(TableOf(2), TableOf(0));
    EXPECT_EQ(TableOf(255), TableOf(300));
    EXPECT_EQ(TableOf(255), TableOf(UINT_MAX));
    // 255 levels: input 0 and 1 share level 0, then input j takes level j - 1 = (j-1)·255/254.
    const std::vector<unsigned> fine = TableOf(255);
    EXPECT_EQ(0u, fine[1]);
    // Input 128 takes 127 x 255 / 254 = 127, and input 255 reaches 255. ASSERT stops at the first
    // wrong entry, where EXPECT could report up to 255 of them.
    for (unsigned j = 1; j < 256; ++j)
        ASSERT_EQ((j - 1) * 255 / 254, fine[j]) << j;
}

TEST(EffectorPosterize, EachChannelThroughItsTable) {
    // Two levels split the byte range between 127 and 128: 7F falls to 00 while 80 and 81 rise to
    // FF. The alphas FF and 12 pass through.
    Image image = {0xFF7F8081, 0x12000000};
    EXPECT_TRUE(Effector::Posterize(image.data(), 2, 1, 2, 2, 2));
    EXPECT_EQ(QuorTest::Hex(0xFF00FFFF), QuorTest::Hex(image[0]));
    EXPECT_EQ(QuorTest::Hex(0x12000000), QuorTest::Hex(image[1]));

    const Image original = Mixed(24);
    struct Case {
        unsigned red, green, blue;
    };
    // Different counts per channel reveal swapped tables, and the third row sends counts outside 2
    // to 255 through the filter.
    const Case cases[] = {{2, 3, 255}, {3, 3, 7}, {0, 1, 1000}, {16, 16, 16}};
    for (const Case& c : cases) {
        image = original;
        EXPECT_TRUE(Effector::Posterize(image.data(), 6, 4, c.red, c.green, c.blue));
        // The expected tables come from CreateLevels itself, so this part checks the lookup and
        // the channel order. The table values are checked in the test above.
        const std::vector<unsigned> r = TableOf(c.red), g = TableOf(c.green), b = TableOf(c.blue);
        Image expected(original.size());
        for (std::size_t i = 0; i < original.size(); ++i) {
            const uint32_t p = original[i];
            expected[i] =
                (p & 0xFF000000) | r[p >> 16 & 0xFF] << 16 | g[p >> 8 & 0xFF] << 8 | b[p & 0xFF];
        }
        EXPECT_TRUE(QuorTest::SamePixels(expected, image, 6,
                                         std::to_string(c.red) + "/" + std::to_string(c.green) +
                                             "/" + std::to_string(c.blue)));
    }
}

// ---- Recolor ----

TEST(EffectorRecolor, ShiftsChannelsInsideTheClippedRegion) {
    const unsigned width = 4, height = 3;
    const Image original = {Argb(0x80, 0, 0, 0),      Argb(255, 250, 230, 210), Argb(1, 16, 32, 48),
                            Argb(255, 255, 255, 255), Argb(0, 100, 100, 100),   Argb(255, 5, 6, 7),
                            Argb(255, 240, 224, 208), Argb(255, 1, 2, 3),       Argb(9, 9, 9, 9),
                            Argb(255, 17, 33, 49),    Argb(255, 128, 128, 128), Argb(255, 0, 0, 0)};
    struct Case {
        const char* name;
        RectImpl<int> region;
        uint32_t source, target;
        // The clipped bounds are written by hand instead of being computed, so the test does not
        // repeat the filter's clipping. For corner (-2, -1) and size 4 by 3 they end at (2, 2):
        // the part outside is cut off, not moved in. In the INT_MAX row, corner plus extent does
        // not fit in an int.
        int x0, y0, x1, y1; // the pixels that change: [x0, x1) x [y0, y1)
    };
    const Case cases[] = {
        {"whole image", {true, 0, 0, 4, 3}, 0x000000, 0x102030, 0, 0, 4, 3},
        {"word alphas ignored", {true, 0, 0, 4, 3}, 0xFF000000, 0x00102030, 0, 0, 4, 3},
        {"subtracting saturates at 0", {true, 1, 1, 2, 2}, 0x102030, 0x000000, 1, 1, 3, 3},
        {"clipped right and bottom", {true, 2, 1, 100, 100}, 0, 0x102030, 2, 1, 4, 3},
        {"negative corner clipped at 0", {true, -2, -1, 4, 3}, 0, 0x102030, 0, 0, 2, 2},
        {"extent past INT_MAX", {true, 1, 1, INT_MAX, INT_MAX}, 0, 0x102030, 1, 1, 4, 3},
        {"zero width", {true, 0, 0, 0, 3}, 0, 0x102030, 0, 0, 0, 0},
        {"negative height", {true, 0, 2, 4, -2}, 0, 0x102030, 0, 0, 0, 0},
        {"corner beyond the image", {true, 4, 0, 2, 2}, 0, 0x102030, 0, 0, 0, 0},
        {"region entirely above", {true, 0, -5, 4, 3}, 0, 0x102030, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Image image = original;
        // Recolor takes the region by non-const reference, so it gets a copy and the case table
        // stays const.
        RectImpl<int> region = c.region;
        // A region without pixels still returns true; false is for null pixels or a zero image
        // size.
        EXPECT_TRUE(Effector::Recolor(image.data(), width, height, region, c.source, c.target));
        Image expected = original;
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x) {
                uint32_t& e = expected[y * width + x];
                uint32_t out = e & 0xFF000000;
                for (int shift : {16, 8, 0}) {
                    // Computed in signed int so that a difference can go below zero before it is
                    // limited: red 5 with source 16 and target 0 gives -11, written as 0. Unsigned
                    // arithmetic would wrap to a huge value and end at 255.
                    const int v = int(e >> shift & 0xFF) + int(c.target >> shift & 0xFF) -
                                  int(c.source >> shift & 0xFF);
                    out |= uint32_t(v < 0 ? 0 : v > 255 ? 255 : v) << shift;
                }
                e = out;
            }
        EXPECT_TRUE(QuorTest::SamePixels(expected, image, width, c.name));
    }
    // The first case spelled out: +16, +32, +48, saturating.
    Image image = original;
    RectImpl<int> all{true, 0, 0, 4, 3};
    Effector::Recolor(image.data(), width, height, all, 0, 0x102030);
    EXPECT_EQ(Argb(0x80, 16, 32, 48), image[0]);
    // 250 + 16, 230 + 32 and 210 + 48 all pass 255.
    EXPECT_EQ(Argb(255, 255, 255, 255), image[1]);
}

// ---- Portrait and TestPortrait ----

TEST(EffectorPortrait, GreyTintOverlayAndComposite) {
    // Portrait receives just red and blue. The row "tint only" sets green to 7 to show that this
    // value has no effect there.
    struct Case {
        const char* name;
        uint32_t pixel;
        bool hasSource;
        uint32_t source;
        float red, green, blue; // green only for TestPortrait
        bool test;
        uint32_t expected;
    };
    // A NaN fails every ordered comparison, so limiting a product needs care; the rows expect 0
    // for it.
    const float nan = std::nanf("");
    const Case cases[] = {
        // Without a source the unchanged input is the overlay: 255 - (127 x 127 >> 7) = 129.
        {"own copy, mid grey", Grey(128), false, 0, 1, 1, 1, false, Grey(129)},
        // The copy is taken before the grey: red over its grey 54 gives 54 x 255 >> 7 = 107.
        {"own copy is the colour input", Argb(255, 255, 0, 0), false, 0, 1, 1, 1, false,
         Argb(255, 107, 0, 0)},
        // A transparent source leaves the tinted grey.
        {"tint only", Grey(100), true, Argb(0, 9, 9, 9), 2, 7, 0.5f, false,
         Argb(255, 200, 100, 50)},
        {"green tinted too", Grey(100), true, Argb(0, 9, 9, 9), 2, 0.25f, 0.5f, true,
         Argb(255, 200, 25, 50)},
        {"products saturate", Grey(100), true, Argb(0, 9, 9, 9), 1e30f, -1, nan, true,
         Argb(255, 255, 0, 0)},
        {"NaN and negative factors give 0", Grey(100), true, Argb(0, 9, 9, 9), nan, 1, -3, false,
         Argb(255, 0, 100, 0)},
        // Dark grey: multiply (p q) >> 7.
        {"overlay below 128", Grey(100), true, Argb(255, 10, 200, 255), 1, 1, 1, false,
         Argb(255, 7, 156, 199)},
        // Light grey: screen 255 - ((255 - p)(255 - q) >> 7).
        {"overlay from 128", Grey(200), true, Argb(255, 0, 100, 255), 1, 1, 1, false,
         Argb(255, 146, 189, 255)},
        // Transparent grey under a half-transparent source: the overlay colour, the source alpha.
        {"source alpha over clear", Grey(200, 0), true, Argb(128, 0, 100, 255), 1, 1, 1, false,
         Argb(128, 146, 189, 255)},
        // Opaque grey under a half-transparent source: (o x 128 + p x 127) / 255.
        {"half source", Grey(200), true, Argb(128, 0, 100, 255), 1, 1, 1, false,
         Argb(255, (146 * 128 + 200 * 127) / 255, (189 * 128 + 200 * 127) / 255, 227)},
        // Both transparent: the tinted pixel stays.
        {"both clear", Grey(200, 0), true, Argb(0, 0, 100, 255), 0.5f, 1, 1, false,
         Argb(0, 100, 200, 200)},
    };
    for (const Case& c : cases) {
        Image image = {c.pixel};
        const Image source = {c.source};
        // A null source selects the filter's own copy of the input, which is a different case from
        // a transparent source: the first overlays the image on itself, the second leaves the
        // tinted grey.
        const uint32_t* src = c.hasSource ? source.data() : nullptr;
        EXPECT_TRUE(c.test ? Effector::TestPortrait(image.data(), src, 1, 1, c.red, c.green, c.blue)
                           : Effector::Portrait(image.data(), src, 1, 1, c.red, c.blue));
        // Compared as hex text, so a failure shows the four channels directly.
        EXPECT_EQ(QuorTest::Hex(c.expected), QuorTest::Hex(image[0])) << c.name;
    }
}

TEST(EffectorPortrait, WholeImageInMemoryOrder) {
    // Every pixel against its own source pixel, not a neighbour's.
    const Image original = {Grey(128), Argb(255, 255, 0, 0), Grey(100), Grey(200)};
    const Image source = {Grey(128), Argb(255, 255, 0, 0), Argb(255, 10, 200, 255),
                          Argb(255, 0, 100, 255)};
    Image image = original;
    EXPECT_TRUE(Effector::Portrait(image.data(), source.data(), 2, 2, 1, 1));
    const Image expected = {Grey(129), Argb(255, 107, 0, 0), Argb(255, 7, 156, 199),
                            Argb(255, 146, 189, 255)};
    EXPECT_TRUE(QuorTest::SamePixels(expected, image, 2));
}

} // namespace
