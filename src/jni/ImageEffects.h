#pragma once

// The flat functions for native callers: free functions in the global namespace, one effect each.
// A buffer is width x height 0xAARRGGBB words (straight alpha, rows packed from the top), changed
// in place through a working copy: it is written only after the effect has returned, so an
// std::bad_alloc passes to the caller with the buffer unchanged. A negative size, a pixel count
// above INT32_MAX, or a null buffer with a positive count is refused: nothing is read or written
// and the buffer pointer is returned. With a zero size nothing is read or written (the pointer
// may then be null).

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

// ---- Size queries and the outer-shadow rectangle ----

// ---- Pixel-word helpers ----
