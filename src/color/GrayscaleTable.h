#pragma once

#include <cstddef>

namespace Quor {
namespace ImageEffect {

// The luma table: three rows of 256 products of a channel byte with the BT.709 luma weights in
// 10-bit fixed point (0.2126, 0.7152, 0.0722 -> 218, 732, 74, which sum to 1024). The luma of
// bytes R, G, B is
//     (table[s_RedRow + R] + table[s_GreenRow + G] + table[s_BlueRow + B]) >> 10,
// 0-255, white exactly 255. The one table is built on the first call of GetInstance (thread-safe)
// and only read afterwards.
class GrayscaleTable {
public:
    static constexpr std::size_t s_RedRow = 0;
    static constexpr std::size_t s_GreenRow = 256;
    static constexpr std::size_t s_BlueRow = 512;
    static constexpr std::size_t s_Size = 768;

    static const GrayscaleTable& GetInstance();

    ~GrayscaleTable();
    GrayscaleTable(const GrayscaleTable&) = delete;
    GrayscaleTable& operator=(const GrayscaleTable&) = delete;

    // index must be below s_Size; it is not checked (this sits in per-pixel loops).
    unsigned int operator[](std::size_t index) const { return entries[index]; }

private:
    GrayscaleTable();

    unsigned int entries[s_Size];
};

} // namespace ImageEffect
} // namespace Quor
