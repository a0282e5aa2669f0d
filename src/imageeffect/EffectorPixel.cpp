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
#include "imageeffect/PixelLuma.h"

#include "color/GrayscaleTable.h"
#include "color/PixelWord.h"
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
        alpha[a] = static_cast<unsigned int>(static_cast<double>(product) + 0.5)
                   << PixelWord::s_AlphaShift;
    }
    for (std::size_t i = 0; i < n; ++i)
        pixels[i] = alpha[PixelWord::AlphaOf(pixels[i])] | (pixels[i] & PixelWord::s_ColourMask);
}

void Effector::AlphaFloor(unsigned int* pixels, int width, int height) {
    if (pixels == nullptr)
        return;
    const std::size_t n = PixelCount(width, height);
    for (std::size_t i = 0; i < n; ++i)
        if (PixelWord::AlphaOf(pixels[i]) != 255)
            pixels[i] &= PixelWord::s_ColourMask;
}

void Effector::AlphaCeil(unsigned int* pixels, int width, int height) {
    if (pixels == nullptr)
        return;
    const std::size_t n = PixelCount(width, height);
    for (std::size_t i = 0; i < n; ++i)
        if (PixelWord::AlphaOf(pixels[i]) != 0)
            pixels[i] |= PixelWord::s_AlphaMask;
}

void Effector::ColorChange(unsigned int* pixels, int width, int height, unsigned int from,
                           unsigned int to, bool useAlpha) {
    if (pixels == nullptr)
        return;
    const std::size_t n = PixelCount(width, height);
    const unsigned int fromA = PixelWord::AlphaOf(from), fromR = PixelWord::RedOf(from),
                       fromG = PixelWord::GreenOf(from), fromB = PixelWord::BlueOf(from);
    if (useAlpha) {
        // Colour distances weighted by from's alpha (each term shifted by itself), plus the
        // squared alpha distance; at most 65025 + 3 x ((65025 + 1) x 255 >> 8), far below 2^31.
        const int weight = static_cast<int>(fromA);
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned int p = pixels[i];
            const int d = SquaredDifference(fromA, PixelWord::AlphaOf(p)) +
                          (((SquaredDifference(fromR, PixelWord::RedOf(p)) + 1) * weight) >> 8) +
                          (((SquaredDifference(fromG, PixelWord::GreenOf(p)) + 1) * weight) >> 8) +
                          (((SquaredDifference(fromB, PixelWord::BlueOf(p)) + 1) * weight) >> 8);
            if (d <= 256)
                pixels[i] = to;
        }
    } else {
        const unsigned int toColor = to & PixelWord::s_ColourMask;
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned int p = pixels[i];
            const int d = SquaredDifference(fromR, PixelWord::RedOf(p)) +
                          SquaredDifference(fromG, PixelWord::GreenOf(p)) +
                          SquaredDifference(fromB, PixelWord::BlueOf(p));
            if (d <= 192)
                pixels[i] = toColor | (p & PixelWord::s_AlphaMask);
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
        pixels[i] =
            (p & PixelWord::s_AlphaMask) | (LumaOf(table, p) >= t ? PixelWord::s_ColourMask : 0u);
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
        pixels[i] = PixelWord::Pack(PixelWord::AlphaOf(p), g, g, g);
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
        ramp[i] = PixelWord::Pack(0, mix(PixelWord::RedOf(color1), PixelWord::RedOf(color2)),
                                  mix(PixelWord::GreenOf(color1), PixelWord::GreenOf(color2)),
                                  mix(PixelWord::BlueOf(color1), PixelWord::BlueOf(color2)));
    }
    const GrayscaleTable& table = GrayscaleTable::GetInstance();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned int p = pixels[i];
        pixels[i] = (p & PixelWord::s_AlphaMask) | ramp[LumaOf(table, p)];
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
        pixels[i] = PixelWord::Pack(PixelWord::AlphaOf(p), curve[PixelWord::RedOf(p)],
                                    curve[PixelWord::GreenOf(p)], curve[PixelWord::BlueOf(p)]);
    }
}

unsigned int Effector::Invert(unsigned int pixel, bool invertAlpha) {
    return pixel ^ (invertAlpha ? 0xFFFFFFFFu : PixelWord::s_ColourMask);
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
