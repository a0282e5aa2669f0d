#pragma once

namespace Quor {
namespace Shape {
namespace Render {

// Cyan, magenta, yellow and black ink, 0 (none) to 255 (full). An aggregate, so that Color can
// share its storage with Rgb.
struct Cmyk {
    unsigned char c;
    unsigned char m;
    unsigned char y;
    unsigned char k;

    void Init(unsigned char c, unsigned char m, unsigned char y, unsigned char k);

    bool operator==(const Cmyk& other) const;
    bool operator!=(const Cmyk& other) const;
    // Lexicographic on c, m, y, k, ascending.
    bool operator<(const Cmyk& other) const;
};

} // namespace Render
} // namespace Shape
} // namespace Quor
