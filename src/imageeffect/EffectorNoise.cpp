// Noise, dots, levels and tint filters.
//
// Plan: per-pixel filters in memory order over the caller's buffer.
//  - Noise, PutDot and RandomDot draw from rand() in a fixed count and order (three draws per
//    noisy pixel; one per pixel to pick dots, then one or two per dot), so a caller that seeds the
//    generator gets the same image again.
//  - EmbossGrid classifies columns once per call and rows once per row; the rules follow 32-bit
//    unsigned remainders, so row and column 0 take the top and left rules when the cell size
//    divides 2^32 - 1.
//  - Posterize maps channels through CreateLevels tables, one shared table when the counts agree.
//  - Recolor adds a per-channel difference inside a rectangle clipped to the image.
//  - Portrait and TestPortrait grey the image, tint it and lay an overlay of the source (or an
//    unchanged copy) over it.
// Every table and copy is allocated before the first pixel is written; the filters that allocate
// one sized by the image refuse images above the work ceiling.

#include "imageeffect/Effector.h"

#include "color/PixelWord.h"
#include "util/SaturatingCast.h"
#include "util/WorkCeiling.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Quor {
namespace ImageEffect {

namespace {

inline std::size_t PixelCount(unsigned int width, unsigned int height) {
    return static_cast<std::size_t>(width) * height;
}

inline unsigned int ClampByte(std::int64_t value) {
    return static_cast<unsigned int>(std::min<std::int64_t>(std::max<std::int64_t>(value, 0), 255));
}

// Straight-alpha source-over of colour `top` (alpha topAlpha) onto a pixel with colour `bottom`
// and alpha bottomAlpha: v = 65025 - (255 - Ab)(255 - At), channels weighted by At x 255 and by
// Ab x (255 - At), divided by v, alpha v / 255. Returns false when v is 0 (both transparent).
// Every term stays below 2^25, so 32-bit unsigned arithmetic is exact.
struct Over {
    unsigned int topWeight, bottomWeight, v;

    Over(unsigned int topAlpha, unsigned int bottomAlpha)
        : topWeight(topAlpha * 255), bottomWeight(bottomAlpha * (255 - topAlpha)),
          v(65025 - (255 - bottomAlpha) * (255 - topAlpha)) {}

    unsigned int Mix(unsigned int top, unsigned int bottom) const {
        return (top * topWeight + bottom * bottomWeight) / v;
    }
    unsigned int Alpha() const { return v / 255; }
};

// rand() / RAND_MAX in single precision, a fraction 0-1.
inline float DrawFraction() {
    return static_cast<float>(rand()) / static_cast<float>(RAND_MAX);
}

// Truncates a channel product toward zero into 0-255 (NaN and negatives give 0).
inline unsigned int TintByte(float product) {
    return std::min(Util::SaturatingCast<unsigned int>(product), 255u);
}

// Overlay of q onto p: screen-like above the middle, multiply-like below.
inline unsigned int Overlay(unsigned int p, unsigned int q) {
    return p >= 128 ? 255 - (((255 - p) * (255 - q)) >> 7) : (p * q) >> 7;
}

// Calls the grey kernel, whose int sizes hold at most INT_MAX pixels, over the buffer in
// runs of at most that many pixels; the kernel works on each pixel alone.
void GrayInRuns(unsigned int* pixels, std::size_t count) {
    while (count > 0) {
        const std::size_t run = std::min<std::size_t>(count, INT_MAX);
        Effector::Grayscale(pixels, static_cast<int>(run), 1, false);
        pixels += run;
        count -= run;
    }
}

// The portrait filters: factors for red, green and blue; tintGreen false keeps green as it is.
bool TintedPortrait(unsigned int* pixels, const unsigned int* src, unsigned int width,
                    unsigned int height, float redFactor, float greenFactor, float blueFactor,
                    bool tintGreen) {
    if (pixels == nullptr || width == 0 || height == 0 || !Util::FitsWorkCeiling(width, height))
        return false;
    const std::size_t count = PixelCount(width, height);
    std::vector<unsigned int> copy;
    if (src == nullptr) {
        copy.assign(pixels, pixels + count);
        src = copy.data();
    }
    GrayInRuns(pixels, count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned int grey = pixels[i];
        const unsigned int pr = TintByte(static_cast<float>(PixelWord::RedOf(grey)) * redFactor);
        const unsigned int pg =
            tintGreen ? TintByte(static_cast<float>(PixelWord::GreenOf(grey)) * greenFactor)
                      : PixelWord::GreenOf(grey);
        const unsigned int pb = TintByte(static_cast<float>(PixelWord::BlueOf(grey)) * blueFactor);
        const unsigned int tinted = PixelWord::Pack(PixelWord::AlphaOf(grey), pr, pg, pb);

        const unsigned int s = src[i];
        const Over over(PixelWord::AlphaOf(s), PixelWord::AlphaOf(tinted));
        if (over.v == 0) {
            pixels[i] = tinted;
            continue;
        }
        const unsigned int r = over.Mix(Overlay(pr, PixelWord::RedOf(s)), pr);
        const unsigned int g = over.Mix(Overlay(pg, PixelWord::GreenOf(s)), pg);
        const unsigned int b = over.Mix(Overlay(pb, PixelWord::BlueOf(s)), pb);
        pixels[i] = PixelWord::Pack(over.Alpha(), r, g, b);
    }
    return true;
}

std::unique_ptr<unsigned char[]> LevelTable(unsigned int levelCount) {
    return std::unique_ptr<unsigned char[]>(Effector::CreateLevels(levelCount));
}

} // namespace

unsigned int Effector::Noise(unsigned int pixel, unsigned int noiseRange) {
    const float range = static_cast<float>(noiseRange);
    unsigned int result = pixel & PixelWord::s_AlphaMask;
    for (unsigned shift : s_ColourShifts) { // red, green, blue: one draw each
        // (r - 0.5) x range may reach +-2^31 for the largest ranges: saturated, not wrapped.
        const int n = Util::SaturatingCast<int>((DrawFraction() - 0.5f) * range);
        result |= ClampByte(static_cast<std::int64_t>(PixelWord::ChannelAt(pixel, shift)) + n)
                  << shift;
    }
    return result;
}

bool Effector::Noise(unsigned int* pixels, unsigned int width, unsigned int height,
                     unsigned int noiseRange) {
    if (pixels == nullptr || width == 0 || height == 0)
        return false;
    const std::size_t count = PixelCount(width, height);
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] = Noise(pixels[i], noiseRange);
    return true;
}

unsigned int Effector::PutDot(unsigned int pixel, unsigned int lowGrey, unsigned int highGrey,
                              bool blend) {
    // highGrey itself is never drawn; only the low byte of the grey counts.
    const unsigned int grey =
        (highGrey != lowGrey ? lowGrey + static_cast<unsigned int>(rand()) % (highGrey - lowGrey)
                             : highGrey) &
        0xFF;
    if (!blend)
        return PixelWord::Pack(255, grey, grey, grey);
    const unsigned int dotAlpha = static_cast<unsigned int>(rand()) & 0xFF;
    const Over over(dotAlpha, PixelWord::AlphaOf(pixel));
    if (over.v == 0)
        return pixel;
    return PixelWord::Pack(over.Alpha(), over.Mix(grey, PixelWord::RedOf(pixel)),
                           over.Mix(grey, PixelWord::GreenOf(pixel)),
                           over.Mix(grey, PixelWord::BlueOf(pixel)));
}

bool Effector::RandomDot(unsigned int* pixels, unsigned int width, unsigned int height,
                         unsigned int percent, unsigned int grey1, unsigned int grey2, bool blend) {
    if (pixels == nullptr || width == 0 || height == 0)
        return false;
    const unsigned int p = std::min(percent, 100u);
    // 256 is kept: as the exclusive upper limit it lets 255 be drawn.
    const unsigned int a = grey1 > 256 ? 255 : grey1;
    const unsigned int b = grey2 > 256 ? 255 : grey2;
    const unsigned int lowGrey = std::min(a, b), highGrey = std::max(a, b);
    const std::size_t count = PixelCount(width, height);
    for (std::size_t i = 0; i < count; ++i)
        if (static_cast<unsigned int>(rand()) % 100 < p)
            pixels[i] = PutDot(pixels[i], lowGrey, highGrey, blend);
    return true;
}

bool Effector::EmbossGrid(unsigned int* pixels, unsigned int width, unsigned int height,
                          unsigned int cellSize, unsigned int strength, bool raised) {
    // The image within the work ceiling bounds the column table (a byte a column) with it.
    if (pixels == nullptr || width == 0 || height == 0 || !Util::FitsWorkCeiling(width, height))
        return false;
    if (cellSize == 0 || cellSize > std::max(width, height))
        return true;
    const int s = static_cast<int>(std::min(strength, 255u));
    const int lighter = raised ? s : -s; // top and right sides
    const int darker = -lighter;         // bottom and left sides
    // "v ≡" of the rules: the unsigned 32-bit v leaves no remainder on division by cellSize.
    auto onGrid = [cellSize](unsigned int v) { return v % cellSize == 0; };

    enum : unsigned char { s_Edge = 1, s_Before = 2, s_After = 4 };
    // Per column: on a cell edge (x or x + 1 on the grid), left side (x - 1), right side (x + 2).
    std::vector<unsigned char> columns(width);
    for (unsigned int x = 0; x < width; ++x)
        columns[x] = static_cast<unsigned char>((onGrid(x) || onGrid(x + 1) ? s_Edge : 0) |
                                                (onGrid(x - 1) ? s_Before : 0) |
                                                (onGrid(x + 2) ? s_After : 0));
    unsigned int* out = pixels;
    for (unsigned int y = 0; y < height; ++y) {
        const bool rowEdge = onGrid(y) || onGrid(y + 1);
        const bool top = onGrid(y - 1), bottom = onGrid(y + 2);
        for (unsigned int x = 0; x < width; ++x, ++out) {
            const unsigned char column = columns[x];
            int d = 0;
            if (top && !(column & s_Edge))
                d = lighter;
            else if (bottom && !(column & s_Edge))
                d = darker;
            else if (column & s_Before)
                d = rowEdge ? 0 : darker;
            else if ((column & s_After) && !rowEdge)
                d = lighter;
            if (d == 0)
                continue;
            const unsigned int pixel = *out;
            *out = PixelWord::Pack(PixelWord::AlphaOf(pixel),
                                   ClampByte(int(PixelWord::RedOf(pixel)) + d),
                                   ClampByte(int(PixelWord::GreenOf(pixel)) + d),
                                   ClampByte(int(PixelWord::BlueOf(pixel)) + d));
        }
    }
    return true;
}

unsigned char* Effector::CreateLevels(unsigned int levelCount) {
    const unsigned int n = levelCount < 2 ? 2 : std::min(levelCount, 255u);
    unsigned char* table = new unsigned char[256];
    // Each level covers a run of about 256 / n inputs: acc counts n per input and every time it
    // passes 255 the next level starts.
    unsigned int acc = 0, k = 0;
    for (unsigned int j = 0; j < 256; ++j) {
        acc += n;
        table[j] = static_cast<unsigned char>(k * 255 / (n - 1));
        if (acc > 255) {
            ++k;
            acc -= 255;
        }
    }
    return table;
}

bool Effector::Posterize(unsigned int* pixels, unsigned int width, unsigned int height,
                         unsigned int redLevels, unsigned int greenLevels,
                         unsigned int blueLevels) {
    if (pixels == nullptr || width == 0 || height == 0)
        return false;
    auto limit = [](unsigned int levels) { return std::min(std::max(levels, 2u), 255u); };
    const std::unique_ptr<unsigned char[]> red = LevelTable(redLevels);
    std::unique_ptr<unsigned char[]> green, blue;
    const bool shared =
        limit(redLevels) == limit(greenLevels) && limit(redLevels) == limit(blueLevels);
    if (!shared) {
        green = LevelTable(greenLevels);
        blue = LevelTable(blueLevels);
    }
    const unsigned char* g = shared ? red.get() : green.get();
    const unsigned char* b = shared ? red.get() : blue.get();
    const unsigned char* r = red.get();
    const std::size_t count = PixelCount(width, height);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned int pixel = pixels[i];
        pixels[i] = PixelWord::Pack(PixelWord::AlphaOf(pixel), r[PixelWord::RedOf(pixel)],
                                    g[PixelWord::GreenOf(pixel)], b[PixelWord::BlueOf(pixel)]);
    }
    return true;
}

bool Effector::Recolor(unsigned int* pixels, unsigned int width, unsigned int height,
                       Quor::Type::RectImpl<int>& region, unsigned int sourceColor,
                       unsigned int targetColor) {
    if (pixels == nullptr || width == 0 || height == 0)
        return false;
    if (region.width <= 0 || region.height <= 0)
        return true;
    // The rectangle clipped to the image on every side, in 64 bits so that no corner plus extent
    // wraps.
    const std::int64_t x0 = std::max<std::int64_t>(region.x, 0);
    const std::int64_t y0 = std::max<std::int64_t>(region.y, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(region.x) + region.width, width);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(region.y) + region.height, height);
    if (x0 >= x1 || y0 >= y1)
        return true;
    // One shifted-channel table per channel: 256 entries each, in automatic storage.
    unsigned int shifted[3][256];
    for (int c = 0; c < 3; ++c) {
        const unsigned shift = s_ColourShifts[c];
        const int delta = int(PixelWord::ChannelAt(targetColor, shift)) -
                          int(PixelWord::ChannelAt(sourceColor, shift));
        for (int v = 0; v < 256; ++v)
            shifted[c][v] = ClampByte(v + delta) << shift;
    }
    for (std::int64_t y = y0; y < y1; ++y) {
        unsigned int* line = pixels + static_cast<std::size_t>(y) * width;
        for (std::int64_t x = x0; x < x1; ++x) {
            const unsigned int pixel = line[x];
            line[x] = (pixel & PixelWord::s_AlphaMask) | shifted[0][PixelWord::RedOf(pixel)] |
                      shifted[1][PixelWord::GreenOf(pixel)] | shifted[2][PixelWord::BlueOf(pixel)];
        }
    }
    return true;
}

bool Effector::Portrait(unsigned int* pixels, const unsigned int* src, unsigned int width,
                        unsigned int height, float redFactor, float blueFactor) {
    return TintedPortrait(pixels, src, width, height, redFactor, 1.0f, blueFactor, false);
}

bool Effector::TestPortrait(unsigned int* pixels, const unsigned int* src, unsigned int width,
                            unsigned int height, float redFactor, float greenFactor,
                            float blueFactor) {
    return TintedPortrait(pixels, src, width, height, redFactor, greenFactor, blueFactor, true);
}

} // namespace ImageEffect
} // namespace Quor
