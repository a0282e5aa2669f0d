#include "type/RectImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using Quor::Type::RectImpl;

namespace {

// A rectangle is a corner and two signed extents, built from numbers in the order valid, x, y,
// width, height: it spans x .. x + width and y .. y + height, a negative extent reaching left of or
// above the corner. Normalising makes both extents non-negative and keeps that span, for every
// pair of signs.
template <class T> void ExpectNormalizeKeepsTheSpan() {
    const T extents[] = {-5, 0, 7};
    for (T width : extents)
        for (T height : extents) {
            const T x = 10, y = -20;
            RectImpl<T> r{true, x, y, width, height};
            r.Normalize();
            const std::string label = std::to_string(width) + " x " + std::to_string(height);
            EXPECT_TRUE(r.valid) << label;
            EXPECT_EQ(r.x, std::min(x, x + width)) << label;
            EXPECT_EQ(r.x + r.width, std::max(x, x + width)) << label;
            EXPECT_EQ(r.y, std::min(y, y + height)) << label;
            EXPECT_EQ(r.y + r.height, std::max(y, y + height)) << label;
        }
}

TEST(RectImplTest, CornerAndSignedExtentsSpanTheSameAreaOnceNormalized) {
    ExpectNormalizeKeepsTheSpan<int>();
    ExpectNormalizeKeepsTheSpan<float>();
}

TEST(RectImplTest, GrowKeepsSignOfEachExtent) {
    RectImpl<float> r{true, 10, 20, 5, -6};
    r.Grow(2);
    EXPECT_EQ(r.x, 8);
    EXPECT_EQ(r.width, 9);
    EXPECT_EQ(r.y, 22);
    EXPECT_EQ(r.height, -10);
}

TEST(RectImplTest, NormalizeKeepsCoveredArea) {
    RectImpl<int> r{true, 10, 20, -5, -6};
    r.Normalize();
    EXPECT_EQ(r.x, 5);
    EXPECT_EQ(r.width, 5);
    EXPECT_EQ(r.y, 14);
    EXPECT_EQ(r.height, 6);
}

TEST(RectImplTest, InvalidRectanglePassesThroughUnchanged) {
    RectImpl<int> r{false, 10, 20, -5, -6};
    r.Normalize();
    r.Grow(3);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 20);
    EXPECT_EQ(r.width, -5);
    EXPECT_EQ(r.height, -6);
}

} // namespace
