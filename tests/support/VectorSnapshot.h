#pragma once

// What a call that must leave its vector alone (a refusal, an exception) is checked against: the
// vector's storage and words as they were before the call.

#include "support/PixelAssert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace QuorTest {

class VectorSnapshot {
public:
    explicit VectorSnapshot(const std::vector<uint32_t>& pixels)
        : m_words(pixels), m_data(pixels.data()) {}

    // Success when pixels still has the same storage and the same words; otherwise names the
    // label and what changed (the storage, or the first differing word).
    ::testing::AssertionResult Unchanged(const std::vector<uint32_t>& pixels, int width,
                                         const std::string& label = "") const {
        if (pixels.data() != m_data)
            return ::testing::AssertionFailure() << label << ": the vector's storage was replaced";
        return SamePixels(m_words, pixels, width, label);
    }

private:
    std::vector<uint32_t> m_words;
    const uint32_t* m_data;
};

} // namespace QuorTest
