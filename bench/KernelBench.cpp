// The kernels timed on a 2048 x 2048 shape: the Gaussian blur of all four channels and of the
// alpha alone at four sigmas, the resampler down to 512 x 512 and back, and the affine transform.
// Every call writes a separate destination, so the input stays the same from one iteration to
// the next.

#include "BenchSupport.h"
#include "PeakMemory.h"

#include "imageeffect/Effector.h"
#include "shape/ImageEffectUtil.h"
#include "type/PointImpl.h"
#include "type/RectImpl.h"
#include "util/Degree.h"
#include "util/MathUtil.h"

namespace QuorBench {

namespace {

using Quor::ImageEffect::Effector;
using Quor::Shape::Render::ImageEffectUtil;
using Quor::Util::Degree;

// The resampler takes byte pointers, while the images are held as words of four bytes each; the
// result points into the vector and is valid until it reallocates.
unsigned char* Bytes(Words& words) {
    return reinterpret_cast<unsigned char*>(words.data());
}

// The body runs later, from RunSpecifiedBenchmarks, so it captures sigma and the blur by value.
template <class Blur> void RegisterBlur(const std::string& name, double sigma, Blur blur) {
    benchmark::RegisterBenchmark((name + "/" + SigmaName(sigma)).c_str(), [=](benchmark::State&
                                                                                  state) {
        // A private copy: the blur takes a non-const source pointer, and the cached image is
        // shared with other benchmarks.
        Words src = ShapeImage(s_BlurSize);
        Words dst(src.size());
        const float r = RadiusForSigma(sigma);
        // One extra call before the timed loop. Both buffers already exist, so the peak covers
        // only what the blur itself allocates, and the accounting is not reset inside the timing.
        const long long peak = MeasurePeak([&] { blur(dst.data(), src.data(), s_BlurSize, r); });
        for (auto _ : state) {
            blur(dst.data(), src.data(), s_BlurSize, r);
            benchmark::DoNotOptimize(dst.data());
            benchmark::ClobberMemory();
        }
        SetCounters(state, double(s_BlurSize) * s_BlurSize, peak,
                    static_cast<long long>(dst.size() * 4));
    })->Unit(benchmark::kMillisecond);
}

// Both sides are square. The rate counts destination pixels, so shrinking to 512 counts 262,144 a
// call, the same figure the OpenCV resize uses; the two rates stay comparable.
void Resample(benchmark::State& state, int from, int to) {
    Words src = from == s_BlurSize ? ShapeImage(s_BlurSize) : ShapeImage(from);
    Words dst(static_cast<std::size_t>(to) * to);
    auto call = [&] { ImageEffectUtil::ResampleImage(Bytes(dst), to, to, Bytes(src), from, from); };
    const long long peak = MeasurePeak(call);
    for (auto _ : state) {
        call();
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, double(to) * to, peak, static_cast<long long>(dst.size() * 4));
}

void Transform(benchmark::State& state) {
    Words src = ShapeImage(s_BlurSize);
    // The destination is sized from the bounds of the scaled and skewed square, taken about its
    // centre.
    const Quor::Type::RectImpl<float> bounds =
        Effector::GetBounds({true, 0.0f, 0.0f, float(s_BlurSize), float(s_BlurSize)},
                            s_TransformScaleX, s_TransformScaleY, Degree(s_TransformSkew),
                            Degree(0.0f), {s_BlurSize / 2.0f, s_BlurSize / 2.0f});
    // Rounding up keeps a partly covered last column or row. The OpenCV peer rounds up too: its
    // height is 1.2 x 2048 = 2457.6, hence 2458.
    const unsigned w = static_cast<unsigned>(Quor::Util::MathUtil::Ceil(bounds.width));
    const unsigned h = static_cast<unsigned>(Quor::Util::MathUtil::Ceil(bounds.height));
    Words dst(static_cast<std::size_t>(w) * h);
    // The measured and the timed calls share this lambda, so the peak belongs to exactly the work
    // being timed.
    auto call = [&] {
        Effector::Transform(dst.data(), w, h, src.data(), s_BlurSize, s_BlurSize, s_TransformScaleX,
                            s_TransformScaleY, Degree(s_TransformSkew), Degree(0.0f), 0x00FFFFFFu,
                            false);
    };
    const long long peak = MeasurePeak(call);
    for (auto _ : state) {
        call();
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, double(w) * h, peak, static_cast<long long>(dst.size() * 4));
}

} // namespace

void RegisterKernelBenchmarks() {
    for (double sigma : s_BlurSigmas) {
        // The radius is passed twice, once for each axis, so the blur is equally wide in both.
        RegisterBlur("Blur", sigma, [](unsigned* dst, unsigned* src, int size, float r) {
            Effector::Blur(dst, src, size, size, r, r);
        });
        RegisterBlur("BlurAlpha", sigma, [](unsigned* dst, unsigned* src, int size, float r) {
            Effector::BlurAlpha(dst, src, size, size, r, r);
        });
    }
    // These literal names are repeated in the ratio table of the main program; change both
    // together.
    benchmark::RegisterBenchmark("ResampleImage/2048to512", [](benchmark::State& s) {
        Resample(s, s_BlurSize, s_ResampleSmall);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ResampleImage/512to2048", [](benchmark::State& s) {
        Resample(s, s_ResampleSmall, s_BlurSize);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Transform/0.8x1.2skew20", Transform)
        ->Unit(benchmark::kMillisecond);
}

} // namespace QuorBench
