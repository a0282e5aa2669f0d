#pragma once

#include "shape/RectAlignStyle.h"
#include "type/RectImpl.h"

#include <utility>
#include <vector>

namespace Quor {
namespace Util {
class Degree;
} // namespace Util
namespace Shape {
namespace Render {

class Color;

// ---- EffectOffset ----

// Where an effect's output image lies: its top-left corner minus the corner of the shape
// rectangle, in pixels of the input image. (0, 0) for every effect that keeps the image size.
struct EffectOffset {
    int x;
    int y;
};

// The shape effects. Holds no data; callers make one on their stack and call one operation.
class ImageEffect {
public:
    // ---- Colour adjustments and layer blend ----
    // Per-channel blend of Blend. Callers pass it as an int, so the underlying type is fixed:
    // every int value is a valid Style, and values other than 0 to 5 select no style.
    enum Style : int {
        Darken = 0,
        Lighten = 1,
        Multiply = 2,
        HardLight = 3,
        Screen = 4,
        Normal = 5,
    };

    // The six adjustments change width x height words of `pixels` in place through the kernel of
    // the same name in Effector and return (0, 0). They change nothing when the vector has no
    // storage or holds fewer than width x height words (formed in 64 bits), and the kernel's own
    // refusals apply (a parameter out of range). An image of more words than the work ceiling
    // (Util::s_MaxWorkWords) throws std::bad_alloc with the pixels unchanged.
    EffectOffset AlphaModFix(std::vector<unsigned int>& pixels, unsigned int width,
                             unsigned int height, float amount);
    EffectOffset BiLevel(std::vector<unsigned int>& pixels, unsigned int width, unsigned int height,
                         float threshold);
    EffectOffset Grayscale(std::vector<unsigned int>& pixels, unsigned int width,
                           unsigned int height, bool light);
    // The colours' alpha is dropped: the ramp runs between their RGB values.
    EffectOffset Duotone(std::vector<unsigned int>& pixels, unsigned int width, unsigned int height,
                         Color color1, Color color2);
    // `from` and `to` keep their alpha; see Effector::ColorChange.
    EffectOffset ColorChange(std::vector<unsigned int>& pixels, unsigned int width,
                             unsigned int height, Color from, Color to, bool useAlpha);
    EffectOffset Luminance(std::vector<unsigned int>& pixels, unsigned int width,
                           unsigned int height, float brightness, float contrast);
    // Composites `top` over `base` (straight-alpha source-over) with the blend colour of `style`
    // and `opacity` clamped to [0, 1] (NaN counts as 0); writes `base` only, and returns (0, 0).
    // Changes nothing when the sizes differ, `top` is empty, either vector has no storage or holds
    // fewer than width x height words, or `style` is not 0 to 5. Images of more words than the
    // work ceiling throw std::bad_alloc with both unchanged. `base` and `top` may be the same
    // vector.
    EffectOffset Blend(std::vector<unsigned int>& base, unsigned int baseWidth,
                       unsigned int baseHeight, std::vector<unsigned int>& top,
                       unsigned int topWidth, unsigned int topHeight, Style style, float opacity);

    // ---- Soft edge ----
    // Feathers the shape inwards: a band about `radius` (unscaled) pixels wide inside the outline
    // fades from the image's alpha to transparent; colour bytes are kept. The mask is built on a
    // grid reduced by pixelScale when both factors exceed 1, else on a quarter-size grid. Replaces
    // the vector's storage by a new width x height buffer and returns (0, 0). Changes nothing when
    // radius <= 0, width or height is 0, a grid size is 0, or the vector has no storage or holds
    // fewer than width x height words. Throws std::bad_alloc (vector unchanged) when out of memory
    // or when the image is above the work ceiling (Util::s_MaxWorkWords words).
    EffectOffset SoftEdge(std::vector<unsigned int>& pixels, unsigned int width,
                          unsigned int height, float radius,
                          const std::pair<float, float>& pixelScale);

    // ---- Glow ----
    // `rect` grown by `radius` on every side, keeping the sign of each extent; a rectangle without
    // `valid` comes back unchanged. No pixel scale, no rounding.
    Quor::Type::RectImpl<float> GetGlowEffectRect(const Quor::Type::RectImpl<float>& rect,
                                                  float radius);
    // Replaces the image by its glow alone: the silhouette widened by about `radius` x pixelScale
    // pixels, softened and painted in `color` (alpha (A x a) >> 8), on an image larger by margins
    // gx = Ceil(radius x fx), gy = Ceil(radius x fy) on each side. Returns the output's corner
    // relative to the shape, (-(gx + rect.x), -(gy + rect.y)) wrapping in 32-bit two's complement
    // (a shape near the int limits cannot overflow). Changes nothing and returns (0, 0)
    // when width or height is 0, both margins are <= 0, a grid or layer size is 0, the vector has
    // no storage or holds fewer than width x height words. Throws std::bad_alloc (vector
    // unchanged), before anything is allocated, when out of memory or when a buffer it needs (the
    // output, the work layer, the reduced grid) has a negative side or more words than the work
    // ceiling.
    EffectOffset Glow(std::vector<unsigned int>& pixels, unsigned int width, unsigned int height,
                      Color color, float radius, const Quor::Type::RectImpl<int>& rect,
                      const std::pair<float, float>& pixelScale);

    // ---- Bevel presets ----
    // Gives the shape (the image's alpha) a bevelled edge: blurred bands of black and white laid
    // inside the outline by the preset that `kind` selects (1 BevelRound, 2 BevelGentleGradient,
    // 4 BevelAngled, 5 BevelAngular, 6 BevelSoftConcave); any other kind changes nothing. Depths
    // and blur radii are scaled by pixelScale. The image keeps its size; the vector's storage is
    // replaced by the result and (0, 0) is returned in every case. A preset changes nothing when
    // width or height is 0, the vector has no storage or holds fewer than width x height words,
    // a stage's blur margin is negative on either axis, or a stage's work layer has no pixels.
    // Throws std::bad_alloc (vector unchanged), before anything is allocated, when out of memory or
    // when the image or a stage's work layer has more words than the work ceiling.
    EffectOffset Bevel(std::vector<unsigned int>& pixels, unsigned int width, unsigned int height,
                       int kind, const std::pair<float, float>& pixelScale) const;
    // The presets, with the refusals and exceptions of Bevel.
    EffectOffset BevelRound(std::vector<unsigned int>& pixels, unsigned int width,
                            unsigned int height, const std::pair<float, float>& pixelScale) const;
    // Shades an inner copy 10 pixels smaller (clamped at 0) at (5, 5), then two outer passes.
    EffectOffset BevelGentleGradient(std::vector<unsigned int>& pixels, unsigned int width,
                                     unsigned int height,
                                     const std::pair<float, float>& pixelScale) const;
    EffectOffset BevelAngled(std::vector<unsigned int>& pixels, unsigned int width,
                             unsigned int height, const std::pair<float, float>& pixelScale) const;
    EffectOffset BevelAngular(std::vector<unsigned int>& pixels, unsigned int width,
                              unsigned int height, const std::pair<float, float>& pixelScale) const;
    // Shades an inner copy of 98% of the size, centred, then two outer passes.
    EffectOffset BevelSoftConcave(std::vector<unsigned int>& pixels, unsigned int width,
                                  unsigned int height,
                                  const std::pair<float, float>& pixelScale) const;

    // ---- Inner shadow ----
    // Draws a shadow inside the shape: a band on the side `direction` points to (0 = +x, 90 =
    // +y), about `distance` x pixelScale pixels wide, in `color` with its alpha softened by a blur
    // of blurRadius x pixelScale, cut to the shape's alpha and composited over the image. The
    // image keeps its size; the vector's storage is replaced by the result and (0, 0) is returned
    // in every case. Changes nothing when width or height is 0, the vector has no storage or holds
    // fewer than width x height words, a blur margin or the composite's corner is negative on
    // either axis (a negative blurRadius or pixel-scale factor), or a grid or layer has no pixels.
    // Throws std::bad_alloc (vector unchanged), before anything is allocated, when out of memory or
    // when a layer or grid has a negative side or more words than the work ceiling.
    EffectOffset InnerShadow(std::vector<unsigned int>& pixels, unsigned int width,
                             unsigned int height, Color color, float blurRadius,
                             Quor::Util::Degree direction, float distance,
                             const std::pair<float, float>& pixelScale);

    // ---- Placement rectangles ----

    // ImageEffectUtil::GetRect with a pixel scale of (1, 1), for an outer shadow.
    Quor::Type::RectImpl<float>
    GetOuterShadowEffectRect(const Quor::Type::RectImpl<float>& bounds,
                             const Quor::Type::RectImpl<float>& anchorRect, float blurRadius,
                             const Quor::Util::Degree& direction, float distance,
                             RectAlignStyle align, float scaleX, float scaleY,
                             const Quor::Util::Degree& skewX, const Quor::Util::Degree& skewY);
    // GetOuterShadowEffectRect with its corner rounded to whole pixels (halves away from zero) and
    // its height, margins included, multiplied by endPos (not rounded), for a reflection.
    Quor::Type::RectImpl<float> GetReflectionEffectRect(
        const Quor::Type::RectImpl<float>& bounds, const Quor::Type::RectImpl<float>& anchorRect,
        float blurRadius, const Quor::Util::Degree& direction, float distance, RectAlignStyle align,
        float scaleX, float scaleY, const Quor::Util::Degree& skewX,
        const Quor::Util::Degree& skewY, float endPos);

    // ---- Outer shadow ----
    // Replaces the image by its drop shadow: the silhouette in `color` (alpha (A x a) >> 8),
    // scaled by scaleX/scaleY (negative mirrors) and skewed by -skewX/-skewY, its alpha blurred by
    // blurRadius x pixelScale, on an image of the size given by TransformedSize. direction,
    // distance and align move the shadow only through the returned offset (the output's corner
    // relative to rect's corner). reservedFlag has no effect. Returns (0, 0) with the vector
    // unchanged when blurRadius x a factor is negative, width or height is 0, the output has no
    // pixels, a scale factor is 0, the reduced blur copy is empty, or the vector has no storage or
    // holds fewer than width x height words. Throws std::bad_alloc (vector unchanged), before
    // anything is allocated, when out of memory or when a buffer it needs (the output, the resized
    // copy, the blur grid and the alpha planes between them) has more words than the work ceiling
    // (a pixel-scale factor of 0 with a blur, for one).
    EffectOffset OuterShadow(std::vector<unsigned int>& pixels, unsigned int width,
                             unsigned int height, const Color& color, float blurRadius,
                             const Quor::Util::Degree& direction, float distance,
                             RectAlignStyle align, float scaleX, float scaleY,
                             const Quor::Util::Degree& skewX, const Quor::Util::Degree& skewY,
                             bool reservedFlag, const Quor::Type::RectImpl<int>& rect,
                             const std::pair<float, float>& pixelScale);

    // ---- Reflections ----
    // Replaces the image by its plain reflection: the bottom rh = (unsigned)(endPos x height) rows
    // upside down (rows beyond the image are 0x00000000), faded from startAlpha at startPos to
    // endAlpha at endPos along fadeDirection (alphas clamped to [0, 1]). Its pixels are neither
    // scaled, skewed nor blurred; the offset is that of ReflectionEx, blur margin included.
    // reservedFlag has no effect. Returns (0, 0) with the vector unchanged when startPos and
    // endPos are both 0, blurRadius x a factor is negative, width or height is 0, rh is 0, or the
    // vector has no storage or holds fewer than width x height words. Throws std::bad_alloc
    // (vector unchanged) when out of memory or when the image or the strip has more words than
    // the work ceiling.
    EffectOffset
    Reflection(std::vector<unsigned int>& pixels, unsigned int width, unsigned int height,
               float blurRadius, const Quor::Util::Degree& direction, float distance,
               RectAlignStyle align, float startAlpha, float startPos, float endAlpha, float endPos,
               const Quor::Util::Degree& fadeDirection, float scaleX, float scaleY,
               const Quor::Util::Degree& skewX, const Quor::Util::Degree& skewY, bool reservedFlag,
               const Quor::Type::RectImpl<int>& rect, const std::pair<float, float>& pixelScale);
    // Replaces the image by its transformed reflection: the whole image scaled, skewed by
    // -skewX/-skewY and mirrored (nearest pixel, background 0x00FFFFFF) onto an image of the size
    // given by TransformedSize (that of OuterShadow), faded as in Reflection, then blurred in all
    // channels by blurRadius x pixelScale at full size. Same refusals and exceptions as
    // Reflection, with "the output has no pixels" in place of "rh is 0".
    EffectOffset ReflectionEx(std::vector<unsigned int>& pixels, unsigned int width,
                              unsigned int height, float blurRadius,
                              const Quor::Util::Degree& direction, float distance,
                              RectAlignStyle align, float startAlpha, float startPos,
                              float endAlpha, float endPos, const Quor::Util::Degree& fadeDirection,
                              float scaleX, float scaleY, const Quor::Util::Degree& skewX,
                              const Quor::Util::Degree& skewY, bool reservedFlag,
                              const Quor::Type::RectImpl<int>& rect,
                              const std::pair<float, float>& pixelScale);
};

} // namespace Render
} // namespace Shape
} // namespace Quor
