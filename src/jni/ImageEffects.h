#pragma once

// The flat functions for native callers: free functions in the global namespace, one effect each.
// A buffer is width x height 0xAARRGGBB words (straight alpha, rows packed from the top), changed
// in place through a working copy: it is written only after the effect has returned, so an
// std::bad_alloc passes to the caller with the buffer unchanged; so it does when a buffer the
// effect needs would exceed the work ceiling (2^27 words, 512 MiB, unless the build raised it).
// A negative size, an image of more words than that ceiling, or a null buffer with a positive
// count is refused: nothing is read or written and the buffer pointer is returned. With a zero size
// nothing is read or written (the pointer may then be null).

#include "jni/NativeTypes.h"

// ---- Colour adjustments and layer blend ----

// Alpha times `amount` (0 to 1; anything else, NaN included, changes nothing).
unsigned int* AlphaModFix(unsigned int* pixels, int width, int height, float amount);
// White where the luma reaches threshold x 255, black elsewhere (threshold 0 to 1).
unsigned int* BiLevel(unsigned int* pixels, int width, int height, float threshold);
// Grey of the luma, or with `light` a light grey 128 to 255.
unsigned int* Grayscale(unsigned int* pixels, int width, int height, bool light);
// Luma mapped onto the ramp from colour 1 to colour 2, each given as alpha, red, green, blue (the
// alphas are not used); the pixels keep their alpha.
unsigned int* Duotone(unsigned int* pixels, int width, int height, unsigned char color1A,
                      unsigned char color1R, unsigned char color1G, unsigned char color1B,
                      unsigned char color2A, unsigned char color2R, unsigned char color2G,
                      unsigned char color2B);
// Pixels near `from` become `to` (each alpha, red, green, blue); with `useAlpha` alpha takes part
// in the distance and `to`'s alpha is written, else the pixels keep their alpha.
unsigned int* ColorChange(unsigned int* pixels, int width, int height, unsigned char fromA,
                          unsigned char fromR, unsigned char fromG, unsigned char fromB,
                          unsigned char toA, unsigned char toR, unsigned char toG,
                          unsigned char toB, bool useAlpha);
// Brightness and contrast, each -1 to 1 (anything else, NaN included, changes nothing).
unsigned int* Luminance(unsigned int* pixels, int width, int height, float brightness,
                        float contrast);
// Composites `top` over `base` with blend `style` (0 Darken, 1 Lighten, 2 Multiply, 3 HardLight,
// 4 Screen, 5 Normal; other values change nothing) at `opacity` (clamped to [0, 1], NaN as 0).
// Only `base` is written; images of different sizes change nothing. `base` and `top` may be the
// same buffer. Returns `base`.
unsigned int* Blend(unsigned int* base, int baseWidth, int baseHeight, unsigned int* top,
                    int topWidth, int topHeight, int style, float opacity);

// ---- Shape effects ----

// The in-place shape effects keep the image size: width x height words of `pixels` are replaced by
// the effect's result (refusals as above) and `pixels` is returned.
//
// The two-buffer effects (Glow, OuterShadow, Reflection, ReflectionEx) read the shape's own
// rectWidth x rectHeight words from `src` and write the effect image into `dst`, which holds
// dstWidth x dstHeight words (size it with the queries below): at most that many and at most the
// image's words are written, from index 0, row after row; the rest of `dst` keeps its values.
// They return where the image's corner lies relative to rect's corner. When the effect produces
// no new image (its own refusals), `dst` receives the leading source words and (0, 0) is returned.
// Refused, with nothing read or written and (0, 0) returned: a negative size on either side, a
// source of more words than the work ceiling, a destination count above INT32_MAX, or a null
// `src` with a positive count. A null `dst` with a
// positive count is written nothing, and the offset is still returned. `src` and `dst` may be the
// same buffer: `dst` is written only after the effect has run.

// Feathers the shape inwards by `radius` unscaled pixels.
unsigned int* SoftEdge(unsigned int* pixels, int width, int height, float radius, float pixelScaleX,
                       float pixelScaleY);
// Bevel preset `kind`: 1 round, 2 gentle gradient, 4 angled, 5 angular, 6 soft concave; any other
// kind changes nothing.
unsigned int* Bevel2(unsigned int* pixels, int width, int height, int kind, float pixelScaleX,
                     float pixelScaleY);
// A shadow inside the shape in the colour (alpha, red, green, blue), cast towards `direction`
// degrees by `distance` and softened by `blurRadius` (unscaled pixels).
unsigned int* InnerShadow(unsigned int* pixels, int width, int height, unsigned char colorA,
                          unsigned char colorR, unsigned char colorG, unsigned char colorB,
                          float blurRadius, float direction, float distance, float pixelScaleX,
                          float pixelScaleY);
// The glow around the shape alone, in the colour, `radius` unscaled pixels wide. Its image is
//     GetGlowWidth(rectX, rectY, rectWidth, rectHeight, radius * pixelScaleX) x
//     GetGlowHeight(rectX, rectY, rectWidth, rectHeight, radius * pixelScaleY)
// words, the products in float: a margin of Ceil(radius x factor) on each side. The queries given
// `radius` alone answer for pixel scale (1, 1) only; a `dst` sized that way at another pixel scale
// has rows of the wrong length. When both products are 0 or less (or NaN) no glow is made.
Native::Type::pointf Glow(unsigned int* dst, unsigned int* src, int dstWidth, int dstHeight,
                          unsigned char colorA, unsigned char colorR, unsigned char colorG,
                          unsigned char colorB, float radius, int rectX, int rectY, int rectWidth,
                          int rectHeight, float pixelScaleX, float pixelScaleY);
// The shape's drop shadow, scaled, skewed and blurred; direction, distance and align (0 TopLeft
// ... 8 BottomRight, any other value Center) place it through the returned offset.
// reservedFlag has no effect.
Native::Type::pointf OuterShadow(unsigned int* dst, unsigned int* src, int dstWidth, int dstHeight,
                                 unsigned char colorA, unsigned char colorR, unsigned char colorG,
                                 unsigned char colorB, float blurRadius, float direction,
                                 float distance, int align, float scaleX, float scaleY, float skewX,
                                 float skewY, bool reservedFlag, int rectX, int rectY,
                                 int rectWidth, int rectHeight, float pixelScaleX,
                                 float pixelScaleY);
// The plain reflection: the bottom endPos x rectHeight rows upside down, faded from startAlpha at
// startPos to endAlpha at endPos along fadeDirection. reservedFlag has no effect. Its image is
//     rectWidth x GetReflectionHeight(rectWidth, rectHeight, endPos, 1, 1, 0, 0, 0, 1, 1)
// words, that is (int)(endPos x rectHeight) rows, whatever the blur, factors, skews and pixel
// scale: those only place the image (its pixels are neither blurred nor transformed), so passing
// them to the queries gives a wrong size. No image when there are no rows.
Native::Type::pointf Reflection(unsigned int* dst, unsigned int* src, int dstWidth, int dstHeight,
                                float blurRadius, float direction, float distance, int align,
                                float startAlpha, float startPos, float endAlpha, float endPos,
                                float fadeDirection, float scaleX, float scaleY, float skewX,
                                float skewY, bool reservedFlag, int rectX, int rectY, int rectWidth,
                                int rectHeight, float pixelScaleX, float pixelScaleY);
// The transformed reflection: the whole image scaled, skewed, mirrored, faded and blurred. Its
// image, the outer shadow's size, is
//     GetReflectionWidth(rectWidth, rectHeight, scaleX, scaleY, skewX, skewY, blurRadius,
//                        pixelScaleX, pixelScaleY) x
//     GetOuterShadowHeight(the same arguments)
// words; its height is not scaled by endPos.
Native::Type::pointf ReflectionEx(unsigned int* dst, unsigned int* src, int dstWidth, int dstHeight,
                                  float blurRadius, float direction, float distance, int align,
                                  float startAlpha, float startPos, float endAlpha, float endPos,
                                  float fadeDirection, float scaleX, float scaleY, float skewX,
                                  float skewY, bool reservedFlag, int rectX, int rectY,
                                  int rectWidth, int rectHeight, float pixelScaleX,
                                  float pixelScaleY);

// ---- Size queries and the outer-shadow rectangle ----

// The output sizes of the effects that grow the image, from their parameters alone; nothing is
// read or written. Every value is computed through: sums are formed in 64 bits and saturated at
// the int limits, float-to-int conversions saturate (NaN gives 0), and a negative radius shrinks
// the result, which may then be 0 or negative.

// width (height) + 2 x Ceil(radius): Glow's output at pixel scale (1, 1), and at any pixel scale
// when given radius x pixelScaleX (radius x pixelScaleY) in place of radius. x and y are not used.
int GetGlowWidth(int x, int y, int width, int height, float radius);
int GetGlowHeight(int x, int y, int width, int height, float radius);
// The output size of OuterShadow and of ReflectionEx for the same image size, factors, skews
// (degrees), blur radius and pixel scale.
int GetOuterShadowWidth(int width, int height, float scaleX, float scaleY, float skewX, float skewY,
                        float blurRadius, float pixelScaleX, float pixelScaleY);
int GetOuterShadowHeight(int width, int height, float scaleX, float scaleY, float skewX,
                         float skewY, float blurRadius, float pixelScaleX, float pixelScaleY);
// The same as GetOuterShadowWidth: ReflectionEx's output width (Reflection keeps the image width,
// which this gives with factors 1, skews 0 and no blur margin).
int GetReflectionWidth(int width, int height, float scaleX, float scaleY, float skewX, float skewY,
                       float blurRadius, float pixelScaleX, float pixelScaleY);
// GetOuterShadowHeight times endPos, truncated (a negative height or product gives 0): Reflection's
// output height with factors 1, skews 0 and no blur margin, ReflectionEx's with endPos 1.
int GetReflectionHeight(int width, int height, float endPos, float scaleX, float scaleY,
                        float skewX, float skewY, float blurRadius, float pixelScaleX,
                        float pixelScaleY);
// Where an outer shadow of `bounds` lies beside `anchorRect`: bounds skewed by the negated skews
// (degrees) and scaled about the align anchor of anchorRect (0 TopLeft ... 8 BottomRight, any
// other value Center), moved by distance x pixel scale towards `direction` degrees, and grown on
// every side by Ceil(blurRadius x pixel scale). Single precision throughout; any value is
// computed through.
Native::Type::rectf GetOuterShadowRect(Native::Type::rectf bounds, Native::Type::rectf anchorRect,
                                       float blurRadius, float direction, float distance, int align,
                                       float scaleX, float scaleY, float skewX, float skewY,
                                       float pixelScaleX, float pixelScaleY);

// ---- Pixel-word helpers ----
