#include "type/RectImpl.h"
#include "type/PointImpl.h"
#include "type/SizeImpl.h"

#include <gtest/gtest.h>

using Quor::Type::RectImpl;

namespace {

TEST(RectImplTest, FieldsAreInDeclaredOrder) {
    RectImpl<int> r{true, 1, 2, 3, 4};
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.y, 2);
    EXPECT_EQ(r.width, 3);
    EXPECT_EQ(r.height, 4);
    Quor::Type::PointImpl<float> p{1.5f, 2.5f};
    Quor::Type::SizeImpl<float> s{3.0f, 4.0f};
    EXPECT_EQ(p.y, 2.5f);
    EXPECT_EQ(s.height, 4.0f);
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
