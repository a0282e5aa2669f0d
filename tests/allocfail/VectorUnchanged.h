#pragma once

// The check shared by the shape effects that replace the caller's vector: with each allocation of
// the effect failing in turn, the failure comes out as std::bad_alloc with the vector's storage
// and words exactly as they were and nothing leaked, and the run in which no allocation failed
// gives the ordinary result (no failure is swallowed).

#include "FailingAllocator.h"
#include "support/ImageWords.h"
#include "support/PixelAssert.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace QuorTest {

using Image = std::vector<uint32_t>;

// Runs effect on a copy of input (width pixels a row) with allocation k failing, for every k;
// expected is what effect makes of input when nothing fails. Returns the number of allocations.
inline long ExpectVectorUnchangedOnEveryFailure(const std::string& name, const Image& input,
                                                int width, const Image& expected,
                                                const std::function<void(Image&)>& effect) {
    Image pixels = input;
    const uint32_t* data = pixels.data();
    long failures = 0;
    const auto check = [&](long k, bool threw) {
        const std::string label = name + ", allocation " + std::to_string(k);
        if (threw) {
            ++failures;
            EXPECT_EQ(FailingAllocator::OutstandingBytes(), 0) << label;
            EXPECT_EQ(pixels.data(), data) << label;
            EXPECT_EQ(pixels.size(), input.size()) << label;
            EXPECT_TRUE(SamePixels(input, pixels, width, label));
        } else {
            // Only the new storage that the vector took is still held.
            EXPECT_EQ(FailingAllocator::OutstandingBytes(),
                      static_cast<long long>(pixels.capacity() * sizeof(uint32_t)))
                << label;
            EXPECT_TRUE(SamePixels(expected, pixels, width, label));
        }
    };
    const long total = ForEachFailingAllocation([&] { effect(pixels); }, check);
    EXPECT_EQ(failures, total) << name << ": every failed allocation must come out";
    EXPECT_GT(total, 1) << name;
    return total;
}

} // namespace QuorTest
