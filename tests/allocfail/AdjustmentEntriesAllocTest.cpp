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

// Each flat entry point, on a 2 x 2 image that it changes when it runs to the end.
const std::vector<std::pair<std::string, std::function<void(unsigned int*)>>>& Entries() {
    static const std::vector<std::pair<std::string, std::function<void(unsigned int*)>>> all = {
        {"AlphaModFix", [](unsigned int* p) { AlphaModFix(p, 2, 2, 0.5f); }},
        {"BiLevel", [](unsigned int* p) { BiLevel(p, 2, 2, 0.5f); }},
        {"Grayscale", [](unsigned int* p) { Grayscale(p, 2, 2, true); }},
        {"Duotone", [](unsigned int* p) { Duotone(p, 2, 2, 0, 0, 0, 255, 0, 255, 0, 0); }},
        {"ColorChange",
         [](unsigned int* p) { ColorChange(p, 2, 2, 255, 16, 16, 16, 1, 2, 3, 4, false); }},
        {"Luminance", [](unsigned int* p) { Luminance(p, 2, 2, 0.5f, 0.5f); }},
        {"Blend",
         [](unsigned int* p) {
             unsigned int top[4] = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
             Blend(p, 2, 2, top, 2, 2, 2, 1.0f);
         }},
    };
    return all;
}

} // namespace

// An allocation failure passes to the caller as std::bad_alloc, with the buffer unchanged and
// nothing leaked.
TEST(AdjustmentEntriesAllocTest, BufferUnchangedWhenAnAllocationFails) {
    const Words input(4, 0x80101010);
    for (const auto& entry : Entries()) {
        Words pixels = input; // allocated before counting starts
        long failures = 0;
        const long total = ForEachFailingAllocation(
            [&] {
                std::copy(input.begin(), input.end(), pixels.begin());
                entry.second(pixels.data());
            },
            [&](long k, bool threw) {
                EXPECT_EQ(FailingAllocator::OutstandingBytes(), 0) << entry.first << " k " << k;
                if (threw) {
                    ++failures;
                    EXPECT_EQ(pixels, input) << entry.first << ": written at failure " << k;
                }
            });
        EXPECT_GE(total, 1) << entry.first << " copies the image";
        EXPECT_EQ(failures, total) << entry.first;
        EXPECT_NE(pixels, input) << entry.first << " ran to the end";
    }
}
