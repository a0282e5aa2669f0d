// Every kernel that allocates, with each of its allocations failing in turn. A failed run must
// end as the kernel documents it (std::bad_alloc, -1, false, OutOfMemory, or, for the resampler,
// a quiet return with the destination unwritten), leave the caller's buffer exactly as it was and
// free everything; the run without a failure must give the image of an unarmed call.
#include "FailingAllocator.h"
#include "support/ImageWords.h"

#include "imageeffect/ConvolutionMatrix.h"
#include "imageeffect/Effector.h"
#include "imageeffect/ExtendedBinomialBlur.h"
#include "jni/PixelWords.h"
#include "shape/ImageEffectUtil.h"
#include "util/Degree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using Quor::ImageEffect::ConvolutionMatrix;
using Quor::ImageEffect::Effector;
using Quor::ImageEffect::ExtendedBinomialBlur;
using Quor::Shape::Render::ImageEffectUtil;
using Quor::Type::PointImpl;
using Quor::Type::RectImpl;
using Quor::Util::Degree;
using QuorTest::Bytes;
using QuorTest::FailingAllocator;
using QuorTest::ForEachFailingAllocation;

namespace {

using Words = std::vector<unsigned int>;

// What a call's result says about its run.
enum class Report {
    Success, // returned its success value
    Failure, // returned its documented failure value (-1, false, OutOfMemory)
    Silent,  // returns nothing that tells (void, or always 0)
};

constexpr unsigned int s_Width = 12, s_Height = 9;

// An opaque block with a half-transparent rim on transparency, colours varying by position.
Words Shape(unsigned int seed) {
    Words words(s_Width * s_Height);
    unsigned int state = seed * 2654435761u + 1u;
    for (unsigned int y = 0; y < s_Height; ++y)
        for (unsigned int x = 0; x < s_Width; ++x) {
            state = state * 1664525u + 1013904223u;
            const bool inside = x >= 2 && y >= 2 && x < s_Width - 2 && y < s_Height - 2;
            const bool rim = x >= 1 && y >= 1 && x < s_Width - 1 && y < s_Height - 1;
            const unsigned int alpha = inside ? 255u : rim ? 128u : 0u;
            words[y * s_Width + x] = (alpha << 24) | (state >> 8 & 0x00FFFFFFu);
        }
    return words;
}

const Words s_Source = Shape(1);
const Words s_Other = Shape(2);

// A kernel call on `buffer` (set up outside the counted call, refilled before each run).
struct Case {
    std::string name;
    Words input;
    std::function<Report(Words& buffer)> call;
    // Another image the kernel may leave after a failure, as it documents (empty: none).
    Words partial;
};

Report Bool(bool done) {
    return done ? Report::Success : Report::Failure;
}

Report Status(int status) {
    return status == 0 ? Report::Success : Report::Failure;
}

// Kernels that write width x height words of the buffer in place.
Case InPlace(const std::string& name, std::function<Report(unsigned int*)> call) {
    return {name, s_Source, [call](Words& b) { return call(b.data()); }, {}};
}

// Kernels that write a destination of dstWords from s_Source (the buffer is the destination).
Case IntoDestination(const std::string& name, size_t dstWords,
                     std::function<Report(unsigned int*)> call) {
    return {name, Words(dstWords, 0x5A5A5A5Au), [call](Words& b) { return call(b.data()); }, {}};
}

std::vector<Case> Cases() {
    const int w = s_Width, h = s_Height;
    std::vector<Case> cases;
    // The Gaussian blur, both its passes (sigma above 1.5) and its convolution passes.
    for (float radius : {2.0f, 7.0f}) {
        const std::string r = std::to_string(static_cast<int>(radius));
        Case blur = InPlace("Blur r" + r, [=](unsigned int* p) {
            return Status(Effector::Blur(p, p, w, h, radius, radius));
        });
        // A failed column pass leaves the row-blurred image, as documented (both forms).
        blur.partial = s_Source;
        Effector::Blur(blur.partial.data(), blur.partial.data(), w, h, radius, 0.0f);
        cases.push_back(blur);
        Case alpha = InPlace("BlurAlpha r" + r, [=](unsigned int* p) {
            return Status(Effector::BlurAlpha(p, p, w, h, radius, radius));
        });
        alpha.partial = s_Source;
        Effector::BlurAlpha(alpha.partial.data(), alpha.partial.data(), w, h, radius, 0.0f);
        cases.push_back(alpha);
    }
    cases.push_back(InPlace("TentBlur", [=](unsigned int* p) {
        ExtendedBinomialBlur::Blur(p, p, w, h, 3.0f, 2.0f);
        return Report::Silent;
    }));
    cases.push_back(InPlace("TentBlurAlpha", [=](unsigned int* p) {
        ExtendedBinomialBlur::BlurAlpha(p, p, w, h, 2.0f, 4.0f);
        return Report::Silent;
    }));
    cases.push_back(InPlace("TentBlurX", [=](unsigned int* p) {
        ExtendedBinomialBlur::BlurX(p, const_cast<unsigned int*>(s_Other.data()), w, h, 3);
        return Report::Silent;
    }));
    cases.push_back(InPlace("TentBlurXAlphaOnly", [=](unsigned int* p) {
        ExtendedBinomialBlur::BlurXAlphaOnly(p, const_cast<unsigned int*>(s_Other.data()), w, h, 4,
                                             0);
        return Report::Silent;
    }));
    // The resampler: shrinking and enlarging, whole and by one axis.
    const std::pair<int, int> sizes[] = {{5, 4}, {23, 17}, {7, 20}};
    for (const auto& size : sizes) {
        const std::string s = std::to_string(size.first) + "x" + std::to_string(size.second);
        const size_t words = static_cast<size_t>(size.first) * size.second;
        cases.push_back(IntoDestination("ResampleImage " + s, words, [=](unsigned int* d) {
            ImageEffectUtil::ResampleImage(reinterpret_cast<unsigned char*>(d), size.first,
                                           size.second, Bytes(s_Source), w, h);
            return Report::Silent;
        }));
        cases.push_back(IntoDestination("TryResampleImage " + s, words, [=](unsigned int* d) {
            const auto status =
                ImageEffectUtil::TryResampleImage(reinterpret_cast<unsigned char*>(d), size.first,
                                                  size.second, Bytes(s_Source), w, h);
            return status == ImageEffectUtil::ResampleStatus::Done ? Report::Success
                                                                   : Report::Failure;
        }));
    }
    cases.push_back(
        IntoDestination("EnlargeHeight", static_cast<size_t>(w) * 20, [=](unsigned int* d) {
            ImageEffectUtil::EnlargeHeight(reinterpret_cast<unsigned char*>(d), w, 20,
                                           Bytes(s_Source), w, h);
            return Report::Silent;
        }));
    cases.push_back(
        IntoDestination("EnlargeWidth", static_cast<size_t>(30) * h, [=](unsigned int* d) {
            ImageEffectUtil::EnlargeWidth(reinterpret_cast<unsigned char*>(d), 30, h,
                                          Bytes(s_Source), w, h);
            return Report::Silent;
        }));
    cases.push_back(IntoDestination("Transform", 15 * 11, [=](unsigned int* d) {
        Effector::Transform(d, 15, 11, s_Source.data(), w, h, 1.2f, -0.9f, Degree(10.0f),
                            Degree(-5.0f), 0x00FFFFFFu, false);
        return Report::Silent;
    }));
    cases.push_back({"Texturize",
                     Words(3, 7u),
                     [=](Words& b) {
                         return Bool(Effector::Texturize(b, 17, 13,
                                                         const_cast<unsigned int*>(s_Source.data()),
                                                         w, h, 0.5f, 0.75f));
                     },
                     {}});
    cases.push_back(InPlace("AddGradientAlpha", [=](unsigned int* p) {
        Effector::AddGradientAlpha(p, w, h, 0, 0, w, h, 255, 10);
        return Report::Silent;
    }));
    // The filters of Effector.
    cases.push_back(InPlace("Convolute", [=](unsigned int* p) {
        ConvolutionMatrix sharpen(0, -1, 0, -1, 5, -1, 0, -1, 0, 1, 0);
        return Bool(Effector::Convolute(p, w, h, sharpen));
    }));
    for (int type = 0; type < 3; ++type)
        cases.push_back(InPlace("EdgeDetect " + std::to_string(type), [=](unsigned int* p) {
            return Bool(
                Effector::EdgeDetect(p, w, h, static_cast<Effector::EdgeDetectType>(type), 20));
        }));
    cases.push_back(InPlace(
        "Difference", [=](unsigned int* p) { return Bool(Effector::Difference(p, w, h, 8)); }));
    cases.push_back(InPlace(
        "BoxBlur", [=](unsigned int* p) { return Bool(Effector::BoxBlur(p, p, w, h, 2)); }));
    cases.push_back(InPlace("BoxBlurHorizontal", [=](unsigned int* p) {
        return Bool(Effector::BoxBlurHorizontal(p, p, w, h, 3));
    }));
    cases.push_back(InPlace("BoxBlurVertical", [=](unsigned int* p) {
        return Bool(Effector::BoxBlurVertical(p, p, w, h, 2));
    }));
    cases.push_back(
        InPlace("Transpose", [=](unsigned int* p) { return Bool(Effector::Transpose(p, w, h)); }));
    cases.push_back({"OffsetFilter",
                     s_Source,
                     [=](Words& b) {
                         std::vector<PointImpl<int>> offsets(b.size(), PointImpl<int>{1, -1});
                         return Bool(Effector::OffsetFilter(b.data(), w, h, offsets));
                     },
                     {}});
    cases.push_back(InPlace("RandomJitter", [=](unsigned int* p) {
        std::srand(5);
        return Bool(Effector::RandomJitter(p, w, h, 4));
    }));
    cases.push_back(InPlace(
        "Pixelate", [=](unsigned int* p) { return Bool(Effector::Pixelate(p, w, h, 3, true)); }));
    cases.push_back(
        InPlace("Median", [=](unsigned int* p) { return Bool(Effector::Median(p, w, h, 3)); }));
    cases.push_back(InPlace(
        "OilPaint", [=](unsigned int* p) { return Bool(Effector::OilPaint(p, w, h, 3, 5, 12)); }));
    cases.push_back(InPlace(
        "MeanShift", [=](unsigned int* p) { return Bool(Effector::MeanShift(p, w, h, 2, 30)); }));
    cases.push_back(InPlace("EmbossGrid", [=](unsigned int* p) {
        return Bool(Effector::EmbossGrid(p, w, h, 4, 50, true));
    }));
    cases.push_back(InPlace(
        "Posterize", [=](unsigned int* p) { return Bool(Effector::Posterize(p, w, h, 3, 4, 5)); }));
    cases.push_back(InPlace("Portrait from a copy", [=](unsigned int* p) {
        return Bool(Effector::Portrait(p, nullptr, w, h, 1.2f, 0.8f));
    }));
    cases.push_back(InPlace("MotionBlur in place", [=](unsigned int* p) {
        return Bool(Effector::MotionBlur(p, nullptr, w, h, 30, 5, true));
    }));
    cases.push_back({"ArgbsToBgras",
                     Words(2, 9u),
                     [=](Words& b) {
                         ArgbsToBgras(
                             b, reinterpret_cast<int*>(const_cast<unsigned int*>(s_Source.data())),
                             static_cast<unsigned int>(s_Source.size()));
                         return Report::Silent;
                     },
                     {}});
    return cases;
}

} // namespace

TEST(KernelAllocTest, EveryFailureIsReportedWithTheBufferUnchanged) {
    for (const Case& c : Cases()) {
        // The image of an unarmed call.
        Words expected = c.input;
        const Report unarmed = c.call(expected);
        ASSERT_NE(unarmed, Report::Failure) << c.name;
        ASSERT_NE(expected, c.input) << c.name << " changes its buffer";

        Words buffer = c.input;
        struct Run {
            bool threw;
            Report report;
            Words after;
            bool moved; // the vector's storage was replaced
            size_t capacity;
            long long outstanding;
        };
        std::vector<Run> runs;
        Report report = Report::Silent;
        const unsigned int* storage = nullptr;
        const long total = ForEachFailingAllocation(
            [&] {
                report = Report::Silent;
                storage = buffer.data();
                report = c.call(buffer);
            },
            [&](long, bool threw) {
                runs.push_back({threw, report, buffer, buffer.data() != storage, buffer.capacity(),
                                FailingAllocator::OutstandingBytes()});
                buffer = c.input;
            });
        ASSERT_EQ(runs.size(), static_cast<size_t>(total) + 1) << c.name;
        // Under the address sanitizer only operator new is counted (the blur uses malloc).
        if (FailingAllocator::MallocIsCounted()) {
            EXPECT_GE(total, 1) << c.name << " allocates";
        }
        for (long k = 1; k <= total; ++k) {
            const Run& r = runs[k - 1];
            const std::string where =
                c.name + ", allocation " + std::to_string(k) + " of " + std::to_string(total);
            EXPECT_EQ(r.outstanding, 0) << where << ": leaked";
            EXPECT_FALSE(r.moved) << where << ": storage replaced by a failed call";
            if (r.threw || r.report == Report::Failure) {
                const bool documented =
                    r.after == c.input ||
                    (!c.partial.empty() && r.report == Report::Failure && r.after == c.partial);
                EXPECT_TRUE(documented) << where << ": buffer changed by a failed call";
            } else if (r.report == Report::Silent) {
                // A quiet kernel either finished or left the buffer alone.
                EXPECT_TRUE(r.after == c.input || r.after == expected)
                    << where << ": a half-made image with no failure reported";
            } else {
                ADD_FAILURE() << where << ": success reported after a failed allocation";
            }
        }
        const Run& last = runs.back();
        EXPECT_FALSE(last.threw) << c.name;
        EXPECT_EQ(last.after, expected) << c.name << ": the run without a failure differs";
        // Only storage that the call installed in the buffer may outlive it.
        const long long kept =
            last.moved ? static_cast<long long>(last.capacity * sizeof(unsigned int)) : 0;
        EXPECT_EQ(last.outstanding, kept) << c.name << ": leaked";
    }
}
