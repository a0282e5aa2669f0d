#pragma once

// Pixel-word helpers for native callers that hold pixels in the opposite byte order.
//
// Two layouts of the same four channel bytes, named after their order in memory on this
// little-endian platform:
// - Bgra, the library's pixel word 0xAARRGGBB: blue in bits 0-7, alpha in bits 24-31;
// - Argb, the byte-reversed word 0xBBGGRRAA: alpha in bits 0-7, blue in bits 24-31.
// Channel arguments come in the order alpha, red, green, blue everywhere.

#include <array>
#include <vector>

// An Argb word: a in bits 0-7, r in 8-15, g in 16-23, b in 24-31. Every input is valid.
unsigned int ToArgb(unsigned char a, unsigned char r, unsigned char g, unsigned char b);

// A pixel word 0xAARRGGBB. Every input is valid.
unsigned int ToBgra(unsigned char a, unsigned char r, unsigned char g, unsigned char b);

// Splits an Argb word into its channels, the inverse of ToArgb. Every input is valid.
void GetArgb(unsigned int word, unsigned char& a, unsigned char& r, unsigned char& g,
             unsigned char& b);

// Splits a pixel word into its channels, the inverse of ToBgra. Every input is valid.
void GetBgra(unsigned int word, unsigned char& a, unsigned char& r, unsigned char& g,
             unsigned char& b);

// Writes argbs[i] = the Argb word of bgras[i] with alpha 255 (the pixel's own alpha is dropped:
// 0xAARRGGBB becomes 0xBBGGRRFF) for i below both count and bgras.size(); the rest of argbs is
// left alone. argbs must hold that many words; a null argbs does nothing.
void BgrasToArgbs(int* argbs, std::vector<unsigned int>& bgras, unsigned int count);

// Appends to bgras the pixel words of argbs[0] ... argbs[count - 1], all four bytes reversed and
// alpha kept (0xBBGGRRAA becomes 0xAARRGGBB); the vector is not cleared first. argbs must hold
// count words; a null argbs or a count of 0 leaves the vector as it was. May throw std::bad_alloc
// (also, before argbs is read, when the vector would grow past the work ceiling of 2^27 words),
// the vector then being unchanged.
void ArgbsToBgras(std::vector<unsigned int>& bgras, int* argbs, unsigned int count);

// Writes one line at error priority under the tag "TestImageEffects": the index with at least two
// digits (a minus sign before them when negative), " : ", and the word's bits as WordBitsText
// gives them. Every input is valid; failures of the log are ignored.
void PrintRgba(int index, unsigned int word);

namespace Native {

// The 32 bits of word least significant first, as '1' and '0', a blank after each group of eight
// but the last: 35 characters and a terminating NUL. Every input is valid.
std::array<char, 36> WordBitsText(unsigned int word);

} // namespace Native
