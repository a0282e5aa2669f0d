// Inputs found by fuzzing the affine resampler.
#include "imageeffect/Effector.h"
#include "util/Degree.h"

#include <gtest/gtest.h>

#include <vector>

using Quor::ImageEffect::Effector;
using Quor::Util::Degree;

// A source with no pixels (one extent 0, the other anything) has nothing for a point to fall on:
// the destination is all background. The row table used to be sized by the source height alone,
// so 0 x 2^32-1 asked for 32 GiB (the fuzz input had a height near 2^31).
TEST(EffectorTransformRegressionTest, EmptySourceGivesBackgroundWithoutARowTable) {
    struct Source {
        unsigned int width, height;
    };
    const Source cases[] = {{0u, 4294967295u}, {0u, 2147483648u}, {4294967295u, 0u}, {0u, 3u}};
    const unsigned int one = 0xFF00FF00u; // stands for the empty source's storage
    for (const Source& s : cases) {
        std::vector<unsigned int> dst(3 * 2, 0u);
        ASSERT_NO_THROW(Effector::Transform(dst.data(), 3, 2, &one, s.width, s.height, 1.0f, 1.0f,
                                            Degree(0.0f), Degree(0.0f), 0x11223344u, false))
            << s.width << " x " << s.height;
        EXPECT_EQ(dst, std::vector<unsigned int>(6, 0x11223344u)) << s.width << " x " << s.height;
    }
}
