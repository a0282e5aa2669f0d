/*
 * Checks the flat shape functions, which write into memory the caller owns, with their allocations
 * failing in turn. Entries gives the calls a common signature, and the test runs each through
 * ForEachFailingAllocation. The destination starts with the shape followed by filler words, so one
 * buffer serves both the effects that work in place and those that read from src. Each run refills
 * it first, so a comparison judges that run alone.
 */
#include "FailingAllocator.h"

#include "jni/ImageEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using QuorTest::FailingAllocator;
using QuorTest::ForEachFailingAllocation;

namespace {

using Words = std::vector<unsigned int>;

constexpr int s_W = 12, s_H = 8;
constexpr int s_Out = 40 * 40; // larger than every output below

// An opaque block with a transparent border: every effect below changes or grows it.
Words Shape() {
    Words image(s_W * s_H, 0x00000000);
    // Fills x 2 to 9 and y 2 to 5, which is 32 of the 96 pixels.
    for (int y = 2; y < s_H - 2; ++y)
        for (int x = 2; x < s_W - 2; ++x)
            image[y * s_W + x] = 0xFF3060C0;
    return image;
}

// Each flat shape entry point writing into `out` (in place: out is the image itself).
const std::vector<std::pair<std::string, std::function<void(unsigned int*, unsigned int*)>>>&
Entries() {
    // Built on the first call, which the test's loop header makes before counting starts, so these
    // strings and functions are not taken for an effect's allocations.
    static const std::vector<
        std::pair<std::string, std::function<void(unsigned int*, unsigned int*)>>>
        all = {
            {"SoftEdge",
             [](unsigned int* out, unsigned int*) { SoftEdge(out, s_W, s_H, 2, 1, 1); }},
            {"Bevel2", [](unsigned int* out, unsigned int*) { Bevel2(out, s_W, s_H, 5, 1, 1); }},
            {"InnerShadow",
             [](unsigned int* out, unsigned int*) {
                 InnerShadow(out, s_W, s_H, 255, 0, 0, 0, 2, 45, 2, 1, 1);
             }},
            {"Glow",
             [](unsigned int* out, unsigned int* src) {
                 // The destination is given as s_Out by 1, which multiplies out to the whole
                 // length of out.
                 Glow(out, src, s_Out, 1, 255, 255, 0, 0, 3, 0, 0, s_W, s_H, 1, 1);
             }},
            {"OuterShadow",
             [](unsigned int* out, unsigned int* src) {
                 OuterShadow(out, src, s_Out, 1, 128, 0, 0, 0, 2, 45, 3, 4, 0.5f, 0.8f, 10, 0,
                             false, 0, 0, s_W, s_H, 1, 1);
             }},
            {"Reflection",
             [](unsigned int* out, unsigned int* src) {
                 Reflection(out, src, s_Out, 1, 1, 90, 2, 7, 0.5f, 0, 0, 0.5f, 90, 1, -1, 0, 0,
                            false, 0, 0, s_W, s_H, 1, 1);
             }},
            {"ReflectionEx",
             [](unsigned int* out, unsigned int* src) {
                 ReflectionEx(out, src, s_Out, 1, 1, 90, 2, 7, 0.5f, 0, 0, 1, 90, 0.4f, -1, 10, 0,
                              false, 0, 0, s_W, s_H, 1, 1);
             }},
        };
    return all;
}

} // namespace

// An allocation failure passes to the caller as std::bad_alloc with the destination unchanged
// and nothing leaked.
TEST(ShapeEntriesAllocTest, DestinationUnchangedWhenAnAllocationFails) {
    const Words shape = Shape();
    // The words past the shape hold a marker, so a changed word anywhere in the 1600 shows up in
    // the comparison.
    Words before(s_Out, 0xDEADBEEF);
    std::copy(shape.begin(), shape.end(), before.begin());
    for (const auto& entry : Entries()) {
        Words out = before, src = shape; // allocated before counting starts
        long failures = 0;
        const long total = ForEachFailingAllocation(
            [&] {
                // Copies into storage that out already has, so the refill allocates nothing
                // itself.
                std::copy(before.begin(), before.end(), out.begin());
                entry.second(out.data(), src.data());
            },
            [&](long k, bool threw) {
                // Zero is expected after the successful run too, since the result goes into the
                // caller's buffer.
                EXPECT_EQ(FailingAllocator::OutstandingBytes(), 0) << entry.first << " k " << k;
                if (threw) {
                    ++failures;
                    EXPECT_EQ(out, before) << entry.first << ": written at failure " << k;
                }
            });
        EXPECT_GE(total, 2) << entry.first << " copies the image and makes a new one";
        // A failure swallowed inside an effect would leave failures below total.
        EXPECT_EQ(failures, total) << entry.first;
        EXPECT_NE(out, before) << entry.first << " ran to the end";
        // The in-place entries ignore src, so this bears on the other four.
        EXPECT_EQ(src, shape) << entry.first << " leaves src";
    }
}
