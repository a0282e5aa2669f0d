// Pixel averaging and bilinear sampling.
//
// Plan: Blend sums alpha and alpha-weighted colour in 64 bits, so any count of words is exact.
// BlendColors4W16IP weights alpha by 16-bit fixed-point factors and the colours by factor x
// alpha; GetBiLerpPixel turns the fractional position into 8-bit fractions and hands the four
// neighbours to it with weights that sum to 256 x 256 = 65536.
//
// Positions are tested with "inside" comparisons so that NaN fails them and never reaches a
// conversion; the integer part of a position inside the image is below 2^32 and is taken in 64
// bits, as is every index.

#include "imageeffect/PixelUtil.h"

#include "color/PixelWord.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Quor {
namespace ImageEffect {

unsigned int PixelUtil::Blend(unsigned int const* pixels, unsigned int count) {
    if (pixels == nullptr)
        return 0u;
    if (count == 0)
        return 0x00FFFFFFu;
    std::uint64_t alphaSum = 0, red = 0, green = 0, blue = 0;
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int word = pixels[i];
        const std::uint64_t alpha = PixelWord::AlphaOf(word);
        alphaSum += alpha;
        red += alpha * PixelWord::RedOf(word);
        green += alpha * PixelWord::GreenOf(word);
        blue += alpha * PixelWord::BlueOf(word);
    }
    if (alphaSum == 0)
        return 0u;
    const auto alpha = static_cast<unsigned int>(alphaSum / count);
    // Each mean is at most 255: alpha is a mean of bytes, a colour a weighted mean of bytes.
    return PixelWord::Pack(alpha, static_cast<unsigned int>(red / alphaSum),
                           static_cast<unsigned int>(green / alphaSum),
                           static_cast<unsigned int>(blue / alphaSum));
}

unsigned int PixelUtil::BlendColors4W16IP(unsigned int sample0, unsigned int weight0,
                                          unsigned int sample1, unsigned int weight1,
                                          unsigned int sample2, unsigned int weight2,
                                          unsigned int sample3, unsigned int weight3) {
    const unsigned int samples[4] = {sample0, sample1, sample2, sample3};
    const unsigned int weights[4] = {weight0, weight1, weight2, weight3};
    std::uint32_t weightedAlpha = 0;
    std::uint64_t colour[3] = {0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t w =
            weights[i] * PixelWord::AlphaOf(samples[i]); // 32-bit, as the alpha sum
        weightedAlpha += w;
        const std::uint64_t wide =
            static_cast<std::uint64_t>(weights[i]) * PixelWord::AlphaOf(samples[i]);
        colour[0] += wide * PixelWord::RedOf(samples[i]);
        colour[1] += wide * PixelWord::GreenOf(samples[i]);
        colour[2] += wide * PixelWord::BlueOf(samples[i]);
    }
    const std::uint32_t alpha = (weightedAlpha + 32768u) >> 16;
    // A non-zero alpha means weightedAlpha + 32768 did not wrap and is at least 65536, so the
    // divisor below is at least 32768.
    if (alpha == 0)
        return 0u;
    const auto byteOf = [&](int c) {
        return static_cast<unsigned int>(colour[c] / weightedAlpha) & 0xFFu;
    };
    // Weights far beyond 65536 can carry alpha past a byte: only its low byte is kept.
    return PixelWord::Pack(alpha & 0xFFu, byteOf(0), byteOf(1), byteOf(2));
}

unsigned int PixelUtil::GetBiLerpPixel(unsigned int const* pixels, unsigned int width,
                                       unsigned int height,
                                       Quor::Type::PointImpl<float> const& point) {
    if (pixels == nullptr || width == 0 || height == 0)
        return 0u;
    const float x = point.x, y = point.y;
    if (!(x >= 0.0f && x < static_cast<float>(width) && y >= 0.0f &&
          y < static_cast<float>(height)))
        return 0u;
    // The floor of a float in [0, width) is below 2^32 and exact in double.
    const double floorX = std::floor(static_cast<double>(x));
    const double floorY = std::floor(static_cast<double>(y));
    const auto x0 = static_cast<std::uint64_t>(floorX);
    const auto y0 = static_cast<std::uint64_t>(floorY);
    const std::uint64_t x1 = x0 + 1 < width ? x0 + 1 : x0;
    const std::uint64_t y1 = y0 + 1 < height ? y0 + 1 : y0;
    // The fraction of a float is exact, so these products lie in [0, 256).
    const auto fx = static_cast<unsigned int>((x - static_cast<float>(floorX)) * 256.0f);
    const auto fy = static_cast<unsigned int>((y - static_cast<float>(floorY)) * 256.0f);
    const std::uint64_t row0 = y0 * width, row1 = y1 * width;
    return BlendColors4W16IP(pixels[row0 + x0], (256 - fy) * (256 - fx), pixels[row0 + x1],
                             (256 - fy) * fx, pixels[row1 + x0], (256 - fx) * fy, pixels[row1 + x1],
                             fx * fy);
}

} // namespace ImageEffect
} // namespace Quor
