#pragma once

// The library's pixel word, read and packed in one place.
//
// A pixel is a 32-bit word 0xAARRGGBB with straight (not premultiplied) alpha: blue in bits 0-7,
// green in 8-15, red in 16-23, alpha in 24-31. Code that works on words uses the getters and the
// packer below and needs no byte order.
//
// Byte order: the library is built for little-endian targets only (x86-64 and ARM64 as Android
// runs it), so a word's bytes lie in memory as blue, green, red, alpha, and code that works on the
// bytes of an image (the blurs read alpha bytes in place, or store a packed word with memcpy)
// indexes them with s_BlueByte .. s_AlphaByte. The static_assert turns a build for a big-endian
// target into an error here instead of wrong pixels at run time.
//
// Every function is constexpr and branch-free, for use in per-pixel loops.

#include <cstddef>
#include <cstdint>

namespace Quor {
namespace ImageEffect {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "pixel words are 0xAARRGGBB with blue as the first byte in memory");

class PixelWord {
public:
    // Bit position of each channel's lowest bit in the word.
    static constexpr unsigned s_BlueShift = 0;
    static constexpr unsigned s_GreenShift = 8;
    static constexpr unsigned s_RedShift = 16;
    static constexpr unsigned s_AlphaShift = 24;

    // Index of each channel's byte in memory, within the 4 bytes of a pixel.
    static constexpr std::ptrdiff_t s_BlueByte = s_BlueShift / 8;
    static constexpr std::ptrdiff_t s_GreenByte = s_GreenShift / 8;
    static constexpr std::ptrdiff_t s_RedByte = s_RedShift / 8;
    static constexpr std::ptrdiff_t s_AlphaByte = s_AlphaShift / 8;

    // The alpha byte alone, and the three colour bytes alone, in place.
    static constexpr std::uint32_t s_AlphaMask = 0xFF000000u;
    static constexpr std::uint32_t s_ColourMask = 0x00FFFFFFu;

    static constexpr std::uint32_t AlphaOf(std::uint32_t word) { return word >> s_AlphaShift; }
    static constexpr std::uint32_t RedOf(std::uint32_t word) {
        return (word >> s_RedShift) & 0xFFu;
    }
    static constexpr std::uint32_t GreenOf(std::uint32_t word) {
        return (word >> s_GreenShift) & 0xFFu;
    }
    static constexpr std::uint32_t BlueOf(std::uint32_t word) {
        return (word >> s_BlueShift) & 0xFFu;
    }

    // The channel whose lowest bit is at `shift` (one of the shifts above), and the word with that
    // channel replaced by `value` (0 to 255, as for Pack): for loops that visit the channels in
    // turn, such as over s_ColourShifts below.
    static constexpr std::uint32_t ChannelAt(std::uint32_t word, unsigned shift) {
        return (word >> shift) & 0xFFu;
    }
    static constexpr std::uint32_t WithChannelAt(std::uint32_t word, unsigned shift,
                                                 std::uint32_t value) {
        return (word & ~(0xFFu << shift)) | (value << shift);
    }

    // The word of four channel bytes. Each must be 0 to 255: higher bits are not masked off
    // (this sits in per-pixel loops whose channels are bytes by construction) and would spill
    // into the next channel.
    static constexpr std::uint32_t Pack(std::uint32_t alpha, std::uint32_t red, std::uint32_t green,
                                        std::uint32_t blue) {
        return alpha << s_AlphaShift | red << s_RedShift | green << s_GreenShift |
               blue << s_BlueShift;
    }

    // The word with its four bytes in the opposite order, 0xAARRGGBB <-> 0xBBGGRRAA: the layout
    // of callers that hold alpha in the lowest byte. Its own inverse.
    static constexpr std::uint32_t Reversed(std::uint32_t word) {
        return (word >> 24) | ((word >> 8) & 0xFF00u) | ((word << 8) & 0xFF0000u) | (word << 24);
    }
};

// The colour channels' shifts in the order red, green, blue. A namespace-scope constexpr array has
// internal linkage: every file gets its own copy, the library exports no symbol for it, and a loop
// over it compiles as one over a local table.
constexpr unsigned s_ColourShifts[3] = {PixelWord::s_RedShift, PixelWord::s_GreenShift,
                                        PixelWord::s_BlueShift};

} // namespace ImageEffect
} // namespace Quor
