#pragma once

#include "type/PointImpl.h"
#include "type/RectImpl.h"

namespace Quor {
namespace Shape {
namespace Render {

// The anchor point of a rectangle by which an effect image is placed. Callers pass any int; a
// value outside 0..8 (negative ones included) counts as Center.
enum RectAlignStyle : int {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

// The anchor of rect chosen by align, in single precision; the valid flag is not read.
inline Quor::Type::PointImpl<float> GetAlignPoint(const Quor::Type::RectImpl<float>& rect,
                                                  RectAlignStyle align) {
    // Compared as unsigned so that negative values fall to Center with the large ones.
    const unsigned int value = static_cast<unsigned int>(static_cast<int>(align));
    const unsigned int style = value > 8u ? static_cast<unsigned int>(Center) : value;
    const unsigned int column = style % 3u, row = style / 3u;
    const float x = column == 0u   ? rect.x
                    : column == 1u ? rect.x + rect.width * 0.5f
                                   : rect.x + rect.width;
    const float y = row == 0u   ? rect.y
                    : row == 1u ? rect.y + rect.height * 0.5f
                                : rect.y + rect.height;
    return {x, y};
}

} // namespace Render
} // namespace Shape
} // namespace Quor
