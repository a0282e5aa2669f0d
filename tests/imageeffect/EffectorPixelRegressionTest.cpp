// Inputs found by fuzzing the per-pixel kernels.
#include "imageeffect/Effector.h"

#include <gtest/gtest.h>

#include <vector>

using Quor::ImageEffect::Effector;

// The unsigned form of Invert multiplied two sizes near 2^32 in signed 64 bits: the product
// overflowed (undefined), wrapped negative and became a huge word count that was written.
// Either side above INT32_MAX is now refused before the product.
TEST(EffectorPixelRegressionTest, InvertRefusesSizesNearTheUnsignedLimit) {
    struct Sizes {
        unsigned int width, height;
    };
    const Sizes cases[] = {
        {4294967295u, 4294967280u}, // the fuzz input: -1 and -16 handed in as unsigned
        {4294967295u, 4294967295u},
        {2147483648u, 1u},
        {1u, 2147483648u},
    };
    for (const Sizes& s : cases) {
        std::vector<unsigned int> pixels(4, 0x80123456u);
        EXPECT_FALSE(Effector::Invert(pixels.data(), s.width, s.height, true))
            << s.width << " x " << s.height;
        EXPECT_EQ(pixels, std::vector<unsigned int>(4, 0x80123456u));
    }
}
