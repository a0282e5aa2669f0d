#pragma once

#include "shape/RectAlignStyle.h"
#include "type/RectImpl.h"

#include <utility>

namespace Quor {
namespace Util {
class Degree;
} // namespace Util
namespace Shape {
namespace Render {

class ImageEffectUtil {
public:
    // ---- Image resampler ----
    // Separable resampler of 4-byte pixels (row stride 4 x width bytes), each byte resampled by
    // itself (no alpha weighting): the height first, then the width; a shrinking pass averages
    // overlapping boxes, an enlarging one interpolates linearly with no half-pixel offset. src and
    // dst must not overlap. Every function returns 0; none writes dst when a size is 0 or less,
    // when its scratch cannot be allocated (caught) or when it refuses its input.

    // Resizes src (srcWidth x srcHeight) to all of dst (dstWidth x dstHeight). The temporary
    // between the two passes (srcWidth x dstHeight), when needed, raises std::bad_alloc with dst
    // unwritten when it cannot be had or is above the work ceiling.
    static int ResampleImage(unsigned char* dst, int dstWidth, int dstHeight, unsigned char* src,
                             int srcWidth, int srcHeight);
    // Resizes the first dstWidth columns of src from srcHeight to dstHeight rows by interpolation
    // (src row stride srcWidth pixels). Refused when srcWidth < dstWidth.
    static int EnlargeHeight(unsigned char* dst, int dstWidth, int dstHeight, unsigned char* src,
                             int srcWidth, int srcHeight);
    // Resizes dstHeight rows of src from srcWidth to dstWidth pixels by interpolation. Refused
    // when srcHeight < dstHeight.
    static int EnlargeWidth(unsigned char* dst, int dstWidth, int dstHeight, unsigned char* src,
                            int srcWidth, int srcHeight);

    // How a resize ended, for callers that must not use a half-made image.
    enum class ResampleStatus {
        Done,        // dst holds the result
        Refused,     // a size of 0 or less: dst unwritten
        OutOfMemory, // a scratch buffer could not be allocated: dst unwritten
    };
    // ResampleImage with its outcome; the temporary between the passes raises std::bad_alloc
    // exactly as there.
    static ResampleStatus TryResampleImage(unsigned char* dst, int dstWidth, int dstHeight,
                                           const unsigned char* src, int srcWidth, int srcHeight);

    // ---- Placement rectangles ----

    // Where an outer shadow or reflection image lies beside its shape: bounds skewed by the
    // negated skews and scaled about the align anchor of anchorRect, moved by distance towards
    // direction (distance times pixelScale per axis; no move when both products are 0) and grown
    // on every side by blurRadius times pixelScale rounded up. Any value is computed through; the
    // valid flags are not read and the result is always valid.
    static Quor::Type::RectImpl<float>
    GetRect(const Quor::Type::RectImpl<float>& bounds,
            const Quor::Type::RectImpl<float>& anchorRect, float blurRadius,
            const Quor::Util::Degree& direction, float distance, RectAlignStyle align, float scaleX,
            float scaleY, const Quor::Util::Degree& skewX, const Quor::Util::Degree& skewY,
            const std::pair<float, float>& pixelScale);
};

} // namespace Render
} // namespace Shape
} // namespace Quor
