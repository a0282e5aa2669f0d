/*
 * Pins down how 32-bit pixel words are packed, unpacked, converted in bulk and written to the log
 * as bits. The two layouts hold the same four channels in opposite byte order, so converting
 * between them is a byte reversal. The bulk conversions differ: BgrasToArgbs overwrites existing
 * elements and forces alpha to 0xFF, while ArgbsToBgras appends and keeps alpha. The logging tests
 * swap the process-wide sink for one that collects lines in g_lines, and their fixture puts the
 * default back, which the stderr test depends on.
 */
#include "jni/PixelWords.h"
#include "jni/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PixelWordsTest, PackAndUnpackBothLayouts) {
    // Both calls take alpha, red, green, blue in that order. ToBgra puts alpha in the top byte and
    // ToArgb in the lowest, so 0x12 leads the first word and ends the second.
    EXPECT_EQ(ToBgra(0x12, 0x34, 0x56, 0x78), 0x12345678u);
    EXPECT_EQ(ToArgb(0x12, 0x34, 0x56, 0x78), 0x78563412u);

    unsigned char a, r, g, b;
    GetBgra(0x80FF0010u, a, r, g, b);
    EXPECT_EQ(a, 0x80);
    EXPECT_EQ(r, 0xFF);
    EXPECT_EQ(g, 0x00);
    EXPECT_EQ(b, 0x10);
    // The same word read in the other layout: its lowest byte 0x10 is now alpha and its top byte
    // 0x80 is blue.
    GetArgb(0x80FF0010u, a, r, g, b);
    EXPECT_EQ(a, 0x10);
    EXPECT_EQ(r, 0x00);
    EXPECT_EQ(g, 0xFF);
    EXPECT_EQ(b, 0x80);

    // Each unpack is the inverse of its pack on words whose bytes all differ.
    for (unsigned int word : {0x01234567u, 0xFEDCBA98u, 0x00000000u, 0xFFFFFFFFu}) {
        GetBgra(word, a, r, g, b);
        EXPECT_EQ(ToBgra(a, r, g, b), word);
        GetArgb(word, a, r, g, b);
        EXPECT_EQ(ToArgb(a, r, g, b), word);
    }
}

TEST(PixelWordsTest, BgrasToArgbsReversesBytesAndMakesAlphaOpaque) {
    std::vector<unsigned int> bgras = {0x80112233u, 0x00000000u, 0xFFFFFFFFu};
    std::vector<int> argbs(3, 0);
    BgrasToArgbs(argbs.data(), bgras, 3);
    // Reversing 0x80112233 gives 0x33221180, and the alpha now in the lowest byte is then replaced
    // by 0xFF.
    EXPECT_EQ(static_cast<unsigned int>(argbs[0]), 0x332211FFu);
    EXPECT_EQ(static_cast<unsigned int>(argbs[1]), 0x000000FFu);
    EXPECT_EQ(static_cast<unsigned int>(argbs[2]), 0xFFFFFFFFu);
}

TEST(PixelWordsTest, BgrasToArgbsStopsAtTheVectorsEnd) {
    std::vector<unsigned int> bgras = {0x80112233u, 0x01020304u};
    std::vector<int> argbs(4, 7);
    // The count of 4 exceeds the vector's 2 words, so two elements are written and the 7s after
    // them stay.
    BgrasToArgbs(argbs.data(), bgras, 4);
    EXPECT_EQ(static_cast<unsigned int>(argbs[0]), 0x332211FFu);
    EXPECT_EQ(static_cast<unsigned int>(argbs[1]), 0x040302FFu);
    EXPECT_EQ(argbs[2], 7);
    EXPECT_EQ(argbs[3], 7);

    std::vector<unsigned int> empty;
    BgrasToArgbs(argbs.data(), empty, 4);
    EXPECT_EQ(argbs[0], static_cast<int>(0x332211FFu));
}

TEST(PixelWordsTest, ArgbsToBgrasAppendsReversedWordsKeepingAlpha) {
    std::vector<unsigned int> bgras = {1, 2, 3, 4, 5};
    std::vector<int> argbs = {static_cast<int>(0x332211FFu), static_cast<int>(0x80112233u),
                              static_cast<int>(0xAABBCCDDu)};
    // The five words already present stay in front. 0x80112233 is appended as 0x33221180, its
    // lowest byte 0x33 being the alpha.
    ArgbsToBgras(bgras, argbs.data(), 3);
    const std::vector<unsigned int> expected = {1, 2,           3,           4,
                                                5, 0xFF112233u, 0x33221180u, 0xDDCCBBAAu};
    EXPECT_EQ(bgras, expected);
}

TEST(PixelWordsTest, RoundTripKeepsTheWordButSetsItsLowestByte) {
    std::vector<int> argbs = {static_cast<int>(0x332211AAu), static_cast<int>(0x00000000u),
                              static_cast<int>(0x12345678u)};
    std::vector<unsigned int> bgras;
    ArgbsToBgras(bgras, argbs.data(), 3);
    std::vector<int> back(3, 0);
    BgrasToArgbs(back.data(), bgras, 3);
    // 0x332211AA goes in as 0xAA112233, and the way back replaces its alpha 0xAA with 0xFF.
    EXPECT_EQ(static_cast<unsigned int>(back[0]), 0x332211FFu);
    EXPECT_EQ(static_cast<unsigned int>(back[1]), 0x000000FFu);
    EXPECT_EQ(static_cast<unsigned int>(back[2]), 0x123456FFu);
}

TEST(PixelWordsTest, NullOrEmptyArraysDoNothing) {
    std::vector<unsigned int> bgras = {0x11223344u};
    BgrasToArgbs(nullptr, bgras, 0);
    // The vector has a word to give and the count asks for it, so only the null check prevents a
    // write here.
    BgrasToArgbs(nullptr, bgras, 1);
    ArgbsToBgras(bgras, nullptr, 0);
    ArgbsToBgras(bgras, nullptr, 5);
    int word = 9;
    ArgbsToBgras(bgras, &word, 0);
    BgrasToArgbs(&word, bgras, 0);
    EXPECT_EQ(bgras, std::vector<unsigned int>{0x11223344u});
    EXPECT_EQ(word, 9);
}

TEST(PixelWordsTest, BitsTextIsLeastSignificantBitFirstInGroupsOfEight) {
    const struct {
        unsigned int word;
        const char* text;
    } cases[] = {
        {0x00000001u, "10000000 00000000 00000000 00000000"},
        {0x80000000u, "00000000 00000000 00000000 00000001"},
        {0x000000FFu, "11111111 00000000 00000000 00000000"},
        {0x00000000u, "00000000 00000000 00000000 00000000"},
        {0xFFFFFFFFu, "11111111 11111111 11111111 11111111"},
        {0x80FF0010u, "00001000 00000000 11111111 00000001"},
    };
    for (const auto& c : cases) {
        const std::array<char, 36> text = Native::WordBitsText(c.word);
        // 32 digits and 3 separating spaces fill indexes 0 to 34, which leaves 35 for the
        // terminator.
        EXPECT_EQ(text[35], '\0');
        EXPECT_STREQ(text.data(), c.text) << std::hex << c.word;
    }
}

#ifndef __ANDROID__

struct LoggedLine {
    int priority;
    std::string tag, message;
};

// Held at namespace scope because the sink is a plain function pointer and cannot carry state of
// its own.
std::vector<LoggedLine> g_lines;

void Record(int priority, const char* tag, const char* message) {
    g_lines.push_back({priority, tag, message});
}

// Routes the log to Record for one test and restores the default sink afterwards.
class LogCapture : public ::testing::Test {
protected:
    void SetUp() override {
        g_lines.clear();
        Native::Log::SetSink(&Record);
    }
    void TearDown() override { Native::Log::SetSink(nullptr); }
};

TEST_F(LogCapture, PrintRgbaWritesOneErrorLineUnderTheAppTag) {
    const struct {
        int index;
        unsigned int word;
        const char* message;
    } cases[] = {
        {5, 1u, "05 : 10000000 00000000 00000000 00000000"},
        {123, 0x80000000u, "123 : 00000000 00000000 00000000 00000001"},
        {7, 0xFFu, "07 : 11111111 00000000 00000000 00000000"},
        {-7, 0u, "-07 : 00000000 00000000 00000000 00000000"},
        {0, 0u, "00 : 00000000 00000000 00000000 00000000"},
    };
    for (const auto& c : cases) {
        g_lines.clear();
        // The index is padded to two digits without counting a sign: -7 prints as -07, while 123
        // prints in full.
        PrintRgba(c.index, c.word);
        ASSERT_EQ(g_lines.size(), 1u) << c.index;
        EXPECT_EQ(g_lines[0].priority, 6);
        EXPECT_EQ(g_lines[0].tag, "TestImageEffects");
        EXPECT_EQ(g_lines[0].message, c.message);
    }
}

TEST_F(LogCapture, SetSinkReturnsThePreviousSinkAndNullRestoresStderr) {
    // SetUp installed Record, so it is the previous sink here. The second call then finds the
    // default that null put back.
    EXPECT_EQ(Native::Log::SetSink(nullptr), &Record);
    EXPECT_EQ(Native::Log::SetSink(&Record), &Native::Log::WriteToStderr);
}

TEST(LogTest, DefaultSinkWritesOneLineToStderr) {
    ::testing::internal::CaptureStderr();
    PrintRgba(5, 1u);
    Native::Log::Print(Native::Log::Info, "Tag", "%s=%d", "x", 3);
    // A priority without a letter of its own is still written, with ? in the letter's place.
    Native::Log::Print(42, "Tag", "odd priority");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "E/TestImageEffects: 05 : 10000000 00000000 00000000 00000000\n"
              "I/Tag: x=3\n"
              "?/Tag: odd priority\n");
}

#endif

} // namespace
