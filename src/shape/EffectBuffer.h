#pragma once

// Buffers of the shape effects that produce a new image. Every such effect allocates all it needs
// zero-filled, does its work, and only then hands the finished buffer to the caller's vector, so
// that a refusal, an early stop or an out-of-memory exception leaves the vector exactly as it was.

#include "color/Color.h"
#include "color/PixelWord.h"
#include "util/WorkCeiling.h"

#include <cstdint>
#include <new>
#include <vector>

namespace Quor {
namespace Shape {
namespace Render {

using PixelBuffer = std::vector<unsigned int>;

// The pixel count of a width x height image, formed in 64 bits. A size that is negative or a
// count above the work ceiling cannot be allocated: std::bad_alloc, before anything changes. The
// effects call this on every buffer they will need before they allocate the first one; a count
// that passes fits a signed 32-bit int, and so does each side of a non-empty buffer.
inline std::size_t CheckedPixelCount(int64_t width, int64_t height) {
    if (!Quor::Util::FitsWorkCeiling(width, height))
        throw std::bad_alloc();
    return static_cast<std::size_t>(width * height);
}

// A zero-filled buffer of width x height words (every word 0x00000000).
inline PixelBuffer NewPixelBuffer(int64_t width, int64_t height) {
    return PixelBuffer(CheckedPixelCount(width, height), 0u);
}

// A vector can take a width x height image when it has storage and at least that many words.
inline bool HoldsImage(const std::vector<unsigned int>& pixels, unsigned int width,
                       unsigned int height) {
    return pixels.data() != nullptr && static_cast<uint64_t>(width) * height <= pixels.size();
}

// The pixel word 0xAARRGGBB of a colour, alpha included.
inline unsigned int ColorWord(const Color& color) {
    return Quor::ImageEffect::PixelWord::Pack(color.GetA(), color.GetR(), color.GetG(),
                                              color.GetB());
}

// The colour word 0x00RRGGBB of a colour, alpha dropped.
inline unsigned int RgbWord(const Color& color) {
    return ColorWord(color) & Quor::ImageEffect::PixelWord::s_ColourMask;
}

// The last step of an effect: the vector takes the finished buffer as its storage; its old
// storage ends in `finished` and is freed with it.
inline void InstallPixels(std::vector<unsigned int>& pixels, PixelBuffer& finished) {
    pixels.swap(finished);
}

} // namespace Render
} // namespace Shape
} // namespace Quor
