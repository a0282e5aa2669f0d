#pragma once

// The resampler's referee, as plainly as possible: every column gathered on its own and resized to
// the new height, then every row to the new width, one pixel of four bytes at a time through full
// temporaries. A line shrinks by the truncated mean of the source pixels each output box touches
// and grows by linear interpolation between the two nearest source pixels, the last one repeated.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QuorTest {

using RefereePixel = std::vector<uint8_t>; // four bytes: blue, green, red, alpha
using RefereeLine = std::vector<RefereePixel>;

inline RefereeLine BoxShrinkLine(const RefereeLine& in, int dstLength) {
    const int s = static_cast<int>(in.size());
    const float r = static_cast<float>(s) / static_cast<float>(dstLength);
    RefereeLine out(dstLength, RefereePixel(4, 0));
    for (int i = 0; i < dstLength; ++i) {
        const int start = std::min(static_cast<int>(r * static_cast<float>(i)), s);
        const int end = std::min(
            static_cast<int>(std::ceil(static_cast<double>(r * static_cast<float>(i + 1)))), s);
        const int n = end - start;
        for (int c = 0; c < 4; ++c) {
            uint64_t sum = 0;
            for (int k = start; k < end; ++k)
                sum += in[k][c];
            out[i][c] = n <= 0 ? 0 : static_cast<uint8_t>(sum / n);
        }
    }
    return out;
}

inline RefereeLine LinearLine(const RefereeLine& in, int dstLength) {
    const int s = static_cast<int>(in.size());
    const float r = static_cast<float>(s) / static_cast<float>(dstLength);
    RefereeLine out(dstLength, RefereePixel(4, 0));
    for (int i = 0; i < dstLength; ++i) {
        const float pos = static_cast<float>(i) * r;
        const int i0 = static_cast<int>(pos);
        int a = s - 1, b = s - 1;
        if (i0 < s) {
            a = i0;
            b = i0 + 1 >= s ? s - 1 : i0 + 1;
        }
        const float f = pos - static_cast<float>(a);
        for (int c = 0; c < 4; ++c) {
            if (a == b) {
                out[i][c] = in[a][c];
                continue;
            }
            const float v =
                static_cast<float>(in[a][c]) * (1.0f - f) + static_cast<float>(in[b][c]) * f;
            out[i][c] = static_cast<uint8_t>(static_cast<int>(static_cast<double>(v) + 0.5));
        }
    }
    return out;
}

struct Picture {
    int width, height;
    std::vector<RefereeLine> rows; // rows[y][x]
};

inline Picture ToPicture(const std::vector<uint32_t>& image, int width, int height) {
    Picture p{width, height, std::vector<RefereeLine>(height, RefereeLine(width, RefereePixel(4)))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t word = image[static_cast<std::size_t>(y) * width + x];
            for (int c = 0; c < 4; ++c)
                p.rows[y][x][c] = static_cast<uint8_t>(word >> (8 * c));
        }
    return p;
}

inline std::vector<uint32_t> ToImage(const Picture& p) {
    std::vector<uint32_t> image(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint32_t word = 0;
            for (int c = 0; c < 4; ++c)
                word |= static_cast<uint32_t>(p.rows[y][x][c]) << (8 * c);
            image[static_cast<std::size_t>(y) * p.width + x] = word;
        }
    return image;
}

// Resizes every column (gathered one at a time) to `height`: linear when it grows.
inline Picture HeightPass(const Picture& in, int height, bool linear) {
    Picture out{in.width, height,
                std::vector<RefereeLine>(height, RefereeLine(in.width, RefereePixel(4)))};
    for (int x = 0; x < in.width; ++x) {
        RefereeLine column;
        for (int y = 0; y < in.height; ++y)
            column.push_back(in.rows[y][x]);
        const RefereeLine result =
            linear ? LinearLine(column, height) : BoxShrinkLine(column, height);
        for (int y = 0; y < height; ++y)
            out.rows[y][x] = result[y];
    }
    return out;
}

inline Picture WidthPass(const Picture& in, int width, bool linear) {
    Picture out{width, in.height, {}};
    for (const RefereeLine& row : in.rows)
        out.rows.push_back(linear ? LinearLine(row, width) : BoxShrinkLine(row, width));
    return out;
}

// The height first, then the width; an axis whose length stays is copied.
inline std::vector<uint32_t> ReferenceResample(const std::vector<uint32_t>& src, int srcWidth,
                                               int srcHeight, int dstWidth, int dstHeight) {
    Picture t = ToPicture(src, srcWidth, srcHeight);
    if (dstHeight != srcHeight)
        t = HeightPass(t, dstHeight, dstHeight > srcHeight);
    if (dstWidth != srcWidth)
        t = WidthPass(t, dstWidth, dstWidth > srcWidth);
    return ToImage(t);
}

} // namespace QuorTest
