#pragma once

// The luma of a pixel word through the shared luma table: one definition for every kernel that
// works on a pixel's brightness (thresholds, ramps, the median's order, the luma histogram).

#include "color/GrayscaleTable.h"
#include "color/PixelWord.h"

namespace Quor {
namespace ImageEffect {

// 0-255; alpha plays no part.
inline unsigned int LumaOf(const GrayscaleTable& table, unsigned int word) {
    return (table[GrayscaleTable::s_RedRow + PixelWord::RedOf(word)] +
            table[GrayscaleTable::s_GreenRow + PixelWord::GreenOf(word)] +
            table[GrayscaleTable::s_BlueRow + PixelWord::BlueOf(word)]) >>
           10;
}

} // namespace ImageEffect
} // namespace Quor
