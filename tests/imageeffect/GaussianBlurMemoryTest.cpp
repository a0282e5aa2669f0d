// The blur when its work buffers cannot be allocated: the failing pass writes nothing and returns
// -1, and the dispatcher returns -1 at once, leaving in dst what the row pass produced.
//
// The executable links the replaced heap, whose hooks below make every request of at least
// s_FailFrom bytes fail while armed. Images 16 pixels wide and 40000 tall make the column pass's
// buffers megabytes and the row pass's a few kilobytes. The blur takes its buffers from malloc,
// which the sanitizer runtime owns itself, so these tests are skipped there.

#include "allocfail/ReplacedHeap.h"
#include "imageeffect/Effector.h"
#include "imageeffect/GaussianBlur.h"
#include "support/ImageWords.h"
#include "support/PixelAssert.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
bool g_failLarge = false;
constexpr std::size_t s_FailFrom = 1 << 20;
} // namespace

bool QuorHeap::OnAllocate(std::size_t size, unsigned char&) {
    return !(g_failLarge && size >= s_FailFrom);
}

void QuorHeap::OnRelease(std::size_t, unsigned char) {}

using Quor::ImageEffect::Effector;
using Quor::ImageEffect::GaussianBlur;
using QuorTest::Bytes;

namespace {

using Image = std::vector<uint32_t>;

constexpr int s_Width = 16, s_Height = 40000;

Image TallImage() {
    return QuorTest::RandomImage(s_Width, s_Height, 99);
}

struct FailLarge {
    FailLarge() { g_failLarge = true; }
    ~FailLarge() { g_failLarge = false; }
};

TEST(GaussianBlurMemoryTest, ColumnPassFailureLeavesTheRowResult) {
    if (!QuorHeap::MallocIsReplaced())
        GTEST_SKIP() << "malloc belongs to the sanitizer runtime";
    struct Row {
        const char* name;
        float radius;
        bool alpha;
    };
    for (const Row& row :
         {Row{"recursive", 12.0f, false}, Row{"convolution", 2.0f, false},
          Row{"recursive alpha", 12.0f, true}, Row{"convolution alpha", 2.0f, true}}) {
        const Image src = TallImage();
        const double sigma = row.radius * 4.0 / 7.519884823893001;
        // What the row pass alone gives.
        Image rowsOnly(src.size(), 0x11223344u), in = src;
        std::vector<double> t(8 * 256);
        double* p = t.data();
        if (row.alpha)
            row.radius > 5 ? GaussianBlur::BlurXAlpha(Bytes(rowsOnly), Bytes(in), s_Height, s_Width,
                                                      sigma, p, p + 256, p + 512, p + 768, p + 1024,
                                                      p + 1280, p + 1536, p + 1792)
                           : GaussianBlur::BlurXAlphaConv(Bytes(rowsOnly), Bytes(in), s_Height,
                                                          s_Width, sigma);
        else
            row.radius > 5
                ? GaussianBlur::BlurX(Bytes(rowsOnly), Bytes(in), s_Height, s_Width, sigma)
                : GaussianBlur::BlurXConv(Bytes(rowsOnly), Bytes(in), s_Height, s_Width, sigma);

        Image dst(src.size(), 0x11223344u);
        int result;
        {
            FailLarge failing;
            result = row.alpha ? Effector::BlurAlpha(dst.data(), in.data(), s_Width, s_Height,
                                                     row.radius, row.radius)
                               : Effector::Blur(dst.data(), in.data(), s_Width, s_Height,
                                                row.radius, row.radius);
        }
        EXPECT_EQ(-1, result) << row.name;
        EXPECT_TRUE(QuorTest::SamePixels(rowsOnly, dst, s_Width, row.name));

        // In place, as the shape effects call it.
        Image same = src;
        {
            FailLarge failing;
            result = row.alpha ? Effector::BlurAlpha(same.data(), same.data(), s_Width, s_Height,
                                                     row.radius, row.radius)
                               : Effector::Blur(same.data(), same.data(), s_Width, s_Height,
                                                row.radius, row.radius);
        }
        EXPECT_EQ(-1, result) << row.name;
        Image expectedInPlace = src;
        for (size_t i = 0; i < src.size(); ++i)
            expectedInPlace[i] =
                row.alpha ? (rowsOnly[i] & 0xFF000000u) | (src[i] & 0xFFFFFFu) : rowsOnly[i];
        EXPECT_TRUE(QuorTest::SamePixels(expectedInPlace, same, s_Width,
                                         std::string(row.name) + " in place"));
    }
}

TEST(GaussianBlurMemoryTest, FailingPassWritesNothing) {
    if (!QuorHeap::MallocIsReplaced())
        GTEST_SKIP() << "malloc belongs to the sanitizer runtime";
    Image src = TallImage(), dst(src.size(), 0x55AA55AAu);
    const Image untouched = dst;
    std::vector<double> t(8 * 256, -1.0);
    double* p = t.data();
    FailLarge failing;
    EXPECT_EQ(-1, GaussianBlur::BlurY(Bytes(dst), Bytes(src), s_Height, s_Width, 6.0));
    EXPECT_EQ(-1, GaussianBlur::BlurYConv(Bytes(dst), Bytes(src), s_Height, s_Width, 1.0));
    EXPECT_EQ(-1, GaussianBlur::BlurYAlphaConv(Bytes(dst), Bytes(src), s_Height, s_Width, 1.0));
    EXPECT_EQ(-1,
              GaussianBlur::BlurYAlpha(Bytes(dst), Bytes(src), s_Height, s_Width, 6.0, p, p + 256,
                                       p + 512, p + 768, p + 1024, p + 1280, p + 1536, p + 1792));
    EXPECT_TRUE(QuorTest::SamePixels(untouched, dst, s_Width, "failed passes"));
    EXPECT_EQ(-1.0, t[300]) << "tables are filled only by a pass that runs";
}

} // namespace
