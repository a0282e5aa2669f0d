// The Java entry frame driven by a stand-in JNI environment, for the paths that a real virtual
// machine cannot be made to take on demand: an exception inside the effect, element buffers that
// cannot be had, and the exact order and mode of every release.

#include "jni/EntryFrame.h"

#include "jni/FakeJni.h"
#include "support/PixelAssert.h"

#include <gtest/gtest.h>

#include <jni.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" {
// Declared here so that the tests can call the Java entry points directly. C linkage keeps
// parameter types out of the symbol name, so a declaration that no longer matches its definition
// can still link and then misbehave at run time.
jintArray Java_com_quorsoft_TestImageEffects_ImageEffects_Grayscale(JNIEnv*, jclass, jintArray,
                                                                    jint, jint, jboolean);
jintArray Java_com_quorsoft_TestImageEffects_ImageEffects_Blend(JNIEnv*, jclass, jintArray, jint,
                                                                jint, jintArray, jint, jint, jint,
                                                                jfloat);
}

namespace {

using Words = std::vector<unsigned int>;

using QuorTest::FakeJni::FakeArray;

// The environment, the virtual machine record and the array helpers come from the base fixture.
// vm.calls lists the JNI calls in order and vm.pending names the raised exception class. Both
// carry over within a test, so a test that makes several calls clears them before checking the
// next one.
class EntryFrameTest : public QuorTest::FakeJni::FakeJniTest {
protected:
    // Every element buffer handed out was released with mode 0.
    static void ExpectAllReleased(const FakeArray& array) {
        EXPECT_TRUE(array.handedOut.empty()) << array.name << " still held";
    }
};

// No word equals its own complement, so an unchanged word proves that the operation did not reach
// it. It inverts the whole vector it is given; a surviving fifth word therefore shows that the
// vector held only width x height words.
const auto s_Invert = [](Words& image) {
    for (unsigned int& word : image)
        word = ~word;
};

} // namespace

// The expected log is the full cycle of a successful call: one length query, one fetch, one
// release. Release mode 0 copies the elements back into the Java array and frees the buffer, which
// is how the result reaches Java.
TEST_F(EntryFrameTest, InPlaceRunsOnTheFirstWidthTimesHeightWords) {
    FakeArray pixels = Make("pixels", {1, 2, 3, 4, 5});
    EXPECT_EQ(Native::Frame::RunInPlace(&env, Handle(pixels), 2, 2, s_Invert), Handle(pixels));
    EXPECT_TRUE(QuorTest::SamePixels({~1u, ~2u, ~3u, ~4u, 5u}, WordsOf(pixels), 5, "long array"));
    ExpectAllReleased(pixels);
    EXPECT_EQ(vm.calls,
              (std::vector<std::string>{"length pixels", "get pixels", "release pixels 0"}));
}

// 2 x 3 needs six words where there are five. -1 x -5 gives exactly the array's length and -5 x 0
// gives zero, so a check on the product alone would accept both. A refusal returns the array
// itself, as success does, not null.
TEST_F(EntryFrameTest, InPlaceRefusalsReleaseUnchanged) {
    const std::pair<int, int> sizes[] = {{2, 3}, {-1, -5}, {-5, 0}, {65540, 268419073}};
    for (const auto& size : sizes) {
        FakeArray pixels = Make("pixels", {1, 2, 3, 4, 5});
        vm.calls.clear();
        EXPECT_EQ(
            Native::Frame::RunInPlace(&env, Handle(pixels), size.first, size.second, s_Invert),
            Handle(pixels));
        EXPECT_TRUE(
            QuorTest::SamePixels({1, 2, 3, 4, 5}, WordsOf(pixels), 5,
                                 std::to_string(size.first) + " x " + std::to_string(size.second)));
        ExpectAllReleased(pixels);
        // The elements have already been fetched when the size is refused, so this path has to
        // release them as well.
        EXPECT_EQ(vm.calls.back(), "release pixels 0");
    }
}

TEST_F(EntryFrameTest, NullArrayRaisesNullPointerException) {
    EXPECT_EQ(Native::Frame::RunInPlace(&env, nullptr, 1, 1, s_Invert), nullptr);
    EXPECT_EQ(vm.pending, "java/lang/NullPointerException");
    // rfind with position 0 can match only at the start of the string, so a result of 0 means that
    // the entry begins with "length".
    for (const std::string& call : vm.calls)
        EXPECT_NE(call.rfind("length", 0), 0u) << "GetArrayLength on a null array";
}

// A C++ exception must not unwind into the virtual machine, so the frame catches whatever the
// operation throws, even a plain int, and turns each into the same Java error with a null result.
// The release comes before the class lookup because FindClass and the throw belong to raising the
// error, and no buffer may still be held by then.
TEST_F(EntryFrameTest, ExceptionsBecomeOutOfMemoryErrorAfterRelease) {
    const std::vector<std::pair<std::string, std::function<void(Words&)>>> throwing = {
        {"bad_alloc", [](Words&) { throw std::bad_alloc(); }},
        {"length_error", [](Words&) { throw std::length_error("vector"); }},
        {"anything",
         [](Words& image) {
             image[0] = 99; // written into the working copy only
             throw 7;
         }},
    };
    for (const auto& operation : throwing) {
        FakeArray pixels = Make("pixels", {1, 2, 3, 4});
        vm.calls.clear();
        vm.pending.clear();
        EXPECT_EQ(Native::Frame::RunInPlace(&env, Handle(pixels), 2, 2, operation.second), nullptr)
            << operation.first;
        EXPECT_EQ(vm.pending, "java/lang/OutOfMemoryError") << operation.first;
        // Mode 0 copies the element buffer back even after a failure, so the 99 would appear here
        // if the operation had worked on that buffer directly.
        EXPECT_TRUE(QuorTest::SamePixels({1, 2, 3, 4}, WordsOf(pixels), 4, operation.first));
        ExpectAllReleased(pixels);
        EXPECT_EQ(vm.calls,
                  (std::vector<std::string>{"length pixels", "get pixels", "release pixels 0",
                                            "find java/lang/OutOfMemoryError",
                                            "throw java/lang/OutOfMemoryError", "delete"}))
            << operation.first << ": released before the exception is raised";
    }
}

// When the fetch fails there is no buffer, so nothing is released and the operation never runs.
// The log has no find or throw either: the virtual machine has already raised its own error, and
// the frame only returns null.
TEST_F(EntryFrameTest, ElementsThatCannotBeHadAreNotTouched) {
    FakeArray pixels = Make("pixels", {1, 2, 3, 4});
    pixels.failGet = true;
    bool ran = false;
    EXPECT_EQ(Native::Frame::RunInPlace(&env, Handle(pixels), 2, 2, [&](Words&) { ran = true; }),
              nullptr);
    EXPECT_FALSE(ran);
    EXPECT_EQ(vm.calls, (std::vector<std::string>{"length pixels", "get pixels"}));
    EXPECT_EQ(vm.pending, "java/lang/OutOfMemoryError"); // the one the VM raised, kept
}

// Black turning into 0x80 grey shows that the JNI_TRUE flag reached the effect, as a plain grey
// conversion would leave black alone. The fully transparent word stays as it is.
TEST_F(EntryFrameTest, JavaMethodRunsTheEffect) {
    FakeArray pixels = Make("pixels", {0xFF000000u, 0x00FFFFFF});
    EXPECT_EQ(Java_com_quorsoft_TestImageEffects_ImageEffects_Grayscale(
                  &env, nullptr, Handle(pixels), 2, 1, JNI_TRUE),
              Handle(pixels));
    EXPECT_TRUE(QuorTest::SamePixels({0xFF808080, 0x00FFFFFF}, WordsOf(pixels), 2, "light grey"));
    ExpectAllReleased(pixels);
}

// With one array as base and top the VM hands out two copies; top's is committed first, so that
// base's blended words are the ones that stay.
TEST_F(EntryFrameTest, BlendReleasesTopBeforeBase) {
    FakeArray both = Make("both", {0xFF808080u});
    EXPECT_EQ(Java_com_quorsoft_TestImageEffects_ImageEffects_Blend(&env, nullptr, Handle(both), 1,
                                                                    1, Handle(both), 1, 1, 4, 1.0f),
              Handle(both));
    // Both releases are logged under the same name, so the log cannot tell their order. This pixel
    // check does: if base were released first, top's unblended 0x80 copy would overwrite the 0xC0
    // result.
    EXPECT_TRUE(QuorTest::SamePixels({0xFFC0C0C0}, WordsOf(both), 1, "Screen of itself"));
    ExpectAllReleased(both);
    EXPECT_EQ(vm.calls, (std::vector<std::string>{"length both", "get both", "length both",
                                                  "get both", "release both 0", "release both 0"}));

    // Top has one word where 2 x 1 needs two. That is found only after both arrays have been
    // fetched, so both are released, in the reverse of the order in which they were taken, and
    // base comes back unchanged instead of null.
    FakeArray base = Make("base", {1, 2});
    FakeArray top = Make("top", {3});
    vm.calls.clear();
    EXPECT_EQ(Java_com_quorsoft_TestImageEffects_ImageEffects_Blend(&env, nullptr, Handle(base), 2,
                                                                    1, Handle(top), 2, 1, 5, 1.0f),
              Handle(base));
    EXPECT_TRUE(QuorTest::SamePixels({1, 2}, WordsOf(base), 2, "short top refused"));
    EXPECT_EQ(vm.calls, (std::vector<std::string>{"length base", "get base", "length top",
                                                  "get top", "release top 0", "release base 0"}));
}

// Base is already held when top's elements cannot be had, so it must be released although an error
// is pending; JNI permits that release in this state. Unlike a refused size, this returns null.
TEST_F(EntryFrameTest, BlendFailuresReleaseWhatIsHeld) {
    FakeArray base = Make("base", {1});
    FakeArray top = Make("top", {2});
    top.failGet = true;
    EXPECT_EQ(Java_com_quorsoft_TestImageEffects_ImageEffects_Blend(&env, nullptr, Handle(base), 1,
                                                                    1, Handle(top), 1, 1, 5, 1.0f),
              nullptr);
    ExpectAllReleased(base);
    EXPECT_EQ(vm.calls.back(), "release base 0");
    EXPECT_TRUE(QuorTest::SamePixels({1}, WordsOf(base), 1, "base"));

    vm.pending.clear();
    vm.calls.clear();
    EXPECT_EQ(Java_com_quorsoft_TestImageEffects_ImageEffects_Blend(&env, nullptr, Handle(base), 1,
                                                                    1, nullptr, 1, 1, 5, 1.0f),
              nullptr);
    EXPECT_EQ(vm.pending, "java/lang/NullPointerException");
    // The class lookup being the first call shows that a null top is noticed before base's length
    // or elements are requested, so there is nothing to release.
    EXPECT_EQ(vm.calls.front(), "find java/lang/NullPointerException");
}
