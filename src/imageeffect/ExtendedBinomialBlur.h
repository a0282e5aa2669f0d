#pragma once

namespace Quor {
namespace ImageEffect {

// A separable tent blur computed with running sums, so that its cost per pixel does not depend on
// the kernel size. The tent of half-width r has the weights r - |j| for |j| < r (1, 2, ... r, ...
// 2, 1, summing to r * r); r = 1 leaves the image as it is. Each byte of a pixel is blurred as
// its own channel, without weighting by alpha.
//
// Every function takes width x height words with the stride equal to the width. A width or
// height of 0 or less writes nothing and reads nothing. A half-width below 1 counts as 1.
//
// Bounded work: a pass over lines of length len (the width for rows, the height for columns)
// runs for a half-width r of at most 256 when r is even or 181 when it is odd, whatever len, and
// for any other r only up to 2 x len; and only on an image within the work ceiling
// (Util::s_MaxWorkWords words). Each line costs 2r steps before its first output; up to those
// half-widths the float sums of that lead-in are exact and mostly taken in closed form, beyond
// them every step shows in the result, and the bound keeps a call's cost a few steps per pixel.
// A refused call writes nothing: Blur and BlurAlpha return -1, the passes return without effect.
class ExtendedBinomialBlur {
public:
    // Blurs all four bytes of src into dst with the half-widths of the two radii (in pixels; r is
    // radius x sqrt(6) / 2 + 0.5 truncated, at least 1, so radius 0 and negative radii leave the
    // image as it is). dst may be src. Unless both half-widths are 1 (a plain copy), allocates a
    // width x height intermediate before it writes dst: on std::bad_alloc dst is untouched.
    // Returns 0, or -1 without writing for a radius that is NaN or infinite, an image above the
    // work ceiling or a half-width beyond the bound above.
    static int Blur(unsigned int* dst, unsigned int* src, int width, int height, float radiusX,
                    float radiusY);
    // As Blur, but only the alpha bytes, with transparency outside the image; the colour bytes of
    // dst are those of src. Returns 0 or -1 as Blur.
    static int BlurAlpha(unsigned int* dst, unsigned int* src, int width, int height, float radiusX,
                         float radiusY);

    // The tent along every row, all four bytes, the row's first and last pixel standing for
    // everything beyond its ends. dst and src must be different buffers. May throw
    // std::bad_alloc (for a scratch of at most 2 x width x min(16, height) words) before it
    // writes dst.
    static void BlurX(unsigned int* dst, unsigned int* src, int width, int height, int halfWidth);
    // The same along every column; dst and src must be different buffers. Allocates nothing.
    static void BlurY(unsigned int* dst, unsigned int* src, int width, int height, int halfWidth);

    // The tent on the alpha byte along every row; each output word is the blurred alpha in bits
    // 24-31 over the low 24 bits of the same src pixel. A negative outsideAlpha lets the line's
    // own end values stand outside it; otherwise its low 8 bits stand outside on both ends. dst
    // and src must be different buffers. May throw std::bad_alloc (for a scratch of at most
    // 2 x width x min(16, height) bytes) before it writes dst.
    static void BlurXAlphaOnly(unsigned int* dst, unsigned int* src, int width, int height,
                               int halfWidth, int outsideAlpha);
    // The same along every column. Allocates nothing.
    static void BlurYAlphaOnly(unsigned int* dst, unsigned int* src, int width, int height,
                               int halfWidth, int outsideAlpha);
};

} // namespace ImageEffect
} // namespace Quor
