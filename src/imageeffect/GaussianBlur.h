#pragma once

namespace Quor {
namespace ImageEffect {

// Separable Gaussian blur of 0xAARRGGBB images (straight alpha, stride = width).
//
// The dispatchers `Blur` and `BlurAlpha` turn a radius into sigma = radius * 4 / (3 sqrt(2 pi))
// and run a row pass, then a column pass: the fourth-order recursive passes for sigma > 1.5
// (cost per pixel independent of sigma), the direct convolution passes for 0.01 <= sigma <= 1.5,
// nothing below that.
//
// Every pass sees the image as bytes (blue, green, red, alpha in memory) and takes the height
// before the width. A pass returns 0 without writing when the height or width is 0 or above
// INT_MAX (a negative int handed in), when its line (width for X, height for Y) is shorter than
// 2 pixels, or when sigma is not a positive finite number. It returns -1, with dst untouched,
// when the image or one of its work buffers would exceed the work ceiling (Util::s_MaxWorkWords
// words) or a work buffer cannot be allocated. dst and src may be the same buffer: every pass reads
// a line completely before it writes it. The colour passes write all four bytes of a pixel, the
// alpha passes only the alpha byte.
class GaussianBlur {
public:
    static const double s_PI;
    static const double s_DoublePI;

    // Blurs all four channels of src into dst (colour weighted by alpha). width x height
    // pixels; dst may be src. Returns 0, or -1 when a pass could not allocate its work buffers
    // (if the column pass failed, dst holds the row-blurred image) and, before anything is
    // allocated or written, when width x height exceeds the work ceiling. Sizes of 0 or less return
    // 0 at once; an axis of size 1, or whose radius gives sigma below 0.01 or not finite (NaN,
    // infinite or negative radii included), is skipped; when no axis runs dst is not written.
    static int Blur(unsigned int* dst, unsigned int* src, int width, int height, float radiusX,
                    float radiusY);
    // As Blur, but blurs only the alpha channel into the alpha bytes of dst; the colour bytes of
    // dst are never written. Throws std::bad_alloc if its coefficient tables cannot be allocated.
    static int BlurAlpha(unsigned int* dst, unsigned int* src, int width, int height, float radiusX,
                         float radiusY);

    // Recursive passes (meant for sigma above 1.5).
    static int BlurX(unsigned char* dst, unsigned char* src, unsigned int height,
                     unsigned int width, double sigma);
    static int BlurY(unsigned char* dst, unsigned char* src, unsigned int height,
                     unsigned int width, double sigma);
    // The eight tables are caller-owned arrays of 256 doubles; the pass fills entry v of each
    // with its coefficient times v (a refused call leaves them as they were).
    static int BlurXAlpha(unsigned char* dst, unsigned char* src, unsigned int height,
                          unsigned int width, double sigma, double* tableN0, double* tableN1,
                          double* tableN2, double* tableN3, double* tableM1, double* tableM2,
                          double* tableM3, double* tableM4);
    static int BlurYAlpha(unsigned char* dst, unsigned char* src, unsigned int height,
                          unsigned int width, double sigma, double* tableN0, double* tableN1,
                          double* tableN2, double* tableN3, double* tableM1, double* tableM2,
                          double* tableM3, double* tableM4);

    // Direct convolution passes (meant for sigma from 0.01 to 1.5).
    static int BlurXConv(unsigned char* dst, unsigned char* src, unsigned int height,
                         unsigned int width, double sigma);
    static int BlurYConv(unsigned char* dst, unsigned char* src, unsigned int height,
                         unsigned int width, double sigma);
    static int BlurXAlphaConv(unsigned char* dst, unsigned char* src, unsigned int height,
                              unsigned int width, double sigma);
    static int BlurYAlphaConv(unsigned char* dst, unsigned char* src, unsigned int height,
                              unsigned int width, double sigma);
};

} // namespace ImageEffect
} // namespace Quor
