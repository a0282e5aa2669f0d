#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace QuorTest {

inline std::string Hex(uint32_t word) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(word));
    return text;
}

// Compares two images word for word; on a mismatch names the case, the first differing position
// and both words in hex, and how many words differ in all.
inline ::testing::AssertionResult SamePixels(const std::vector<uint32_t>& expected,
                                             const std::vector<uint32_t>& actual, int width,
                                             const std::string& label = "") {
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure()
               << label << ": size " << actual.size() << ", expected " << expected.size();
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (expected[i] != actual[i] && differing++ == 0)
            first = i;
    if (differing == 0)
        return ::testing::AssertionSuccess();
    const int w = width > 0 ? width : 1;
    return ::testing::AssertionFailure()
           << label << ": " << differing << " words differ; first at (" << first % w << ", "
           << first / w << "): got " << Hex(actual[first]) << ", expected " << Hex(expected[first]);
}

} // namespace QuorTest
