#pragma once

// Reads fuzz arguments from the input bytes: every size, float and enumeration value of a call
// comes from here, so that each input names one call. Past the end of the input every read gives
// zero.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace QuorFuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    uint32_t Word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w |= static_cast<uint32_t>(Byte()) << (8 * i);
        return w;
    }

    bool Flag() { return (Byte() & 1) != 0; }

    // Mostly 0..maxSmall, sometimes a negative or a value near INT32_MAX.
    int Size(int maxSmall = 64) {
        const uint8_t selector = Byte();
        switch (selector % 16) {
        case 0:
            return -static_cast<int>(Byte());
        case 1:
            return std::numeric_limits<int>::max() - static_cast<int>(Byte());
        case 2:
            return static_cast<int>(Word());
        default:
            return static_cast<int>(Byte()) % (maxSmall + 1);
        }
    }

    // Ordinary values in a range, and the special ones: 0, -0, NaN, infinities, huge and tiny.
    float Float(float low = -64.0f, float high = 64.0f) {
        const uint8_t selector = Byte();
        switch (selector % 16) {
        case 0:
            return 0.0f;
        case 1:
            return -0.0f;
        case 2:
            return std::numeric_limits<float>::quiet_NaN();
        case 3:
            return std::numeric_limits<float>::infinity();
        case 4:
            return -std::numeric_limits<float>::infinity();
        case 5:
            return (Byte() & 1 ? 1 : -1) * 3.0e38f;
        case 6:
            return (Byte() & 1 ? 1 : -1) * 1.0e-40f;
        case 7: {
            uint32_t bits = Word();
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
        default:
            return low + (high - low) * (static_cast<float>(Word() & 0xFFFFFF) / 16777215.0f);
        }
    }

    // A coordinate or offset: mostly -96..96, sometimes at or near the int limits or any value.
    int Coordinate() {
        const uint8_t selector = Byte();
        switch (selector % 16) {
        case 0:
            return std::numeric_limits<int>::min() + static_cast<int>(Byte());
        case 1:
            return std::numeric_limits<int>::max() - static_cast<int>(Byte());
        case 2:
            return static_cast<int>(Word());
        default:
            return static_cast<int>(Byte() % 193) - 96;
        }
    }

    // An unsigned amount (radius, level count, percentage): mostly 0..maxSmall, sometimes any
    // 32-bit value or one near the top.
    unsigned int Amount(unsigned int maxSmall) {
        const uint8_t selector = Byte();
        switch (selector % 16) {
        case 0:
            return Word();
        case 1:
            return std::numeric_limits<unsigned int>::max() - Byte();
        default:
            return Word() % (maxSmall + 1);
        }
    }

    // An enumeration value as an int: mostly 0..count-1, sometimes out of range.
    int Choice(int count) {
        const uint8_t b = Byte();
        if (b >= 240)
            return static_cast<int>(Word());
        return b % (count + 2) - 1;
    }

    // count pixel words (0 for a count of 0 or less), filled from the input.
    std::vector<unsigned int> Pixels(long long count) {
        std::vector<unsigned int> pixels(count > 0 ? static_cast<size_t>(count) : 0);
        for (auto& p : pixels)
            p = Word();
        return pixels;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Pixel count of a claimed size, or -1 when the call would claim a buffer too large to make.
inline long long ClaimedCount(int width, int height, long long limit = 1 << 16) {
    if (width <= 0 || height <= 0)
        return 0;
    const long long n = static_cast<long long>(width) * height;
    return n <= limit ? n : -1;
}

// Words to hand a call that claims a width x height buffer and refuses, reading nothing, a size of
// 0 or less or (with refusesHuge) more than INT32_MAX words: the claimed count when it is at most
// limit, one word when the call refuses (so that the refusal is handed a real pointer), and -1
// when the claim is too large to make and not refused (the input is skipped).
inline long long BufferWords(long long width, long long height, bool refusesHuge,
                             long long limit = 1 << 16) {
    if (width <= 0 || height <= 0)
        return 1;
    // Exact in double: both sizes are below 2^33.
    const double n = static_cast<double>(width) * static_cast<double>(height);
    if (n <= static_cast<double>(limit))
        return static_cast<long long>(n);
    return refusesHuge && n > std::numeric_limits<int>::max() ? 1 : -1;
}

// Stops the run (a crash the fuzzer reports with its input) when a documented guarantee fails.
inline void Require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace QuorFuzz
