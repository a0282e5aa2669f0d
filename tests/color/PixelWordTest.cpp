// The pixel word's getters, packer and byte order, on words whose four bytes all differ so that a
// swapped channel or a wrong shift shows.

#include "color/PixelWord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using Quor::ImageEffect::PixelWord;

namespace {

// Alpha is the top byte, followed by red, green and blue: 0x12345678 has alpha 0x12 and blue 0x78.
// Each row is checked in both directions, since a getter and Pack with the same wrong shift would
// agree with each other but not with the row.
TEST(PixelWordTest, ChannelsOfAWordAndBack) {
    const struct {
        uint32_t word;
        uint32_t alpha, red, green, blue;
    } rows[] = {
        {0x12345678u, 0x12, 0x34, 0x56, 0x78},
        {0x80FF0010u, 0x80, 0xFF, 0x00, 0x10},
        {0xFF000000u, 0xFF, 0x00, 0x00, 0x00},
        {0x00FFFFFFu, 0x00, 0xFF, 0xFF, 0xFF},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.alpha, PixelWord::AlphaOf(row.word)) << std::hex << row.word;
        EXPECT_EQ(row.red, PixelWord::RedOf(row.word)) << std::hex << row.word;
        EXPECT_EQ(row.green, PixelWord::GreenOf(row.word)) << std::hex << row.word;
        EXPECT_EQ(row.blue, PixelWord::BlueOf(row.word)) << std::hex << row.word;
        EXPECT_EQ(row.word, PixelWord::Pack(row.alpha, row.red, row.green, row.blue))
            << std::hex << row.word;
        // Listed as red, green, blue because entry c is compared with the channel at
        // s_ColourShifts[c]; a change in the order of that array has to be followed here.
        const uint32_t byShift[3] = {row.red, row.green, row.blue};
        for (int c = 0; c < 3; ++c) {
            const unsigned shift = Quor::ImageEffect::s_ColourShifts[c];
            EXPECT_EQ(byShift[c], PixelWord::ChannelAt(row.word, shift)) << std::hex << row.word;
            // Replaced by 0xA5, that channel reads 0xA5 and every other bit stays.
            const uint32_t changed = PixelWord::WithChannelAt(row.word, shift, 0xA5);
            EXPECT_EQ(0xA5u, PixelWord::ChannelAt(changed, shift)) << std::hex << row.word;
            // Clears the replaced byte on both sides, so the comparison covers the other 24 bits,
            // alpha included.
            EXPECT_EQ(row.word & ~(0xFFu << shift), changed & ~(0xFFu << shift))
                << std::hex << row.word;
        }
        EXPECT_EQ(row.alpha, PixelWord::ChannelAt(row.word, PixelWord::s_AlphaShift))
            << std::hex << row.word;
        EXPECT_EQ(row.word & PixelWord::s_AlphaMask, row.alpha << 24) << std::hex << row.word;
        // Subtracting the alpha byte leaves the low 24 bits without using the mask under test.
        EXPECT_EQ(row.word & PixelWord::s_ColourMask, row.word - (row.alpha << 24))
            << std::hex << row.word;
    }
}

// Code that works on image bytes finds each channel at its index in memory.
TEST(PixelWordTest, ByteIndicesMatchTheWordInMemory) {
    const uint32_t word = PixelWord::Pack(0xA1, 0xB2, 0xC3, 0xD4);
    unsigned char bytes[4];
    // Copies the word to see its bytes in the machine's own order; the index constants therefore
    // have to fit the byte order of the target.
    std::memcpy(bytes, &word, sizeof word);
    EXPECT_EQ(0xA1, bytes[PixelWord::s_AlphaByte]);
    EXPECT_EQ(0xB2, bytes[PixelWord::s_RedByte]);
    EXPECT_EQ(0xC3, bytes[PixelWord::s_GreenByte]);
    EXPECT_EQ(0xD4, bytes[PixelWord::s_BlueByte]);
}

TEST(PixelWordTest, ReversedSwapsAllFourBytes) {
    EXPECT_EQ(0x78563412u, PixelWord::Reversed(0x12345678u));
    EXPECT_EQ(0x332211FFu, PixelWord::Reversed(0xFF112233u));
    // Reversing twice must restore the word, whatever its bytes are.
    for (uint32_t word : {0u, 0xFFFFFFFFu, 0x80FF0010u, 0x01020304u})
        EXPECT_EQ(word, PixelWord::Reversed(PixelWord::Reversed(word))) << std::hex << word;
}

} // namespace
