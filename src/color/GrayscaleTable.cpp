#include "color/GrayscaleTable.h"

namespace Quor {
namespace ImageEffect {

namespace {

// BT.709 luma weights 0.2126, 0.7152, 0.0722 times 1024 (217.7, 732.4, 73.9), each rounded to
// nearest. They sum to 1024, so white (255 in every channel) gives exactly 255 << 10.
constexpr unsigned int s_RedWeight = 218;
constexpr unsigned int s_GreenWeight = 732;
constexpr unsigned int s_BlueWeight = 74;
static_assert(s_RedWeight + s_GreenWeight + s_BlueWeight == 1024, "weights are 10-bit fixed point");

} // namespace

GrayscaleTable::GrayscaleTable() {
    for (unsigned int i = 0; i < 256; ++i) {
        entries[s_RedRow + i] = s_RedWeight * i;
        entries[s_GreenRow + i] = s_GreenWeight * i;
        entries[s_BlueRow + i] = s_BlueWeight * i;
    }
}

GrayscaleTable::~GrayscaleTable() {}

const GrayscaleTable& GrayscaleTable::GetInstance() {
    // Built on first use; the guard of a function-local static makes concurrent first callers
    // wait until the table is complete.
    static const GrayscaleTable s_GrayscaleTable;
    return s_GrayscaleTable;
}

} // namespace ImageEffect
} // namespace Quor
