#pragma once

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

    // ---- Placement rectangles ----
};

} // namespace Render
} // namespace Shape
} // namespace Quor
