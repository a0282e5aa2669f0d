#pragma once

// The image resampler (ImageEffectUtil::ResampleImage) on the alpha byte alone, for an effect
// whose words all carry one red, green and blue: the resampler treats every byte by itself and
// keeps a uniform byte as it is, so resizing the alpha and setting the colour afterwards gives the
// very words that resizing the whole words would, at a quarter of the memory traffic.

#include "shape/EffectBuffer.h"

#include <cstdint>

namespace Quor {
namespace Shape {
namespace Render {

class AlphaResampler {
public:
    // The alphaFactor that takes every alpha as it is: (256 x a) >> 8 = a.
    static constexpr unsigned int s_SameAlpha = 256;

    // The alphas of src (srcWidth x srcHeight words), each alpha a taken as (alphaFactor x a) >> 8,
    // resized to dstWidth x dstHeight as the resampler resizes a byte, in the top bytes of new
    // words whose other bytes are 0. alphaFactor lies in [0, 256]: s_SameAlpha keeps the alpha,
    // a colour's alpha A gives the alpha (A x a) >> 8 of the colour painted through src. Every
    // side at least 1; throws std::bad_alloc where CheckResized does, or when memory runs out.
    static PixelBuffer Resized(const unsigned int* src, int srcWidth, int srcHeight, int dstWidth,
                               int dstHeight, unsigned int alphaFactor);

    // Every word of dst (dstWidth x dstHeight) becomes rgb | (a << 24), a being the alpha of src
    // (srcWidth x srcHeight words) resized as the resampler resizes a byte; rgb has 0 in its top
    // byte. Meant for a dst larger than src: no plane of dst's size is held. src and dst must not
    // overlap. Every side at least 1; throws std::bad_alloc where CheckResizeOnto does, or when
    // memory runs out, dst then holding some rows of the result: it must be a buffer of the
    // caller's own.
    static void ResizeOnto(unsigned int* dst, int dstWidth, int dstHeight, unsigned int rgb,
                           const unsigned int* src, int srcWidth, int srcHeight);

    // Throw std::bad_alloc unless every buffer that Resized and ResizeOnto allocate for these
    // sizes fits the work ceiling (a negative side never does). They allocate nothing, so that a
    // caller can check all its buffers before it allocates the first.
    static void CheckResized(std::int64_t srcWidth, std::int64_t srcHeight, std::int64_t dstWidth,
                             std::int64_t dstHeight);
    static void CheckResizeOnto(std::int64_t srcWidth, std::int64_t srcHeight,
                                std::int64_t dstWidth, std::int64_t dstHeight);
};

} // namespace Render
} // namespace Shape
} // namespace Quor
