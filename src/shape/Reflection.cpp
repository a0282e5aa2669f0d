// Reflections: the plain one (the bottom rows of the image upside down, faded) and the
// transformed one (the whole image scaled, skewed and mirrored, faded, then blurred).
//
// Both take the same parameters, refuse the same input and place their image with the same
// offset; the plain reflection's offset includes the blur margin that its pixels lack, and its
// strip keeps the height endPos x height even where that is taller than the image (the rows
// beyond the image are transparent black), so that it matches the size queries. The transformed
// reflection has the outer shadow's output size and is never resized before its transform.

#include "shape/ImageEffect.h"

#include "imageeffect/Effector.h"
#include "shape/EffectBuffer.h"
#include "shape/EffectSteps.h"
#include "shape/TransformedSize.h"
#include "util/Degree.h"
#include "util/SaturatingCast.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Quor {
namespace Shape {
namespace Render {

namespace {

using Quor::ImageEffect::Effector;
using Quor::Util::Degree;
using Quor::Util::SaturatingCast;

// The refusals both reflections share. An image above the work ceiling throws std::bad_alloc.
bool Refuses(const std::vector<unsigned int>& pixels, unsigned int width, unsigned int height,
             float blurRadius, float startPos, float endPos,
             const std::pair<float, float>& pixelScale) {
    if (startPos == 0.0f && endPos == 0.0f)
        return true;
    if (blurRadius * pixelScale.first < 0.0f || blurRadius * pixelScale.second < 0.0f)
        return true;
    if (width == 0 || height == 0 || !HoldsImage(pixels, width, height))
        return true;
    CheckedPixelCount(width, height);
    return false;
}

// An opacity as a ramp value: clamped to [0, 1] first (NaN counts as 0), then times 255 in single
// precision, truncated.
int RampAlpha(float opacity) {
    const float clamped = opacity >= 0.0f ? std::min(opacity, 1.0f) : 0.0f;
    return static_cast<int>(clamped * 255.0f);
}

struct FadeRamp {
    float startAlpha;
    float startPos;
    float endAlpha;
    float endPos;
    const Degree& direction;
};

// Fades width x height words along the ramp through the region's centre in the fade direction,
// from the fraction startPos of the region's extent to the fraction endPos. Full opacity at both
// ends leaves the region as it is, semi-transparent pixels included.
void Fade(unsigned int* pixels, unsigned int width, unsigned int height, const FadeRamp& ramp) {
    const int alpha0 = RampAlpha(ramp.startAlpha);
    const int alpha1 = RampAlpha(ramp.endAlpha);
    if (alpha0 == 255 && alpha1 == 255)
        return;
    const double phi = ramp.direction.ToRadian();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float halfW = w * 0.5f, halfH = h * 0.5f;
    const double alongX = w * std::cos(phi);
    const double alongY = h * std::sin(phi);
    // The start's offset from the centre is a float difference, the end's a double one.
    const float start = ramp.startPos - 0.5f;
    const double end = static_cast<double>(ramp.endPos) - 0.5;
    const int x0 = SaturatingCast<int>(alongX * start + halfW);
    const int y0 = SaturatingCast<int>(start * alongY + halfH);
    const int x1 = SaturatingCast<int>(alongX * end + halfW);
    const int y1 = SaturatingCast<int>(end * alongY + halfH);
    // The buffers hold width x height words, within the work ceiling: both sizes fit an int.
    Effector::AddGradientAlpha(pixels, static_cast<int>(width), static_cast<int>(height), x0, y0,
                               x1, y1, alpha0, alpha1);
}

} // namespace

EffectOffset ImageEffect::Reflection(std::vector<unsigned int>& pixels, unsigned int width,
                                     unsigned int height, float blurRadius, const Degree& direction,
                                     float distance, RectAlignStyle align, float startAlpha,
                                     float startPos, float endAlpha, float endPos,
                                     const Degree& fadeDirection, float scaleX, float scaleY,
                                     const Degree& skewX, const Degree& skewY,
                                     bool /*reservedFlag*/, const Quor::Type::RectImpl<int>& rect,
                                     const std::pair<float, float>& pixelScale) {
    if (Refuses(pixels, width, height, blurRadius, startPos, endPos, pixelScale))
        return {0, 0};
    // Truncated: a negative or NaN product gives no rows.
    const unsigned int rows = SaturatingCast<unsigned int>(endPos * static_cast<float>(height));
    if (rows == 0)
        return {0, 0};

    PixelBuffer strip = NewPixelBuffer(width, rows);
    const std::size_t w = width;
    const unsigned int mirrored = std::min(rows, height);
    for (unsigned int i = 0; i < mirrored; ++i) {
        const unsigned int* source = pixels.data() + (height - 1u - i) * w;
        std::copy(source, source + w, strip.data() + i * w);
    }
    Fade(strip.data(), width, rows, {startAlpha, startPos, endAlpha, endPos, fadeDirection});

    const EffectOffset offset =
        GetTransformedOffset(width, height, blurRadius, direction, distance, align, scaleX, scaleY,
                             skewX, skewY, rect, pixelScale);
    InstallPixels(pixels, strip);
    return offset;
}

EffectOffset ImageEffect::ReflectionEx(
    std::vector<unsigned int>& pixels, unsigned int width, unsigned int height, float blurRadius,
    const Degree& direction, float distance, RectAlignStyle align, float startAlpha, float startPos,
    float endAlpha, float endPos, const Degree& fadeDirection, float scaleX, float scaleY,
    const Degree& skewX, const Degree& skewY, bool /*reservedFlag*/,
    const Quor::Type::RectImpl<int>& rect, const std::pair<float, float>& pixelScale) {
    if (Refuses(pixels, width, height, blurRadius, startPos, endPos, pixelScale))
        return {0, 0};
    const TransformedSize size =
        GetTransformedSize(width, height, scaleX, scaleY, skewX, skewY, blurRadius, pixelScale);
    if (size.width == 0 || size.height == 0)
        return {0, 0};

    PixelBuffer output = NewPixelBuffer(size.width, size.height);
    const unsigned int ow = static_cast<unsigned int>(size.width);
    const unsigned int oh = static_cast<unsigned int>(size.height);
    // Output pixels that map outside the image become transparent white.
    Effector::Transform(output.data(), ow, oh, pixels.data(), width, height, scaleX, scaleY, -skewX,
                        -skewY, 0x00FFFFFFu, false);
    Fade(output.data(), ow, oh, {startAlpha, startPos, endAlpha, endPos, fadeDirection});
    // A NaN radius counts as non-zero; the blur itself skips a radius that is not finite.
    if (blurRadius != 0.0f)
        BlurOrThrow(output.data(), size.width, size.height, blurRadius * pixelScale.first,
                    blurRadius * pixelScale.second);

    const EffectOffset offset =
        GetTransformedOffset(width, height, blurRadius, direction, distance, align, scaleX, scaleY,
                             skewX, skewY, rect, pixelScale);
    InstallPixels(pixels, output);
    return offset;
}

} // namespace Render
} // namespace Shape
} // namespace Quor
