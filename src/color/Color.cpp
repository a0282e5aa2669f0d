// A colour that holds either RGB or CMYK components with an alpha.
//
// Plan: the value keeps the model it was built in (`isRgb`) and its own components, unconverted;
// a getter for the other model converts on the fly through ColorUtil (CMYK to RGB clamps at 0,
// RGB to CMYK takes K from the brightest channel), so reading never changes the value. Equality and
// order compare the model first (CMYK before RGB), then alpha, then the components of that model
// only: the spare fourth byte of the shared storage of an RGB colour is never read, compared or
// written.

#include "color/Color.h"

#include "color/ColorUtil.h"

namespace Quor {
namespace Shape {
namespace Render {

namespace {

Rgb MakeRgb(unsigned char r, unsigned char g, unsigned char b) {
    return Rgb{r, g, b};
}

Cmyk MakeCmyk(unsigned char c, unsigned char m, unsigned char y, unsigned char k) {
    return Cmyk{c, m, y, k};
}

} // namespace

Color::Color(unsigned char alpha, unsigned char r, unsigned char g, unsigned char b)
    : isRgb(true), alpha(alpha), rgb(MakeRgb(r, g, b)) {}

Color::Color(unsigned char r, unsigned char g, unsigned char b)
    : isRgb(true), alpha(255), rgb(MakeRgb(r, g, b)) {}

Color::Color(unsigned char alpha, unsigned char c, unsigned char m, unsigned char y,
             unsigned char k)
    : isRgb(false), alpha(alpha), cmyk(MakeCmyk(c, m, y, k)) {}

Color::Color(unsigned char alpha, const Rgb& rgb) : isRgb(true), alpha(alpha), rgb(rgb) {}

Color::Color(const Rgb& rgb) : isRgb(true), alpha(255), rgb(rgb) {}

Color::Color(unsigned char alpha, const Cmyk& cmyk) : isRgb(false), alpha(alpha), cmyk(cmyk) {}

Color::Color(const Cmyk& cmyk) : isRgb(false), alpha(255), cmyk(cmyk) {}

Color::~Color() {}

Rgb Color::GetRgb() const {
    return isRgb ? rgb : ColorUtil::ToRgb(cmyk);
}

unsigned char Color::GetR() const {
    return GetRgb().r;
}

unsigned char Color::GetG() const {
    return GetRgb().g;
}

unsigned char Color::GetB() const {
    return GetRgb().b;
}

Cmyk Color::GetCmyk() const {
    return isRgb ? ColorUtil::ToCmyk(rgb) : cmyk;
}

unsigned char Color::GetC() const {
    return GetCmyk().c;
}

unsigned char Color::GetM() const {
    return GetCmyk().m;
}

unsigned char Color::GetY() const {
    return GetCmyk().y;
}

unsigned char Color::GetK() const {
    return GetCmyk().k;
}

void Color::SetAlpha(unsigned char alpha) {
    this->alpha = alpha;
}

void Color::SetRgb(const Rgb& rgb) {
    // Writes only the three RGB bytes: the fourth byte of the storage is left as it was.
    isRgb = true;
    this->rgb = rgb;
}

bool Color::operator==(const Color& other) const {
    if (isRgb != other.isRgb || alpha != other.alpha)
        return false;
    return isRgb ? rgb == other.rgb : cmyk == other.cmyk;
}

bool Color::operator!=(const Color& other) const {
    return !(*this == other);
}

bool Color::operator<(const Color& other) const {
    if (isRgb != other.isRgb)
        return !isRgb;
    if (alpha != other.alpha)
        return alpha < other.alpha;
    return isRgb ? rgb < other.rgb : cmyk < other.cmyk;
}

bool Color::IsRgb() const {
    return isRgb;
}
unsigned char Color::GetA() const {
    return alpha;
}

} // namespace Render
} // namespace Shape
} // namespace Quor
