// The blur when its work buffers cannot be allocated: the failing pass writes nothing and returns
// -1, and the dispatcher returns -1 at once, leaving in dst what the row pass produced.
//
// malloc is replaced in this executable so that, while armed, every request of at least
// kFailFrom bytes fails. Images 16 pixels wide and 40000 tall make the column pass's buffers
// megabytes and the row pass's a few kilobytes. The sanitizer runtime owns malloc itself, so
// these tests are skipped there.

#include "imageeffect/Effector.h"
#include "imageeffect/GaussianBlur.h"
#include "support/PixelAssert.h"

#include <gtest/gtest.h>

#include "support/MallocOwner.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#define QUOR_TEST_OWN_MALLOC QUOR_TEST_CAN_REPLACE_MALLOC

namespace {
bool g_failLarge = false;
constexpr std::size_t kFailFrom = 1 << 20;
} // namespace

#if QUOR_TEST_OWN_MALLOC
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size) {
    if (g_failLarge && size >= kFailFrom)
        return nullptr;
    return __libc_malloc(size);
}
#endif

using Quor::ImageEffect::Effector;
using Quor::ImageEffect::GaussianBlur;

namespace {

using Image = std::vector<uint32_t>;

constexpr int kWidth = 16, kHeight = 40000;

Image RandomImage() {
    std::mt19937 rng(99);
    Image image(static_cast<size_t>(kWidth) * kHeight);
    for (uint32_t& px : image)
        px = rng();
    return image;
}

uint8_t* Bytes(Image& image) {
    return reinterpret_cast<uint8_t*>(image.data());
}

struct FailLarge {
    FailLarge() { g_failLarge = true; }
    ~FailLarge() { g_failLarge = false; }
};

TEST(GaussianBlurMemoryTest, ColumnPassFailureLeavesTheRowResult) {
    if (!QUOR_TEST_OWN_MALLOC)
        GTEST_SKIP() << "malloc belongs to the sanitizer runtime";
    struct Row {
        const char* name;
        float radius;
        bool alpha;
    };
    for (const Row& row :
         {Row{"recursive", 12.0f, false}, Row{"convolution", 2.0f, false},
          Row{"recursive alpha", 12.0f, true}, Row{"convolution alpha", 2.0f, true}}) {
        const Image src = RandomImage();
        const double sigma = row.radius * 4.0 / 7.519884823893001;
        // What the row pass alone gives.
        Image rowsOnly(src.size(), 0x11223344u), in = src;
        std::vector<double> t(8 * 256);
        double* p = t.data();
        if (row.alpha)
            row.radius > 5
                ? GaussianBlur::BlurXAlpha(Bytes(rowsOnly), Bytes(in), kHeight, kWidth, sigma, p,
                                           p + 256, p + 512, p + 768, p + 1024, p + 1280, p + 1536,
                                           p + 1792)
                : GaussianBlur::BlurXAlphaConv(Bytes(rowsOnly), Bytes(in), kHeight, kWidth, sigma);
        else
            row.radius > 5
                ? GaussianBlur::BlurX(Bytes(rowsOnly), Bytes(in), kHeight, kWidth, sigma)
                : GaussianBlur::BlurXConv(Bytes(rowsOnly), Bytes(in), kHeight, kWidth, sigma);

        Image dst(src.size(), 0x11223344u);
        int result;
        {
            FailLarge failing;
            result = row.alpha ? Effector::BlurAlpha(dst.data(), in.data(), kWidth, kHeight,
                                                     row.radius, row.radius)
                               : Effector::Blur(dst.data(), in.data(), kWidth, kHeight, row.radius,
                                                row.radius);
        }
        EXPECT_EQ(-1, result) << row.name;
        EXPECT_TRUE(QuorTest::SamePixels(rowsOnly, dst, kWidth, row.name));

        // In place, as the shape effects call it.
        Image same = src;
        {
            FailLarge failing;
            result = row.alpha ? Effector::BlurAlpha(same.data(), same.data(), kWidth, kHeight,
                                                     row.radius, row.radius)
                               : Effector::Blur(same.data(), same.data(), kWidth, kHeight,
                                                row.radius, row.radius);
        }
        EXPECT_EQ(-1, result) << row.name;
        Image expectedInPlace = src;
        for (size_t i = 0; i < src.size(); ++i)
            expectedInPlace[i] =
                row.alpha ? (rowsOnly[i] & 0xFF000000u) | (src[i] & 0xFFFFFFu) : rowsOnly[i];
        EXPECT_TRUE(QuorTest::SamePixels(expectedInPlace, same, kWidth,
                                         std::string(row.name) + " in place"));
    }
}

TEST(GaussianBlurMemoryTest, FailingPassWritesNothing) {
    if (!QUOR_TEST_OWN_MALLOC)
        GTEST_SKIP() << "malloc belongs to the sanitizer runtime";
    Image src = RandomImage(), dst(src.size(), 0x55AA55AAu);
    const Image untouched = dst;
    std::vector<double> t(8 * 256, -1.0);
    double* p = t.data();
    FailLarge failing;
    EXPECT_EQ(-1, GaussianBlur::BlurY(Bytes(dst), Bytes(src), kHeight, kWidth, 6.0));
    EXPECT_EQ(-1, GaussianBlur::BlurYConv(Bytes(dst), Bytes(src), kHeight, kWidth, 1.0));
    EXPECT_EQ(-1, GaussianBlur::BlurYAlphaConv(Bytes(dst), Bytes(src), kHeight, kWidth, 1.0));
    EXPECT_EQ(-1,
              GaussianBlur::BlurYAlpha(Bytes(dst), Bytes(src), kHeight, kWidth, 6.0, p, p + 256,
                                       p + 512, p + 768, p + 1024, p + 1280, p + 1536, p + 1792));
    EXPECT_TRUE(QuorTest::SamePixels(untouched, dst, kWidth, "failed passes"));
    EXPECT_EQ(-1.0, t[300]) << "tables are filled only by a pass that runs";
}

} // namespace
