#pragma once

#include "type/PointImpl.h"

namespace Quor {
namespace ImageEffect {

// Averaging and bilinear sampling of 0xAARRGGBB words with straight alpha. Colours are weighted by
// alpha, so a fully transparent pixel never colours a result.
class PixelUtil {
public:
    // The alpha-weighted mean of count words: alpha is the truncated mean of the alphas, each
    // colour byte the alpha-weighted mean of that byte (truncated). A null pixels gives 0, a
    // count of 0 gives 0x00FFFFFF, and pixels that are all fully transparent give 0.
    static unsigned int Blend(unsigned int const* pixels, unsigned int count);

    // Mixes four words with fixed-point weights in units of 1/65536, meant to sum to 65536 (the
    // weighted alpha sum is held in 32 bits, so weights far beyond that wrap). Alpha is the
    // weighted alpha rounded half up; colours are weighted by weight x alpha. A result alpha of 0
    // gives 0 whatever the colours.
    static unsigned int BlendColors4W16IP(unsigned int sample0, unsigned int weight0,
                                          unsigned int sample1, unsigned int weight1,
                                          unsigned int sample2, unsigned int weight2,
                                          unsigned int sample3, unsigned int weight3);

    // The bilinear sample of a width x height image at point, pixel (i, j) lying at (i, j), with
    // fractions in 256ths. Points with x outside [0, width) or y outside [0, height), NaN
    // coordinates, a null image and an empty size give 0. On the last column and row the missing
    // neighbour is the pixel itself.
    static unsigned int GetBiLerpPixel(unsigned int const* pixels, unsigned int width,
                                       unsigned int height,
                                       Quor::Type::PointImpl<float> const& point);
};

} // namespace ImageEffect
} // namespace Quor
