// Per-pixel kernels: each pixel is changed by itself, in place, with no look at its neighbours.
//
// Plan: every kernel first checks its buffer and parameters (a refusal leaves the image untouched),
// then either maps each channel byte through a 256-entry table built once per call in automatic
// storage (alpha modulation, duotone ramp, brightness and contrast curve) or applies a few integer
// operations per word. The luma of a pixel always comes from the shared GrayscaleTable.
//
// The pixel count is formed in 64 bits and a count above INT32_MAX is refused, so that no size
// pair can overflow into a short or negative count. Range checks are written as "inside the range"
// tests so that NaN fails them and never reaches a float-to-int conversion.

#include "imageeffect/Effector.h"

#include "color/GrayscaleTable.h"
#include "util/SaturatingCast.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Quor {
namespace ImageEffect {

namespace {

// Words of a width x height image, or 0 when the image is empty or refused (a negative size, or
// more than INT32_MAX words).
std::size_t PixelCount(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0)
        return 0;
    // Either side above INT32_MAX is refused before the product, which could overflow 64 bits
    // for two sizes near 2^32 (the unsigned form of Invert hands those in).
    if (width > INT32_MAX || height > INT32_MAX)
        return 0;
    const std::int64_t n = width * height;
    return n > INT32_MAX ? 0 : static_cast<std::size_t>(n);
}

inline unsigned int AlphaOf(unsigned int word) {
    return word >> 24;
}
inline unsigned int RedOf(unsigned int word) {
    return (word >> 16) & 0xFFu;
}
inline unsigned int GreenOf(unsigned int word) {
    return (word >> 8) & 0xFFu;
}
inline unsigned int BlueOf(unsigned int word) {
    return word & 0xFFu;
}

inline unsigned int LumaOf(const GrayscaleTable& table, unsigned int word) {
    return (table[GrayscaleTable::s_RedRow + RedOf(word)] +
            table[GrayscaleTable::s_GreenRow + GreenOf(word)] +
            table[GrayscaleTable::s_BlueRow + BlueOf(word)]) >>
           10;
}

// Truncated toward zero, then limited to a byte.
inline unsigned int ClampToByte(float value) {
    const int truncated = Quor::Util::SaturatingCast<int>(value);
    return truncated < 0 ? 0u : truncated > 255 ? 255u : static_cast<unsigned int>(truncated);
}

inline int SquaredDifference(unsigned int a, unsigned int b) {
    const int d = static_cast<int>(a) - static_cast<int>(b);
    return d * d;
}

} // namespace

void Effector::AlphaModFix(unsigned int* pixels, int width, int height, float amount) {
    if (pixels == nullptr || !(amount >= 0.0f && amount <= 1.0f))
        return;
    const std::size_t n = PixelCount(width, height);
    unsigned int alpha[256];
    for (int a = 0; a < 256; ++a) {
        // The product is formed in single precision, then rounded half up in double.
        const float product = static_cast<float>(a) * amount;
        alpha[a] = static_cast<unsigned int>(static_cast<double>(product) + 0.5) << 24;
    }
    for (std::size_t i = 0; i < n; ++i)
        pixels[i] = alpha[AlphaOf(pixels[i])] | (pixels[i] & 0x00FFFFFFu);
}

void Effector::AlphaFloor(unsigned int* pixels, int width, int height) {
    if (pixels == nullptr)
        return;
    const std::size_t n = PixelCount(width, height);
    for (std::size_t i = 0; i < n; ++i)
        if (AlphaOf(pixels[i]) != 255)
            pixels[i] &= 0x00FFFFFFu;
}

void Effector::AlphaCeil(unsigned int* pixels, int width, int height) {
    if (pixels == nullptr)
        return;
    const std::size_t n = PixelCount(width, height);
    for (std::size_t i = 0; i < n; ++i)
        if (AlphaOf(pixels[i]) != 0)
            pixels[i] |= 0xFF000000u;
}

void Effector::ColorChange(unsigned int* pixels, int width, int height, unsigned int from,
                           unsigned int to, bool useAlpha) {
    if (pixels == nullptr)
        return;
    const std::size_t n = PixelCount(width, height);
    const unsigned int fromA = AlphaOf(from), fromR = RedOf(from), fromG = GreenOf(from),
                       fromB = BlueOf(from);
    if (useAlpha) {
        // Colour distances weighted by from's alpha (each term shifted by itself), plus the
        // squared alpha distance; at most 65025 + 3 x ((65025 + 1) x 255 >> 8), far below 2^31.
        const int weight = static_cast<int>(fromA);
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned int p = pixels[i];
            const int d = SquaredDifference(fromA, AlphaOf(p)) +
                          (((SquaredDifference(fromR, RedOf(p)) + 1) * weight) >> 8) +
                          (((SquaredDifference(fromG, GreenOf(p)) + 1) * weight) >> 8) +
                          (((SquaredDifference(fromB, BlueOf(p)) + 1) * weight) >> 8);
            if (d <= 256)
                pixels[i] = to;
        }
    } else {
        const unsigned int toColor = to & 0x00FFFFFFu;
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned int p = pixels[i];
            const int d = SquaredDifference(fromR, RedOf(p)) +
                          SquaredDifference(fromG, GreenOf(p)) +
                          SquaredDifference(fromB, BlueOf(p));
            if (d <= 192)
                pixels[i] = toColor | (p & 0xFF000000u);
        }
    }
}

void Effector::BiLevel(unsigned int* pixels, int width, int height, float threshold) {
    if (!(threshold >= 0.0f && threshold <= 1.0f) || pixels == nullptr)
        return;
    const std::size_t n = PixelCount(width, height);
    const unsigned int t = static_cast<unsigned int>(threshold * 255.0f);
    const GrayscaleTable& table = GrayscaleTable::GetInstance();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned int p = pixels[i];
        pixels[i] = (p & 0xFF000000u) | (LumaOf(table, p) >= t ? 0x00FFFFFFu : 0u);
    }
}

void Effector::Grayscale(unsigned int* pixels, int width, int height, bool light) {
    if (pixels == nullptr)
        return;
    const std::size_t n = PixelCount(width, height);
    const GrayscaleTable& table = GrayscaleTable::GetInstance();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned int p = pixels[i];
        const unsigned int luma = LumaOf(table, p);
        const unsigned int g = light ? 128 + (luma >> 1) : luma;
        pixels[i] = (p & 0xFF000000u) | (g << 16) | (g << 8) | g;
    }
}

float Effector::GammaShift(float input) {
    return std::pow(input, 0.5f);
}

float Effector::InverseGammaShift(float input) {
    return std::pow(input, 2.2f);
}

float Effector::UserGammaShift(float input, float exponent) {
    return std::pow(input, exponent);
}

void Effector::Duotone(unsigned int* pixels, int width, int height, unsigned int color1,
                       unsigned int color2) {
    if (pixels == nullptr)
        return;
    const std::size_t n = PixelCount(width, height);
    unsigned int ramp[256];
    for (unsigned int i = 0; i < 256; ++i) {
        // Rounded mean of the two channels weighted by (255 - i) and i: non-negative, so the
        // integer quotient is the floor.
        const auto mix = [i](unsigned int c1, unsigned int c2) {
            return (c1 * (255 - i) + c2 * i + 128) / 255;
        };
        ramp[i] = (mix(RedOf(color1), RedOf(color2)) << 16) |
                  (mix(GreenOf(color1), GreenOf(color2)) << 8) |
                  mix(BlueOf(color1), BlueOf(color2));
    }
    const GrayscaleTable& table = GrayscaleTable::GetInstance();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned int p = pixels[i];
        pixels[i] = (p & 0xFF000000u) | ramp[LumaOf(table, p)];
    }
}

void Effector::Luminance(unsigned int* pixels, int width, int height, float brightness,
                         float contrast) {
    if (!(brightness >= -1.0f && brightness <= 1.0f) || !(contrast >= -1.0f && contrast <= 1.0f) ||
        pixels == nullptr)
        return;
    const std::size_t n = PixelCount(width, height);
    // The curve in single precision, each step rounded on its own (no fused multiply-add).
    unsigned int curve[256];
    if (contrast == 0.0f) {
        const float shift = brightness * 255.0f;
        for (int i = 0; i < 256; ++i)
            curve[i] = ClampToByte(static_cast<float>(i) + shift);
    } else if (contrast == 1.0f) {
        const float middle = 128.0f - 128.0f * brightness;
        for (int i = 0; i < 256; ++i)
            curve[i] = middle > static_cast<float>(i) ? 0u : 255u;
    } else if (contrast == -1.0f) {
        const unsigned int level = ClampToByte(128.0f + 128.0f * brightness);
        for (int i = 0; i < 256; ++i)
            curve[i] = level;
    } else {
        const float slope = contrast > 0.0f ? 1.0f / (1.0f - contrast) : 1.0f + contrast;
        const float offset = 128.0f - 128.0f * slope;
        const float shifted = offset + (255.0f - offset) * brightness;
        for (int i = 0; i < 256; ++i)
            curve[i] = ClampToByte(shifted + slope * static_cast<float>(i));
    }
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned int p = pixels[i];
        pixels[i] = (p & 0xFF000000u) | (curve[RedOf(p)] << 16) | (curve[GreenOf(p)] << 8) |
                    curve[BlueOf(p)];
    }
}

unsigned int Effector::Invert(unsigned int pixel, bool invertAlpha) {
    return pixel ^ (invertAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu);
}

bool Effector::Invert(unsigned int* pixels, unsigned int width, unsigned int height,
                      bool invertAlpha) {
    const std::size_t n = PixelCount(width, height);
    if (pixels == nullptr || n == 0)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        pixels[i] = Invert(pixels[i], invertAlpha);
    return true;
}

} // namespace ImageEffect
} // namespace Quor
