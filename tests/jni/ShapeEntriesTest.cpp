// The shape-effect entry points: the flat functions against the effects they wrap, the frame
// rules of the two-buffer functions (sizes, nulls, short and long destinations, one buffer as
// both), and the Java two-array frame driven by a stand-in JNI environment, for the order and
// mode of every call and the paths a real virtual machine cannot be made to take on demand.

#include "jni/EntryFrame.h"
#include "jni/ImageEffects.h"

#include "color/Color.h"
#include "jni/FakeJni.h"
#include "shape/ImageEffect.h"
#include "support/PixelAssert.h"
#include "util/Degree.h"

#include <gtest/gtest.h>

#include <jni.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

extern "C" {
// With C linkage the parameter types are not part of the symbol, so a declaration that drifts from
// the definition can still link and pass its arguments wrongly. Keep the two in step.
jintArray Java_com_quorsoft_TestImageEffects_ImageEffects_Glow(JNIEnv*, jclass, jintArray,
                                                               jintArray, jint, jint, jbyte, jbyte,
                                                               jbyte, jbyte, jfloat, jint, jint,
                                                               jint, jint, jfloat, jfloat);
}

using Quor::Shape::Render::Color;
using Quor::Shape::Render::EffectOffset;
using Quor::Shape::Render::ImageEffect;
using Quor::Shape::Render::RectAlignStyle;
using Quor::Type::RectImpl;
using Quor::Util::Degree;
using QuorTest::SamePixels;

namespace {

using Words = std::vector<unsigned int>;
using PixelScale = std::pair<float, float>;

// The sides differ so that a swapped width and height can show up in the pixels.
constexpr int s_W = 6, s_H = 5;

// An opaque blob with a soft rim on a transparent background: every effect changes it.
Words Shape() {
    // The blob covers columns 1 to 4 of rows 1 to 3: ten rim pixels of alpha 0x80 around two
    // opaque ones at (2, 2) and (3, 2). The outermost rows and columns stay transparent.
    Words image(s_W * s_H, 0x00000000);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 5; ++x)
            image[y * s_W + x] = (x == 1 || x == 4 || y == 1 || y == 3) ? 0x80A05020 : 0xFF3060C0;
    return image;
}

// ---- In-place flat functions ----

struct InPlaceCase {
    std::string name;
    // Takes the buffer, width and height; every other argument is fixed inside the lambda and must
    // match those used in effect.
    std::function<unsigned int*(unsigned int*, int, int)> flat;
    // The reference result: runs the effect class directly on a vector of s_W x s_H words.
    std::function<void(Words&)> effect;
};

// The effect lambdas capture scale by value because they are called after this function has
// returned; a reference to the local would dangle by then.
std::vector<InPlaceCase> InPlaceCases() {
    const PixelScale scale(1.5f, 1.0f);
    return {
        {"SoftEdge",
         [](unsigned int* p, int w, int h) { return SoftEdge(p, w, h, 1.5f, 1.5f, 1.0f); },
         [=](Words& v) { ImageEffect().SoftEdge(v, s_W, s_H, 1.5f, scale); }},
        {"Bevel2 round",
         [](unsigned int* p, int w, int h) { return Bevel2(p, w, h, 1, 1.5f, 1.0f); },
         [=](Words& v) { ImageEffect().Bevel(v, s_W, s_H, 1, scale); }},
        {"Bevel2 soft concave",
         [](unsigned int* p, int w, int h) { return Bevel2(p, w, h, 6, 1.5f, 1.0f); },
         [=](Words& v) { ImageEffect().Bevel(v, s_W, s_H, 6, scale); }},
        {"InnerShadow",
         [](unsigned int* p, int w, int h) {
             // The angle is 405 degrees here and 45 in the direct call, so the case also requires
             // an angle beyond a full turn to act as its remainder: 405 - 360 = 45.
             return InnerShadow(p, w, h, 200, 10, 20, 30, 1.0f, 405.0f, 2.0f, 1.5f, 1.0f);
         },
         [=](Words& v) {
             ImageEffect().InnerShadow(v, s_W, s_H, Color(200, 10, 20, 30), 1.0f, Degree(45.0f),
                                       2.0f, scale);
         }},
    };
}

TEST(ShapeEntriesTest, InPlaceFunctionsGiveTheEffectsPixels) {
    for (const InPlaceCase& c : InPlaceCases()) {
        Words expected = Shape();
        c.effect(expected);
        ASSERT_EQ(expected.size(), Shape().size()) << c.name;
        // Without this check, an effect that did nothing would match an entry point that did
        // nothing, and the comparison below would prove little.
        EXPECT_NE(expected, Shape()) << c.name << " changes the fixture";

        // Two guard words past width x height must keep their values.
        Words buffer = Shape();
        buffer.push_back(0x12345678);
        buffer.push_back(0x9ABCDEF0);
        // The entry point works in the caller's buffer and hands the same pointer back, also when
        // it refuses the call, as the next test shows.
        EXPECT_EQ(c.flat(buffer.data(), s_W, s_H), buffer.data()) << c.name;
        expected.push_back(0x12345678);
        expected.push_back(0x9ABCDEF0);
        EXPECT_TRUE(SamePixels(expected, buffer, s_W, c.name));
    }
}

// Negative sizes, a count that a 32-bit product would wrap to 30, and a null buffer holding a
// positive count read and write nothing; a zero size accepts a null buffer.
TEST(ShapeEntriesTest, InPlaceRefusalsTouchNothing) {
    // The first pair multiplies to +30, exactly the fixture's pixel count, so a check of the
    // product alone would let it through. Each dimension has to be tested for its sign.
    const std::pair<int, int> sizes[] = {{-6, -5}, {-1, 5}, {65536 + 6, 65536 * 5 / 6}, {0, 5}};
    for (const InPlaceCase& c : InPlaceCases()) {
        for (const auto& size : sizes) {
            Words buffer = Shape();
            EXPECT_EQ(c.flat(buffer.data(), size.first, size.second), buffer.data());
            EXPECT_TRUE(SamePixels(Shape(), buffer, s_W,
                                   c.name + " " + std::to_string(size.first) + " x " +
                                       std::to_string(size.second)));
        }
        // Here 30 pixels are asked for with no buffer, so the null must be noticed before the
        // first read. The returned null is just the argument coming back.
        EXPECT_EQ(c.flat(nullptr, s_W, s_H), nullptr) << c.name;
        EXPECT_EQ(c.flat(nullptr, 0, 0), nullptr) << c.name;
    }
}

TEST(ShapeEntriesTest, BevelOfNoKindChangesNothing) {
    // Kinds 1 and 6 do change the fixture in InPlaceCases. These values lie below, between and
    // above them and must leave the pixels alone rather than fall back to some bevel.
    for (int kind : {0, 3, 7, -1}) {
        Words buffer = Shape();
        Bevel2(buffer.data(), s_W, s_H, kind, 1.0f, 1.0f);
        EXPECT_TRUE(SamePixels(Shape(), buffer, s_W, "kind " + std::to_string(kind)));
    }
}

// ---- Two-buffer flat functions ----

// A flat call on (dst, src, dstWidth, dstHeight) with the shape rectangle of `rect`, and the
// effect it wraps, run on the shape rectangle's own pixels.
struct TwoBufferCase {
    std::string name;
    // The two int arguments are the size of dst, not of src. The size of the source comes from the
    // rectangle's width and height.
    std::function<Native::Type::pointf(unsigned int*, unsigned int*, int, int, RectImpl<int>)> flat;
    // Replaces the vector's contents with the effect's image, whose size may differ from the
    // rectangle's, and returns where that image lies relative to the shape.
    std::function<EffectOffset(Words&, RectImpl<int>)> effect;
};

std::vector<TwoBufferCase> TwoBufferCases() {
    // The horizontal and vertical factors differ, so an entry point that swapped them could not
    // pass by symmetry.
    const PixelScale scale(1.0f, 2.0f);
    return {
        {"Glow",
         [](unsigned int* d, unsigned int* s, int dw, int dh, RectImpl<int> r) {
             return Glow(d, s, dw, dh, 255, 255, 200, 0, 2.0f, r.x, r.y, r.width, r.height, 1.0f,
                         2.0f);
         },
         [=](Words& v, RectImpl<int> r) {
             return ImageEffect().Glow(v, r.width, r.height, Color(255, 255, 200, 0), 2.0f, r,
                                       scale);
         }},
        {"OuterShadow",
         [](unsigned int* d, unsigned int* s, int dw, int dh, RectImpl<int> r) {
             // The alignment travels as a plain number through the flat function: 8 here has to
             // select RectAlignStyle::BottomRight, and 7 in the reflections below selects
             // RectAlignStyle::Bottom.
             return OuterShadow(d, s, dw, dh, 160, 0, 0, 0, 1.5f, 30.0f, 4.0f, 8, 0.8f, -1.2f,
                                -20.0f, 10.0f, true, r.x, r.y, r.width, r.height, 1.0f, 2.0f);
         },
         [=](Words& v, RectImpl<int> r) {
             return ImageEffect().OuterShadow(v, r.width, r.height, Color(160, 0, 0, 0), 1.5f,
                                              Degree(30.0f), 4.0f, RectAlignStyle::BottomRight,
                                              0.8f, -1.2f, Degree(-20.0f), Degree(10.0f), true, r,
                                              scale);
         }},
        {"Reflection",
         [](unsigned int* d, unsigned int* s, int dw, int dh, RectImpl<int> r) {
             // The scale pair 1.0 and -1.0 with both skew-like angles at 0 is the plain mirrored
             // case; ReflectionEx below takes 0.9, -0.7 and 15 degrees in the same positions.
             return Reflection(d, s, dw, dh, 1.0f, 90.0f, 3.0f, 7, 0.9f, 0.0f, 0.1f, 0.8f, 90.0f,
                               1.0f, -1.0f, 0.0f, 0.0f, false, r.x, r.y, r.width, r.height, 1.0f,
                               2.0f);
         },
         [=](Words& v, RectImpl<int> r) {
             return ImageEffect().Reflection(v, r.width, r.height, 1.0f, Degree(90.0f), 3.0f,
                                             RectAlignStyle::Bottom, 0.9f, 0.0f, 0.1f, 0.8f,
                                             Degree(90.0f), 1.0f, -1.0f, Degree(0.0f), Degree(0.0f),
                                             false, r, scale);
         }},
        {"ReflectionEx",
         [](unsigned int* d, unsigned int* s, int dw, int dh, RectImpl<int> r) {
             return ReflectionEx(d, s, dw, dh, 1.0f, 90.0f, 3.0f, 7, 0.9f, 0.0f, 0.1f, 0.8f, 90.0f,
                                 0.9f, -0.7f, 15.0f, 0.0f, false, r.x, r.y, r.width, r.height, 1.0f,
                                 2.0f);
         },
         [=](Words& v, RectImpl<int> r) {
             return ImageEffect().ReflectionEx(v, r.width, r.height, 1.0f, Degree(90.0f), 3.0f,
                                               RectAlignStyle::Bottom, 0.9f, 0.0f, 0.1f, 0.8f,
                                               Degree(90.0f), 0.9f, -0.7f, Degree(15.0f),
                                               Degree(0.0f), false, r, scale);
         }},
    };
}

// The position is away from the origin and its coordinates differ in sign and size, so an offset
// that ignored, swapped or negated them wrongly would not match.
const RectImpl<int> s_Rect = {true, 10, -9, s_W, s_H};

// The effect's image and offset, run directly.
std::pair<Words, EffectOffset> Expected(const TwoBufferCase& c, RectImpl<int> rect = s_Rect) {
    // Starts from a fresh copy on each call because the effect overwrites its input; the caller's
    // own source buffer is never involved.
    Words image = Shape();
    const EffectOffset offset = c.effect(image, rect);
    return {image, offset};
}

// dst of exactly the output's words, one short of it, and longer: the image's leading words go
// in from index 0; words past the image keep their values.
TEST(ShapeEntriesTest, TwoBufferFunctionsWriteTheImageAndReturnTheOffset) {
    for (const TwoBufferCase& c : TwoBufferCases()) {
        const auto expected = Expected(c);
        const Words& image = expected.first;
        // A new size proves that the effect built an image of its own. Were the sizes equal, a
        // plain copy of the source could be harder to tell from a result.
        ASSERT_NE(image.size(), Shape().size()) << c.name << " makes an image of another size";
        const int n = static_cast<int>(image.size());
        // The lengths cover an exact fit, a destination that cuts off the last word, and one with
        // three words to spare.
        for (int dstWords : {n, n - 1, n + 3}) {
            Words src = Shape();
            Words dst(dstWords, 0xDEADBEEF);
            // The destination is passed as dstWords x 1. Its shape plays no part in the copy,
            // which runs over consecutive words; only the product limits it.
            const Native::Type::pointf offset = c.flat(dst.data(), src.data(), dstWords, 1, s_Rect);
            EXPECT_EQ(offset.x, static_cast<float>(expected.second.x)) << c.name;
            EXPECT_EQ(offset.y, static_cast<float>(expected.second.y)) << c.name;
            // Builds the expected buffer in two steps: as much of the image as fits, then the fill
            // value up to dstWords. For n + 3 that leaves three untouched words; for n - 1 the
            // resize adds nothing.
            Words want(image.begin(), image.begin() + std::min(n, dstWords));
            want.resize(dstWords, 0xDEADBEEF);
            EXPECT_TRUE(SamePixels(want, dst, s_W, c.name + " into " + std::to_string(dstWords)));
            EXPECT_TRUE(SamePixels(Shape(), src, s_W, c.name + " leaves src"));
        }
    }
}

// Glow's offset is (-(margin + rect.x), -(margin + rect.y)): a margin of 2 on a shape at (10, -9).
TEST(ShapeEntriesTest, GlowOffsetComesBackAsFloats) {
    // The margin of 2 on every side makes the output 10 x 9 = 90 words.
    Words src = Shape(), dst((s_W + 4) * (s_H + 4));
    const Native::Type::pointf offset =
        Glow(dst.data(), src.data(), s_W + 4, s_H + 4, 255, 0, 0, 0, 2.0f, 10, -9, s_W, s_H, 1, 1);
    EXPECT_EQ(offset.x, -12.0f);
    EXPECT_EQ(offset.y, 7.0f);
}

TEST(ShapeEntriesTest, OneBufferAsSourceAndDestination) {
    for (const TwoBufferCase& c : TwoBufferCases()) {
        const auto expected = Expected(c);
        Words both = Shape();
        // When the output is the larger one, the filler behind the 30 source words would show if
        // the effect read past its source or the copy stopped early.
        both.resize(expected.first.size(), 0x55555555);
        // Output words land on top of the source words, so the entry point must have taken its
        // working copy of the source before it writes the first one.
        c.flat(both.data(), both.data(), static_cast<int>(both.size()), 1, s_Rect);
        EXPECT_TRUE(SamePixels(expected.first, both, s_W, c.name));
    }
}

TEST(ShapeEntriesTest, TwoBufferNullsAndZeroSizes) {
    for (const TwoBufferCase& c : TwoBufferCases()) {
        const auto expected = Expected(c);
        Words src = Shape();

        // No destination: nothing written, the offset still returned.
        for (auto size : {std::make_pair(0, 0), std::make_pair(5, 7)}) {
            // A null destination is accepted even with a positive size such as 5 x 7, unlike a
            // null source with pixels. This lets a caller ask for the offset alone.
            const Native::Type::pointf offset =
                c.flat(nullptr, src.data(), size.first, size.second, s_Rect);
            EXPECT_EQ(offset.x, static_cast<float>(expected.second.x)) << c.name;
            EXPECT_EQ(offset.y, static_cast<float>(expected.second.y)) << c.name;
        }
        Words dst(4, 0xDEADBEEF);
        // One zero dimension is enough to make the destination empty. The effect still runs, since
        // its offset comes back.
        Native::Type::pointf offset = c.flat(dst.data(), src.data(), 0, 4, s_Rect);
        EXPECT_EQ(offset.x, static_cast<float>(expected.second.x)) << c.name;
        EXPECT_TRUE(SamePixels(Words(4, 0xDEADBEEF), dst, 4, c.name + " dst of 0 words"));

        // A shape rectangle without pixels: src is not read, dst keeps its values, (0, 0).
        RectImpl<int> empty = s_Rect;
        // The height stays 5, so it is the product of 0 pixels that counts, and the null source in
        // the next call is therefore allowed.
        empty.width = 0;
        offset = c.flat(dst.data(), nullptr, 4, 1, empty);
        EXPECT_EQ(offset.x, 0.0f) << c.name;
        EXPECT_EQ(offset.y, 0.0f) << c.name;
        EXPECT_TRUE(SamePixels(Words(4, 0xDEADBEEF), dst, 4, c.name + " empty rectangle"));

        // Refused: a null src with pixels, negative sizes, a pixel count above INT32_MAX.
        const std::vector<std::pair<std::string, std::function<Native::Type::pointf()>>> refused = {
            {"null src", [&] { return c.flat(dst.data(), nullptr, 4, 1, s_Rect); }},
            {"negative dst", [&] { return c.flat(dst.data(), src.data(), -4, -1, s_Rect); }},
            {"huge dst", [&] { return c.flat(dst.data(), src.data(), 65536, 65536, s_Rect); }},
            {"negative rect",
             [&] {
                 RectImpl<int> r = s_Rect;
                 // Both sides are negated, which gives (-6) x (-5) = 30, the true pixel count of
                 // the source. Only a sign check per dimension tells it from a valid rectangle;
                 // the negative destination of -4 x -1 = 4 words works the same way.
                 r.width = -s_W;
                 r.height = -s_H;
                 return c.flat(dst.data(), src.data(), 4, 1, r);
             }},
        };
        // The lambdas hold references to dst, src and c, so they must run within this iteration.
        // In the huge case 65536 x 65536 is 2^32, which a 32-bit product would wrap to 0 and so
        // mistake for an empty destination; that would return the effect's offset instead of (0,
        // 0).
        for (const auto& call : refused) {
            offset = call.second();
            EXPECT_EQ(offset.x, 0.0f) << c.name << " " << call.first;
            EXPECT_EQ(offset.y, 0.0f) << c.name << " " << call.first;
            EXPECT_TRUE(SamePixels(Words(4, 0xDEADBEEF), dst, 4, c.name + " " + call.first));
        }
        EXPECT_TRUE(SamePixels(Shape(), src, s_W, c.name + " leaves src"));
    }
}

// An effect that makes no new image leaves the source in the working copy: its leading words go
// into dst and the offset is (0, 0).
TEST(ShapeEntriesTest, NoNewImageCopiesTheSource) {
    // Eight words take in the first row and two words of the second. Index 7 is the rim pixel at
    // (1, 1), the one word among them that is not zero, so a destination that was merely cleared
    // fails.
    Words src = Shape(), dst(8, 0xDEADBEEF);
    const Native::Type::pointf offset =
        Glow(dst.data(), src.data(), 4, 2, 255, 0, 0, 0, 0.0f, 3, 4, s_W, s_H, 1, 1);
    // The rectangle lies at (3, 4), yet the offset is not derived from it when no image was made.
    EXPECT_EQ(offset.x, 0.0f);
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_TRUE(SamePixels(Words(src.begin(), src.begin() + 8), dst, 4, "glow of radius 0"));
}

// The flat and the Java glow give the same pixels and offset (below, through the stand-in VM).
Words FlatGlow(EffectOffset& offset) {
    Words src = Shape();
    // Asks for the output size first, as a caller must do in order to allocate a destination that
    // holds the whole glow.
    const int w = GetGlowWidth(0, 0, s_W, s_H, 2.5f), h = GetGlowHeight(0, 0, s_W, s_H, 2.5f);
    Words dst(w * h);
    const Native::Type::pointf p =
        Glow(dst.data(), src.data(), w, h, 255, 128, 0, 255, 2.5f, 1, 2, s_W, s_H, 1.0f, 1.0f);
    // The flat function returns floats, the Java one ints. The offsets are small whole numbers, so
    // the conversion back loses nothing.
    offset = {static_cast<int>(p.x), static_cast<int>(p.y)};
    return dst;
}

// ---- The Java two-array frame, through a stand-in virtual machine ----

using QuorTest::FakeJni::FakeArray;

using TwoArrayFrameTest = QuorTest::FakeJni::FakeJniTest;

// A stand-in effect: doubles the image and reports (-12, 7).
const auto s_Doubling = [](Words& image) {
    // The image grows, so a destination sized for the source would receive only part of it. {1, 2}
    // becomes {~1, ~2, ~1, ~2}; an empty image skips the loop, so the modulo never divides by
    // zero.
    Words grown(image.size() * 2);
    for (std::size_t i = 0; i < grown.size(); ++i)
        grown[i] = ~image[i % image.size()];
    image.swap(grown);
    return EffectOffset{-12, 7};
};

// The call order of a successful run. The effect works between "get src" and "length dst", so a
// failure in it never touches dst. Both arrays are released before the result array is requested,
// and each release uses mode 0, which copies back and frees. A line without "with is-copy" means
// that null was passed for that flag. Change this list only together with the frame's order.
const std::vector<std::string> s_NormalCalls = {
    "length src",    "get src", "length dst",    "get dst",    "release src 0",
    "release dst 0", "new 2",   "length result", "get result", "release result 0"};

} // namespace

TEST_F(TwoArrayFrameTest, CopiesIntoDstAndReturnsANewOffsetArray) {
    FakeArray src = Make("src", {1, 2, 3, 4});
    FakeArray dst = Make("dst", Words(7, 9));
    // The size 1 x 2 describes the source image, whereas the flat functions take the destination's
    // size. The destination's length comes from the array itself.
    const jintArray result =
        Native::Frame::RunIntoDestination(&env, Handle(dst), Handle(src), 1, 2, s_Doubling);
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result, Handle(dst));
    EXPECT_NE(result, Handle(src));
    EXPECT_EQ(WordsOf(result), (Words{static_cast<unsigned int>(-12), 7}));
    // Only the first width x height = 2 source words are the image: 4 words of it go into dst.
    EXPECT_TRUE(SamePixels({~1u, ~2u, ~1u, ~2u, 9, 9, 9}, WordsOf(dst), 7, "dst"));
    EXPECT_TRUE(SamePixels({1, 2, 3, 4}, WordsOf(src), 4, "src"));
    EXPECT_EQ(vm.calls, s_NormalCalls);
}

// The VM hands out two copies of one array; src's is committed first, dst's last.
TEST_F(TwoArrayFrameTest, OneArrayAsDstAndSrcKeepsTheImage) {
    FakeArray both = Make("both", {1, 2, 3});
    // The image has six words, {~1, ~2, ~3, ~1, ~2, ~3}, and the first three fit. Releasing in the
    // other order would commit src's copy last and put {1, 2, 3} back over them.
    Native::Frame::RunIntoDestination(&env, Handle(both), Handle(both), 3, 1, s_Doubling);
    EXPECT_TRUE(SamePixels({~1u, ~2u, ~3u}, WordsOf(both), 3, "both"));
    EXPECT_TRUE(both.handedOut.empty());
}

TEST_F(TwoArrayFrameTest, RefusedSizesLeaveDstAndReturnZeroOffset) {
    // Against five source words, 3 x 2 = 6 is one too many, -1 x -4 = 4 would fit but for its
    // signs, and 65536 x 65536 wraps to 0 in 32 bits.
    const std::pair<int, int> sizes[] = {{3, 2}, {-1, -4}, {65536, 65536}};
    for (const auto& size : sizes) {
        FakeArray src = Make("src", {1, 2, 3, 4, 5});
        FakeArray dst = Make("dst", {9, 9});
        vm.calls.clear();
        bool ran = false;
        const jintArray result = Native::Frame::RunIntoDestination(
            &env, Handle(dst), Handle(src), size.first, size.second, [&](Words& image) {
                ran = true;
                return s_Doubling(image);
            });
        ASSERT_NE(result, nullptr);
        EXPECT_FALSE(ran);
        EXPECT_EQ(WordsOf(result), (Words{0, 0}));
        EXPECT_TRUE(SamePixels({9, 9}, WordsOf(dst), 2, "dst"));
        EXPECT_TRUE(src.handedOut.empty());
        // Nothing here names dst, since the size is checked against src's length before the
        // destination is looked at.
        EXPECT_EQ(vm.calls,
                  (std::vector<std::string>{"length src", "get src", "release src 0", "new 2",
                                            "length result", "get result", "release result 0"}));
    }
}

TEST_F(TwoArrayFrameTest, NullArraysRaiseNullPointerException) {
    FakeArray one = Make("one", {1});
    EXPECT_EQ(Native::Frame::RunIntoDestination(&env, nullptr, Handle(one), 1, 1, s_Doubling),
              nullptr);
    EXPECT_EQ(vm.pending, "java/lang/NullPointerException");
    vm.pending.clear();
    EXPECT_EQ(Native::Frame::RunIntoDestination(&env, Handle(one), nullptr, 1, 1, s_Doubling),
              nullptr);
    EXPECT_EQ(vm.pending, "java/lang/NullPointerException");
    // A normal run opens with the length of src, so a "length" line would mean that the frame went
    // on to the arrays despite the null.
    for (const std::string& call : vm.calls)
        EXPECT_EQ(call.find("length"), std::string::npos) << "array touched: " << call;
}

// An exception inside the effect, elements that cannot be had, or no result array: null with
// one exception pending, everything obtained released, dst unchanged.
TEST_F(TwoArrayFrameTest, FailuresReleaseWhatIsHeld) {
    struct Failure {
        std::string name;
        bool failSrc, failDst, failNew, throwInEffect;
        std::vector<std::string> calls;
    };
    // Who raises the exception differs. The frame itself turns a C++ bad_alloc into a Java one,
    // after releasing src, because a C++ exception must not leave a native method. When elements
    // or a new array cannot be had, the VM has already raised it, so no find or throw follows. In
    // the dst case src is released while that exception is pending, which JNI allows.
    const Failure failures[] = {
        {"bad_alloc in the effect",
         false,
         false,
         false,
         true,
         {"length src", "get src", "release src 0", "find java/lang/OutOfMemoryError",
          "throw java/lang/OutOfMemoryError", "delete"}},
        {"src elements", true, false, false, false, {"length src", "get src"}},
        {"dst elements",
         false,
         true,
         false,
         false,
         {"length src", "get src", "length dst", "get dst", "release src 0"}},
        {"result array",
         false,
         false,
         true,
         false,
         {"length src", "get src", "length dst", "get dst", "release src 0", "release dst 0",
          "new 2"}},
    };
    for (const Failure& f : failures) {
        FakeArray src = Make("src", {1, 2});
        FakeArray dst = Make("dst", {9, 9, 9});
        // A failure switch belongs either to one array or to the VM, so each iteration sets all of
        // them anew.
        src.failGet = f.failSrc;
        dst.failGet = f.failDst;
        vm.failNewArray = f.failNew;
        vm.calls.clear();
        // Every case ends with an exception pending, which has to go before the next case makes
        // its first call.
        vm.pending.clear();
        const jintArray result = Native::Frame::RunIntoDestination(&env, Handle(dst), Handle(src),
                                                                   2, 1, [&](Words& image) {
                                                                       if (f.throwInEffect)
                                                                           throw std::bad_alloc();
                                                                       return s_Doubling(image);
                                                                   });
        EXPECT_EQ(result, nullptr) << f.name;
        EXPECT_EQ(vm.pending, "java/lang/OutOfMemoryError") << f.name;
        EXPECT_EQ(vm.calls, f.calls) << f.name;
        EXPECT_TRUE(src.handedOut.empty()) << f.name;
        EXPECT_TRUE(dst.handedOut.empty()) << f.name;
        // The result array is requested after both releases, so in that case dst already holds the
        // image, {~1, ~2, ~1}, and cannot be expected to be unchanged.
        if (!f.failNew) {
            EXPECT_TRUE(SamePixels({9, 9, 9}, WordsOf(dst), 3, f.name));
        }
    }
}

// The Java glow converts signed bytes (-128 is 128, -1 is 255) and gives the flat glow's result.
TEST_F(TwoArrayFrameTest, JavaGlowMatchesTheFlatGlow) {
    EffectOffset flatOffset{};
    // Its length is also the size for the Java destination, so the two outputs are compared word
    // for word with nothing cut off.
    const Words flat = FlatGlow(flatOffset);
    FakeArray src = Make("src", Shape());
    FakeArray dst = Make("dst", Words(flat.size(), 0xDEADBEEF));
    // Passes the source size s_W x s_H where FlatGlow passes the glow's own width and height. The
    // colour, radius, rectangle and scale must stay equal to those in FlatGlow, or the comparison
    // loses its meaning.
    const jintArray result = Java_com_quorsoft_TestImageEffects_ImageEffects_Glow(
        &env, nullptr, Handle(dst), Handle(src), s_W, s_H, -1, -128, 0, -1, 2.5f, 1, 2, s_W, s_H,
        1.0f, 1.0f);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(WordsOf(result), (Words{static_cast<unsigned int>(flatOffset.x),
                                      static_cast<unsigned int>(flatOffset.y)}));
    EXPECT_TRUE(SamePixels(flat, WordsOf(dst), s_W + 6, "Java glow"));
    // Matching the recorded order shows that the exported function follows the same frame as the
    // direct calls above.
    EXPECT_EQ(vm.calls, s_NormalCalls);
}
