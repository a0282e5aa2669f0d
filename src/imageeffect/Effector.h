#pragma once

#include "imageeffect/ConvolutionMatrix.h"
#include "type/PointImpl.h"
#include "type/RectImpl.h"

#include <vector>

namespace Quor {
namespace Util {
class Degree;
class Matrix3;
class Transform2D;
} // namespace Util
namespace Shape {
namespace Render {
class Color;
} // namespace Render
} // namespace Shape

namespace ImageEffect {

// Static kernels over caller-owned buffers of 0xAARRGGBB words (straight alpha, stride = width).
class Effector {
public:
    // ---- Per-pixel colour and alpha kernels ----
    // The image kernels below change width x height words of `pixels` in place. They do nothing
    // when `pixels` is null, when width or height is negative or zero, or when the pixel count
    // (formed in 64 bits) exceeds INT32_MAX; the buffer must hold at least width x height words.

    // Alpha times `amount`, rounded half up; colour kept. Refused unless 0 <= amount <= 1 (NaN
    // refused).
    static void AlphaModFix(unsigned int* pixels, int width, int height, float amount);
    // Every alpha below 255 becomes 0; colour kept.
    static void AlphaFloor(unsigned int* pixels, int width, int height);
    // Every alpha above 0 becomes 255; colour kept.
    static void AlphaCeil(unsigned int* pixels, int width, int height);
    // Pixels near `from` become `to` (the whole word with `useAlpha`, else `to`'s colour with the
    // pixel's own alpha).
    static void ColorChange(unsigned int* pixels, int width, int height, unsigned int from,
                            unsigned int to, bool useAlpha);
    // White where the luma reaches threshold x 255 (truncated), black elsewhere; alpha kept.
    // Refused unless 0 <= threshold <= 1 (NaN refused).
    static void BiLevel(unsigned int* pixels, int width, int height, float threshold);
    // Grey of the pixel's luma, or with `light` 128 + luma / 2; alpha kept.
    static void Grayscale(unsigned int* pixels, int width, int height, bool light);
    // powf(input, 0.5f), powf(input, 2.2f) and powf(input, exponent); no clamping.
    static float GammaShift(float input);
    static float InverseGammaShift(float input);
    static float UserGammaShift(float input, float exponent);
    // Luma mapped onto the ramp from colour word `color1` (0x..RRGGBB, top byte ignored) to
    // `color2`; alpha kept.
    static void Duotone(unsigned int* pixels, int width, int height, unsigned int color1,
                        unsigned int color2);
    // Brightness and contrast through one curve for R, G and B; alpha kept. Refused unless both
    // lie in [-1, 1] (NaN refused).
    static void Luminance(unsigned int* pixels, int width, int height, float brightness,
                          float contrast);
    // R, G, B (and with `invertAlpha` A) become 255 minus themselves.
    static unsigned int Invert(unsigned int pixel, bool invertAlpha);
    // Inverts every word; false (nothing changed) when `pixels` is null, a size is 0 or the pixel
    // count exceeds INT32_MAX.
    static bool Invert(unsigned int* pixels, unsigned int width, unsigned int height,
                       bool invertAlpha);

    // ---- Alpha masks, gradient alpha and compositing ----
    // Placement and compositing of layers. Products of two alphas are shifted right by 8, so
    // 255 x 255 gives 254 throughout.

    // Fades the alpha of every non-transparent pixel along the ramp from (x0, y0), where it is
    // alpha0, to (x1, y1), where it is alpha1 (values meant to lie in 0..255); pixels before the
    // start keep alpha0, beyond the end the last ramp value. An opaque pixel takes the ramp value,
    // others (alpha x ramp) >> 8; the written alpha is clamped to 0..255 and the colour kept. Any
    // coordinates are accepted. Does nothing for a width or height of 0 or less or coinciding end
    // points. Always 0; raises std::bad_alloc (image untouched) when its tables cannot be made or
    // the image or a table would exceed the work ceiling (Util::s_MaxWorkWords words).
    static int AddGradientAlpha(unsigned int* pixels, int width, int height, int x0, int y0, int x1,
                                int y1, int alpha0, int alpha1);
    // The four placement kernels put src's top-left pixel at (offsetX, offsetY) of dst (either
    // may be negative or far outside) and work on the overlap only; sizes of 0 or less give an
    // empty overlap. Always 0.
    // Overlap: white with the source alpha.
    static int CopyAlpha(unsigned int* dst, int dstWidth, int dstHeight, unsigned int* src,
                         int srcWidth, int srcHeight, int offsetX, int offsetY);
    // Overlap: color's RGB with alpha (A(color) x A(src)) >> 8.
    static int CopyAlphaImage(unsigned int* dst, int dstWidth, int dstHeight, unsigned int* src,
                              int srcWidth, int srcHeight, int offsetX, int offsetY,
                              unsigned int color);
    // Fills all of dst with color (nothing when dstWidth or dstHeight is 0 or less), then the
    // overlap with color's RGB and alpha (A(color) x (255 - A(src))) >> 8.
    static int CopyInverseAlphaImage(unsigned int* dst, int dstWidth, int dstHeight,
                                     unsigned int* src, int srcWidth, int srcHeight, int offsetX,
                                     int offsetY, unsigned int color);
    // Overlap: dst's alpha becomes (A(src) x A(dst)) >> 8; colour kept.
    static int MaskAlphaImage(unsigned int* dst, int dstWidth, int dstHeight, unsigned int* src,
                              int srcWidth, int srcHeight, int offsetX, int offsetY);
    // The two compositing kernels pair dst pixel (dstRect.x + c, dstRect.y + r) with src pixel
    // (srcRect.x + c, srcRect.y + r) over dstRect's width x height (srcRect's extents and both
    // valid flags unread), clipped against all four edges of both images; a negative corner moves
    // both corners together. Nothing when either buffer is null or the clipped region is empty.
    // Source-over with straight alpha.
    static void BlendNormal(unsigned char* dst, int dstWidth, int dstHeight,
                            const Quor::Type::RectImpl<int>& dstRect, unsigned char* src,
                            int srcWidth, int srcHeight, const Quor::Type::RectImpl<int>& srcRect);
    // dst takes the source word, its alpha masked by dst's old alpha.
    static void BlendAlphaMask(unsigned char* dst, int dstWidth, int dstHeight,
                               const Quor::Type::RectImpl<int>& dstRect, unsigned char* src,
                               int srcWidth, int srcHeight,
                               const Quor::Type::RectImpl<int>& srcRect);

    // ---- Gaussian blur ----
    // Gaussian blur of width x height pixels, src into dst (may be the same buffer), with one
    // radius per axis (sigma = radius * 4 / 7.519884823893001). Blur filters all four channels,
    // colour weighted by alpha; BlurAlpha only the alpha bytes of dst. Return 0, or -1 when a
    // work buffer could not be allocated (BlurAlpha throws std::bad_alloc if its coefficient
    // tables cannot be). Sizes of 0 or less, axes of one pixel and radii giving sigma below 0.01
    // (or not finite) blur nothing; with no axis blurred dst is not written.
    static int Blur(unsigned int* dst, unsigned int* src, int width, int height, float radiusX,
                    float radiusY);
    static int BlurAlpha(unsigned int* dst, unsigned int* src, int width, int height, float radiusX,
                         float radiusY);

    // ---- Transformed bounds, affine resampling and tiling ----

    // The axis-aligned bounding box of bounds (its valid flag ignored) after a skew (the x axis
    // turned by skewY, the y axis by skewX) and then a scale by the signed factors, both about
    // center. Always valid, with non-negative extents.
    static Quor::Type::RectImpl<float> GetBounds(const Quor::Type::RectImpl<float>& bounds,
                                                 float scaleX, float scaleY,
                                                 const Quor::Util::Degree& skewX,
                                                 const Quor::Util::Degree& skewY,
                                                 const Quor::Type::PointImpl<float>& center);
    // Fills all dstWidth x dstHeight words of dst with the nearest source pixel of the inverse
    // skew-then-scale map that puts src's centre on dst's centre, or background where the mapped
    // point falls outside src (or is NaN). prescaled: src was already resized by the absolute
    // factors, which are then divided out before the skew. dst and src must be distinct buffers
    // of the given sizes; zero sizes are accepted. Raises std::bad_alloc before writing anything
    // when its row table cannot be allocated, and likewise when dst, src or the row table (two
    // words a source row) would exceed the work ceiling (Util::s_MaxWorkWords words).
    static void Transform(unsigned int* dst, unsigned int dstWidth, unsigned int dstHeight,
                          const unsigned int* src, unsigned int srcWidth, unsigned int srcHeight,
                          float scaleX, float scaleY, const Quor::Util::Degree& skewX,
                          const Quor::Util::Degree& skewY, unsigned int background, bool prescaled);
    // Replaces pixels by width x height words tiled from tile scaled by the factors (the scaled
    // size truncated). Returns false with pixels untouched for a zero output or tile size, a null
    // tile, a scaled tile without pixels, or a tile, scaled tile or output above the work ceiling;
    // raises std::bad_alloc before pixels is changed.
    static bool Texturize(std::vector<unsigned int>& pixels, unsigned int width,
                          unsigned int height, unsigned int* tile, unsigned int tileWidth,
                          unsigned int tileHeight, float scaleX, float scaleY);

    // ---- Convolution and neighbourhood filters ----
    // These filters read and write the colour bytes (blue, green, red) of each word separately and
    // keep every alpha byte, except BoxBlurHorizontal and BoxBlurVertical, which average all four
    // bytes. Each returns false, doing nothing, for a null buffer or a zero width or height, and
    // for an image, copy or table above the work ceiling (Util::s_MaxWorkWords words; BoxBlur's
    // table holds two words a pixel, so it refuses images of 2^26 pixels or more by default);
    // every buffer is allocated before the first pixel is written, so std::bad_alloc leaves the
    // image as it was. Convolute, EdgeDetect and Difference work in place, reading a copy.

    // The gradient kernels of EdgeDetect.
    enum EdgeDetectType : int { Sobel = 0, Prewitt = 1, Kirsch = 2 };

    // Each colour byte of every interior pixel (not on the first or last row or column) becomes
    // matrix.GetCalc of that byte's 3 x 3 neighbourhood, limited to 0..255. Border pixels stay,
    // and an image less than 3 pixels wide or high is left as it is. False for a divisor of 0.
    static bool Convolute(unsigned int* pixels, unsigned int width, unsigned int height,
                          ConvolutionMatrix& matrix);
    // Each colour byte becomes the gradient magnitude (int)sqrt(p1^2 + p2^2) of the two kernels
    // of type, each response limited to 0..255 first (border pixels, which no kernel reaches,
    // count their own byte for both), raised to minLevel and limited to 255. False for a type
    // other than Sobel, Prewitt or Kirsch.
    static bool EdgeDetect(unsigned int* pixels, unsigned int width, unsigned int height,
                           EdgeDetectType type, unsigned int minLevel);
    // Each colour byte becomes the largest absolute difference across the pixel (N-S, E-W, NE-SW,
    // NW-SE), a neighbour outside the image counting as the pixel itself, or 0 when that
    // difference is below minDifference (compared as signed 32-bit values).
    static bool Difference(unsigned int* pixels, unsigned int width, unsigned int height,
                           unsigned int minDifference);
    // Each colour byte of dst becomes the truncated mean of that byte over the positions
    // p + dy x width + dx (dx, dy in -boxRadius..boxRadius) of src that lie inside the buffer,
    // a position counted once per (dx, dy) that gives it: the test is on the linear position, so
    // the window wraps across row ends. dst's alpha bytes are not written. dst may equal src.
    // False also for an image of more than 2^56 / (height + 1) words, where the exact sums would
    // not fit.
    static bool BoxBlur(unsigned int* dst, const unsigned int* src, unsigned int width,
                        unsigned int height, unsigned int boxRadius);
    // Each word of dst becomes the mean of the 2 x boxRadius + 1 words of src centred on it in
    // the linear buffer (crossing row ends), each of its four bytes averaged separately and
    // truncated; positions before the first word count as the first word and positions after the
    // last as the last. dst may equal src.
    static bool BoxBlurHorizontal(unsigned int* dst, const unsigned int* src, unsigned int width,
                                  unsigned int height, unsigned int boxRadius);
    // As BoxBlurHorizontal over the 2 x boxRadius + 1 words of each column centred on the pixel;
    // rows above the first count as the first row and rows below the last as the last.
    static bool BoxBlurVertical(unsigned int* dst, const unsigned int* src, unsigned int width,
                                unsigned int height, unsigned int boxRadius);
    // Mirrors the image about its main diagonal in place: afterwards pixel (x, y) holds what
    // pixel (y, x) held. A width x height image becomes a height x width image (rows of height
    // words) in the same width x height words.
    static bool Transpose(unsigned int* pixels, unsigned int width, unsigned int height);

    // ---- Displacement, rank, histogram and mean-shift filters ----
    // These filters change width x height words of `pixels` in place, reading only a snapshot of
    // the input, and keep every alpha byte except where noted. They return false, with the image
    // untouched, for a null `pixels`, a zero width or height or an image above the work ceiling
    // (Util::s_MaxWorkWords words); they allocate everything before writing, so std::bad_alloc
    // leaves the image as it was.

    // Each pixel takes the colour (not the alpha) of the input pixel at its own position plus
    // offsets[y * width + x]; a target outside the image leaves the pixel as it is. Also false
    // when `offsets` holds fewer than width x height entries.
    static bool OffsetFilter(unsigned int* pixels, unsigned int width, unsigned int height,
                             std::vector<Quor::Type::PointImpl<int>>& offsets);
    // Moves each pixel's colour from a random neighbour up to jitter / 2 away (two rand() draws
    // per pixel, x before y, in memory order). Also false for a zero jitter.
    static bool RandomJitter(unsigned int* pixels, unsigned int width, unsigned int height,
                             unsigned int jitter);
    // Each pixel takes the colour of the first pixel of the next block right and below; with
    // `grid`, block-boundary columns and rows take column 0's and row 0's. Also false for a zero
    // blockSize.
    static bool Pixelate(unsigned int* pixels, unsigned int width, unsigned int height,
                         unsigned int blockSize, bool grid);
    // Replaces each pixel by the whole word of median luma in its windowSize x windowSize window
    // (clipped to the image). Also false for a zero windowSize.
    static bool Median(unsigned int* pixels, unsigned int width, unsigned int height,
                       unsigned int windowSize);
    // qsort comparison of two pixel words by luma: luma(*first) - luma(*second).
    static int CompareColors(void const* first, void const* second);
    // The mean colour of the most populated luma bucket (levels + 1 buckets, levels above 255
    // counted as 255) of the windowWidth x windowHeight window around (x, y), with the alpha of
    // pixel (x, y); that pixel unchanged when the window holds no sample. 0, reading nothing,
    // for a null `pixels` or (x, y) outside the image.
    static unsigned int MostFrequentColor(unsigned int const* pixels, unsigned int width,
                                          unsigned int height, unsigned int x, unsigned int y,
                                          unsigned int windowWidth, unsigned int windowHeight,
                                          unsigned int levels);
    // MostFrequentColor for every pixel, read from a snapshot. Also false for levels above 254.
    static bool OilPaint(unsigned int* pixels, unsigned int width, unsigned int height,
                         unsigned int windowWidth, unsigned int windowHeight, unsigned int levels);
    // Mean-shift smoothing in YIQ over a disc of spatialRadius and a colour ball of colorRadius
    // (at most 100 iterations per pixel).
    static bool MeanShift(unsigned int* pixels, unsigned int width, unsigned int height,
                          unsigned int spatialRadius, unsigned int colorRadius);

    // ---- Noise, dots, levels and tint filters ----
    // The image filters below work in place on width x height words of `pixels` and return false,
    // doing nothing, for a null `pixels` or a zero width or height (EmbossGrid, Portrait and
    // TestPortrait, which allocate, also for an image above the work ceiling), true otherwise. The
    // random ones draw from rand() in a fixed order, so a caller that seeds it gets repeatable
    // images.

    // Adds (int)((rand() / RAND_MAX - 0.5) x noiseRange) to R, G and B in turn (three draws),
    // each limited to 0-255; alpha kept.
    static unsigned int Noise(unsigned int pixel, unsigned int noiseRange);
    static bool Noise(unsigned int* pixels, unsigned int width, unsigned int height,
                      unsigned int noiseRange);
    // A grey dot lowGrey + rand() % (highGrey - lowGrey) (no draw when they are equal; low byte
    // used): opaque, or with `blend` composited over the pixel with a random alpha (second draw).
    static unsigned int PutDot(unsigned int pixel, unsigned int lowGrey, unsigned int highGrey,
                               bool blend);
    // PutDot on about `percent` (at most 100) percent of the pixels, one draw per pixel to decide;
    // greys above 256 count as 255.
    static bool RandomDot(unsigned int* pixels, unsigned int width, unsigned int height,
                          unsigned int percent, unsigned int grey1, unsigned int grey2, bool blend);
    // Draws a raised (or sunken) frame of strength min(strength, 255) in every cell of a grid;
    // does nothing (true) for a cellSize of 0 or above the larger image side.
    static bool EmbossGrid(unsigned int* pixels, unsigned int width, unsigned int height,
                           unsigned int cellSize, unsigned int strength, bool raised);
    // A new[] table of 256 bytes mapping a channel onto levelCount (limited to 2-255) evenly
    // spaced levels; the caller releases it with delete[].
    static unsigned char* CreateLevels(unsigned int levelCount);
    // Maps R, G and B through level tables of the given counts (each limited to 2-255).
    static bool Posterize(unsigned int* pixels, unsigned int width, unsigned int height,
                          unsigned int redLevels, unsigned int greenLevels,
                          unsigned int blueLevels);
    // Inside region (clipped to the image) moves R, G and B by targetColor - sourceColor, each
    // limited to 0-255; alpha kept, the words' alphas ignored.
    static bool Recolor(unsigned int* pixels, unsigned int width, unsigned int height,
                        Quor::Type::RectImpl<int>& region, unsigned int sourceColor,
                        unsigned int targetColor);
    // Grey, tinted by the factors (products truncated to 0-255), overlaid with src (width x height
    // words, or an unchanged copy of `pixels` when null) and composited under src's alpha.
    // Portrait leaves green untinted.
    static bool Portrait(unsigned int* pixels, const unsigned int* src, unsigned int width,
                         unsigned int height, float redFactor, float blueFactor);
    static bool TestPortrait(unsigned int* pixels, const unsigned int* src, unsigned int width,
                             unsigned int height, float redFactor, float greenFactor,
                             float blueFactor);

    // ---- Motion blur ----
    // Every pixel becomes the alpha-weighted mean (PixelUtil::Blend) of bilinear samples taken
    // along a segment of `length` pixels that runs from the pixel, or through it when `centered`,
    // towards (-cos angle, sin angle) with rows growing downwards: 0 points left, 90 down. An
    // angle above 360 counts as 360. (length + 1) x 1.5 samples, truncated, are spread evenly over
    // the segment; samples outside the image are left out, and a pixel with none becomes
    // 0x00FFFFFF. With src null, or equal to dst, dst is blurred in place from a copy; otherwise
    // src must be a distinct image of the same size. Returns false, writing nothing, when dst is
    // null or width or height is 0, or when the image or its offsets (two words each) would exceed
    // the work ceiling (Util::s_MaxWorkWords words). Every buffer is allocated before the first
    // pixel is written.
    static bool MotionBlur(unsigned int* dst, unsigned int const* src, unsigned int width,
                           unsigned int height, unsigned int angle, unsigned int length,
                           bool centered);
};

} // namespace ImageEffect
} // namespace Quor
