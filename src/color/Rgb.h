#pragma once

namespace Quor {
namespace Shape {
namespace Render {

// Red, green and blue bytes, 0-255. An aggregate, so that Color can share its storage with Cmyk.
struct Rgb {
    unsigned char r;
    unsigned char g;
    unsigned char b;

    void Init(unsigned char r, unsigned char g, unsigned char b);

    bool operator==(const Rgb& other) const;
    bool operator!=(const Rgb& other) const;
    // Lexicographic on r, g, b, ascending.
    bool operator<(const Rgb& other) const;
};

} // namespace Render
} // namespace Shape
} // namespace Quor
