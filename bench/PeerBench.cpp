// The peer comparison: OpenCV on the same images and parameters as the kernel benchmarks, on one
// thread (the library runs on its caller's thread). An 0xAARRGGBB word is the byte sequence
// B, G, R, A in memory, which is OpenCV's 8UC4 BGRA; the 8UC1 runs take the alpha plane, extracted
// before the timing. The outer-shadow chain times the four steps the library's outer shadow is
// made of (transform, shrink to the blur grid, alpha blur, enlarge back), each by itself.

#include "BenchSupport.h"

#include "jni/ImageEffects.h"

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <functional>

namespace QuorBench {

namespace {

cv::Mat WrapShape(int size) {
    const Words& image = ShapeImage(size);
    return cv::Mat(size, size, CV_8UC4, const_cast<unsigned*>(image.data())).clone();
}

cv::Mat AlphaOf(const cv::Mat& bgra) {
    cv::Mat alpha;
    cv::extractChannel(bgra, alpha, 3);
    return alpha;
}

template <class Call> void Run(benchmark::State& state, double pixels, Call call) {
    call(); // the first call allocates the destination
    for (auto _ : state) {
        call();
        benchmark::ClobberMemory();
    }
    SetCounters(state, pixels, -1, 0);
}

void Register(const std::string& name, std::function<void(benchmark::State&)> body) {
    benchmark::RegisterBenchmark(name.c_str(), body)->Unit(benchmark::kMillisecond);
}

// Skew by s_TransformSkew along x, then scale, about the centres of source and destination.
cv::Mat TransformMatrix(int srcSize, cv::Size dstSize) {
    const double t = std::tan(s_TransformSkew * CV_PI / 180.0);
    const double a = s_TransformScaleX, d = s_TransformScaleY, b = s_TransformScaleX * t;
    const double c = srcSize / 2.0;
    cv::Mat m = (cv::Mat_<double>(2, 3) << a, b, dstSize.width / 2.0 - (a * c + b * c), 0, d,
                 dstSize.height / 2.0 - d * c);
    return m;
}

void RegisterShadowChain(float ps) {
    const int size = s_BlurSize;
    const int w = GetOuterShadowWidth(size, size, 1, 1, 0, 0, s_EffectBlurRadius, ps, ps);
    const int h = GetOuterShadowHeight(size, size, 1, 1, 0, 0, s_EffectBlurRadius, ps, ps);
    // The blur grid of the outer shadow: reduced by the pixel scale above 1 (the unscaled
    // radius), else a quarter-size copy blurred with a quarter of the scaled radius.
    const bool reduced = ps > 1.0f;
    const int gw = static_cast<int>(std::ceil(reduced ? w / ps : w * 0.25f));
    const int gh = static_cast<int>(std::ceil(reduced ? h / ps : h * 0.25f));
    const float radius = reduced ? s_EffectBlurRadius : s_EffectBlurRadius * ps * 0.25f;
    const double sigma = radius * 4.0 / 7.519884823893001;
    const std::string base = EffectBenchName("cvShadow", size, ps);
    const cv::Mat shift =
        (cv::Mat_<double>(2, 3) << 1, 0, (w - size) / 2.0, 0, 1, (h - size) / 2.0);
    Register(base + "/warpAffine8UC4", [=](benchmark::State& s) {
        const cv::Mat src = WrapShape(size);
        cv::Mat dst;
        Run(s, double(w) * h, [&] { cv::warpAffine(src, dst, shift, cv::Size(w, h)); });
    });
    Register(base + "/warpAffine8UC1", [=](benchmark::State& s) {
        const cv::Mat src = AlphaOf(WrapShape(size));
        cv::Mat dst;
        Run(s, double(w) * h, [&] { cv::warpAffine(src, dst, shift, cv::Size(w, h)); });
    });
    Register(base + "/resizeDown8UC1", [=](benchmark::State& s) {
        cv::Mat src;
        cv::warpAffine(AlphaOf(WrapShape(size)), src, shift, cv::Size(w, h));
        cv::Mat dst;
        Run(s, double(gw) * gh,
            [&] { cv::resize(src, dst, cv::Size(gw, gh), 0, 0, cv::INTER_AREA); });
    });
    Register(base + "/blur8UC1", [=](benchmark::State& s) {
        cv::Mat src;
        cv::resize(AlphaOf(WrapShape(size)), src, cv::Size(gw, gh), 0, 0, cv::INTER_AREA);
        cv::Mat dst;
        Run(s, double(gw) * gh, [&] { cv::GaussianBlur(src, dst, cv::Size(0, 0), sigma, sigma); });
    });
    Register(base + "/resizeUp8UC1", [=](benchmark::State& s) {
        cv::Mat src;
        cv::resize(AlphaOf(WrapShape(size)), src, cv::Size(gw, gh), 0, 0, cv::INTER_AREA);
        cv::Mat dst;
        Run(s, double(w) * h,
            [&] { cv::resize(src, dst, cv::Size(w, h), 0, 0, cv::INTER_LINEAR); });
    });
}

} // namespace

void RegisterPeerBenchmarks() {
    cv::setNumThreads(1);
    for (double sigma : s_BlurSigmas) {
        Register("cv::GaussianBlur/8UC4/" + SigmaName(sigma), [=](benchmark::State& s) {
            const cv::Mat src = WrapShape(s_BlurSize);
            cv::Mat dst;
            Run(s, double(s_BlurSize) * s_BlurSize,
                [&] { cv::GaussianBlur(src, dst, cv::Size(0, 0), sigma, sigma); });
        });
        Register("cv::GaussianBlur/8UC1/" + SigmaName(sigma), [=](benchmark::State& s) {
            const cv::Mat src = AlphaOf(WrapShape(s_BlurSize));
            cv::Mat dst;
            Run(s, double(s_BlurSize) * s_BlurSize,
                [&] { cv::GaussianBlur(src, dst, cv::Size(0, 0), sigma, sigma); });
        });
    }
    Register("cv::resize/INTER_AREA/2048to512", [](benchmark::State& s) {
        const cv::Mat src = WrapShape(s_BlurSize);
        cv::Mat dst;
        Run(s, double(s_ResampleSmall) * s_ResampleSmall, [&] {
            cv::resize(src, dst, cv::Size(s_ResampleSmall, s_ResampleSmall), 0, 0, cv::INTER_AREA);
        });
    });
    Register("cv::resize/INTER_LINEAR/512to2048", [](benchmark::State& s) {
        const cv::Mat src = WrapShape(s_ResampleSmall);
        cv::Mat dst;
        Run(s, double(s_BlurSize) * s_BlurSize, [&] {
            cv::resize(src, dst, cv::Size(s_BlurSize, s_BlurSize), 0, 0, cv::INTER_LINEAR);
        });
    });
    Register("cv::warpAffine/INTER_LINEAR/0.8x1.2skew20", [](benchmark::State& s) {
        const cv::Mat src = WrapShape(s_BlurSize);
        // The destination size of the library's transform for the same parameters.
        const double t = std::tan(s_TransformSkew * CV_PI / 180.0);
        const cv::Size size(static_cast<int>(std::ceil(s_TransformScaleX * s_BlurSize * (1.0 + t))),
                            static_cast<int>(std::ceil(s_TransformScaleY * s_BlurSize)));
        const cv::Mat m = TransformMatrix(s_BlurSize, size);
        cv::Mat dst;
        Run(s, double(size.width) * size.height,
            [&] { cv::warpAffine(src, dst, m, size, cv::INTER_LINEAR); });
    });
    for (float ps : s_EffectPixelScales)
        RegisterShadowChain(ps);
}

} // namespace QuorBench
