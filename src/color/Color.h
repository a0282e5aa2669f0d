#pragma once

#include "color/Cmyk.h"
#include "color/Rgb.h"

namespace Quor {
namespace Shape {
namespace Render {

// A colour with alpha (255 opaque) held either as RGB or as CMYK. The getters of the other model
// convert through ColorUtil; equality and order never convert. Constructors take alpha first;
// those without alpha make the colour opaque.
class Color {
public:
    Color(unsigned char alpha, unsigned char r, unsigned char g, unsigned char b);
    Color(unsigned char r, unsigned char g, unsigned char b);
    Color(unsigned char alpha, unsigned char c, unsigned char m, unsigned char y, unsigned char k);
    Color(unsigned char alpha, const Rgb& rgb);
    Color(const Rgb& rgb);
    Color(unsigned char alpha, const Cmyk& cmyk);
    Color(const Cmyk& cmyk);
    Color(const Color& other) = default;
    Color& operator=(const Color& other) = default;
    ~Color();

    bool IsRgb() const;
    unsigned char GetA() const;

    // The stored RGB, or the RGB conversion of the stored CMYK.
    Rgb GetRgb() const;
    unsigned char GetR() const;
    unsigned char GetG() const;
    unsigned char GetB() const;

    // The stored CMYK, or the CMYK conversion of the stored RGB.
    Cmyk GetCmyk() const;
    unsigned char GetC() const;
    unsigned char GetM() const;
    unsigned char GetY() const;
    unsigned char GetK() const;

    void SetAlpha(unsigned char alpha);
    // Makes the colour RGB with these components; alpha is kept.
    void SetRgb(const Rgb& rgb);

    // Equal when the model, alpha and the components of that model are equal.
    bool operator==(const Color& other) const;
    bool operator!=(const Color& other) const;
    // A CMYK colour orders before every RGB colour; then alpha; then the components.
    bool operator<(const Color& other) const;

private:
    bool isRgb;
    unsigned char alpha;
    // Only the member that isRgb names is ever read; the fourth byte is no part of an RGB value.
    union {
        Rgb rgb;
        Cmyk cmyk;
    };
};

} // namespace Render
} // namespace Shape
} // namespace Quor
