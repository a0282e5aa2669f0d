// The benchmark binary's main: runs every registered benchmark through a console reporter that
// also keeps each result, then prints the tables the README shows: each library call beside its
// OpenCV peer (peer time / our time, so above 1 means the library is faster), the flatness of the
// blur's cost in sigma, the outer shadow against the sum of its OpenCV steps, and the peak extra
// memory of each shape effect against its output image. Each target of the comparison is printed
// with whether this run met it.

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace QuorBench;

struct Result {
    double ms;                              // real time per call
    std::map<std::string, double> counters; // finished counters (rates per second)
};

// Prints through the base class and also stores one Result per benchmark name, so that the tables
// can be computed after the run. The print functions below read it only through Find.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    // Tabular output puts the counters in columns of their own; giving this option alone also
    // leaves colour off.
    KeepingReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // A failed run leaves no entry, so Find returns null for it and the tables drop the
            // rows that depend on it.
            if (run.error_occurred)
                continue;
            // With repetitions, the mean stands for the benchmark; without, the one run does.
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "mean")
                continue;
            // The run name carries no aggregate suffix, so the mean of a repeated benchmark lands
            // under the same key as its single runs.
            std::string name = run.run_name.str();
            Result result;
            // The adjusted time is per iteration in the run's own unit, and the multiplier is
            // units per second. A run of 5,000,000 ns gives 5e6 x 1e3 / 1e9 = 5 ms, and one
            // already in milliseconds keeps its value.
            result.ms =
                run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& counter : run.counters)
                result.counters[counter.first] = counter.second.value;
            // A mean overwrites whatever is stored, while a single run is kept only if the name is
            // still free. With three repetitions the first run is stored, the next two are ignored
            // and the mean then replaces it.
            if (aggregate || results.find(name) == results.end())
                results[name] = result;
        }
    }

    // Needs the exact registered name. The pointer refers into the map, so it is valid only while
    // the reporter lives; null means that the benchmark was filtered out, failed or was never
    // registered.
    const Result* Find(const std::string& name) const {
        const auto found = results.find(name);
        return found == results.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, Result> results;
};

const char* Verdict(bool met) {
    return met ? "met" : "NOT met";
}

// A target on the ratio peer / ours: at least `atLeast`, or above `above` (0 for none).
struct PairRow {
    std::string label;
    std::string ours;
    std::string peer;
    double atLeast; // the ratio must reach this (0: no such target)
    // asks for a ratio above 1; a ratio of exactly 1.0 does not meet it
    bool strictlyAboveOne;
};

#ifdef QUOR_BENCH_OPENCV
// Prints a row only when both sides have a result, so a filtered run gives a shorter table and no
// invented ratios. Peer time is the numerator: 30 ms against our 10 ms prints 3.00.
void PrintPairs(const KeepingReporter& r, const std::vector<PairRow>& rows) {
    std::printf("\n| Pair (2048 x 2048, one thread) | ours ms | OpenCV ms | OpenCV / ours | target "
                "|\n|---|---:|---:|---:|---|\n");
    for (const PairRow& row : rows) {
        const Result* ours = r.Find(row.ours);
        const Result* peer = r.Find(row.peer);
        if (!ours || !peer)
            continue;
        const double ratio = peer->ms / ours->ms;
        std::string target = "-";
        char text[64];
        if (row.strictlyAboveOne) {
            std::snprintf(text, sizeof text, "> 1: %s", Verdict(ratio > 1.0));
            target = text;
        }
        // This runs second, so it replaces the text of the other target when a row has both. The
        // blur at sigma 24 is such a row: it shows only ">= 5", which implies "> 1".
        if (row.atLeast > 0) {
            std::snprintf(text, sizeof text, ">= %g: %s", row.atLeast,
                          Verdict(ratio >= row.atLeast));
            target = text;
        }
        std::printf("| %s | %.2f | %.2f | %.2f | %s |\n", row.label.c_str(), ours->ms, peer->ms,
                    ratio, target.c_str());
    }
}

#endif

// Compares each blur with itself at a sigma sixteen times larger, so it needs no OpenCV and is
// printed in both builds. Times of 10 ms and 10.8 ms give 1.08, within the limit of 1.1. Both
// sigmas must stay in s_BlurSigmas, or the lookups find nothing.
void PrintFlatness(const KeepingReporter& r) {
    std::printf("\n| Flat cost | sigma 6 ms | sigma 96 ms | 96 / 6 | target |\n"
                "|---|---:|---:|---:|---|\n");
    for (const char* kernel : {"Blur", "BlurAlpha"}) {
        const Result* low = r.Find(std::string(kernel) + "/" + SigmaName(6.0));
        const Result* high = r.Find(std::string(kernel) + "/" + SigmaName(96.0));
        if (!low || !high)
            continue;
        const double ratio = high->ms / low->ms;
        std::printf("| %s | %.2f | %.2f | %.2f | <= 1.1: %s |\n", kernel, low->ms, high->ms, ratio,
                    Verdict(ratio <= 1.1));
    }
}

#ifdef QUOR_BENCH_OPENCV
void PrintShadowChain(const KeepingReporter& r) {
    bool header = false;
    for (float ps : s_EffectPixelScales) {
        const Result* ours = r.Find(EffectBenchName("OuterShadow", s_BlurSize, ps));
        // The peer steps are registered under this same prefix, such as
        // "cvShadow/2048/ps1/blur8UC1".
        const std::string base = EffectBenchName("cvShadow", s_BlurSize, ps) + "/";
        const Result* warp4 = r.Find(base + "warpAffine8UC4");
        const Result* warp1 = r.Find(base + "warpAffine8UC1");
        const Result* down = r.Find(base + "resizeDown8UC1");
        const Result* blur = r.Find(base + "blur8UC1");
        const Result* up = r.Find(base + "resizeUp8UC1");
        // The sum is meaningful only with every step present, so one absent result skips the whole
        // pixel scale.
        if (!ours || !warp4 || !warp1 || !down || !blur || !up)
            continue;
        // The header waits for the first complete pixel scale, so a run without these benchmarks
        // prints no empty table.
        if (!header) {
            std::printf("\n| OuterShadow 2048, blur 20 | ours ms | OpenCV steps ms (warp + down + "
                        "blur + up) | OpenCV / ours | target |\n|---|---:|---|---:|---|\n");
            header = true;
        }
        // Two rows per pixel scale: the warp differs while the other three steps are shared. The
        // alpha-only warp comes first, and comparing the pointer with warp1 below picks the label.
        for (const Result* warp : {warp1, warp4}) {
            const double sum = warp->ms + down->ms + blur->ms + up->ms;
            std::printf("| pixel scale %g, %s warp | %.2f | %.2f = %.2f + %.2f + %.2f + %.2f | "
                        "%.2f | > 1: %s |\n",
                        static_cast<double>(ps), warp == warp1 ? "alpha-only" : "4-channel",
                        ours->ms, sum, warp->ms, down->ms, blur->ms, up->ms,
                        ours->ms > 0 ? sum / ours->ms : 0.0, Verdict(sum > ours->ms));
        }
    }
}

// Ties our benchmarks to their peers by name. The strings must match the registered ones exactly,
// since a mismatch raises no error and only makes the row disappear from the table.
std::vector<PairRow> Pairs() {
    std::vector<PairRow> rows;
    for (double sigma : s_BlurSigmas) {
        char label[64];
        std::snprintf(label, sizeof label, "Blur vs GaussianBlur 8UC4, sigma %g", sigma);
        // Exact comparison works here because sigma comes unchanged from s_BlurSigmas, which holds
        // the same literals. Sigma 1.5 needs a ratio of 0.5, 24 needs 5, and 6 and 96 have only
        // the "> 1" target set by the last field.
        const double atLeast = sigma == 1.5 ? 0.5 : sigma == 24.0 ? 5.0 : 0.0;
        rows.push_back({label, "Blur/" + SigmaName(sigma),
                        "cv::GaussianBlur/8UC4/" + SigmaName(sigma), atLeast, sigma >= 6.0});
    }
    for (double sigma : s_BlurSigmas) {
        char label[64];
        std::snprintf(label, sizeof label, "BlurAlpha vs GaussianBlur 8UC1, sigma %g", sigma);
        rows.push_back({label, "BlurAlpha/" + SigmaName(sigma),
                        "cv::GaussianBlur/8UC1/" + SigmaName(sigma), sigma == 24.0 ? 5.0 : 0.0,
                        sigma >= 6.0});
    }
    // The remaining pairs have neither target, so their target column shows "-".
    rows.push_back({"ResampleImage 2048 to 512 vs resize INTER_AREA", "ResampleImage/2048to512",
                    "cv::resize/INTER_AREA/2048to512", 0.0, false});
    rows.push_back({"ResampleImage 512 to 2048 vs resize INTER_LINEAR", "ResampleImage/512to2048",
                    "cv::resize/INTER_LINEAR/512to2048", 0.0, false});
    rows.push_back({"Transform 0.8 x 1.2, skew 20 vs warpAffine INTER_LINEAR",
                    "Transform/0.8x1.2skew20", "cv::warpAffine/INTER_LINEAR/0.8x1.2skew20", 0.0,
                    false});
    return rows;
}

#endif

// Walks every effect, size and pixel scale that the shape effects are registered with; the names
// here must equal those given at registration.
void PrintMemory(const KeepingReporter& r) {
    const char* effects[] = {"SoftEdge",    "Glow",       "Bevel1",      "Bevel2",
                             "Bevel4",      "Bevel5",     "Bevel6",      "InnerShadow",
                             "OuterShadow", "Reflection", "ReflectionEx"};
    std::printf(
        "\n| Shape effect | size | pixel scale | ms | Mpx/s | peak extra MiB | peak / output | "
        "target |\n|---|---:|---:|---:|---:|---:|---:|---|\n");
    for (const char* effect : effects)
        for (int size : s_EffectSizes)
            for (float ps : s_EffectPixelScales) {
                const Result* result = r.Find(EffectBenchName(effect, size, ps));
                if (!result)
                    continue;
                // Reads a missing counter as 0, so that one lookup serves all three columns.
                const auto counter = [&](const char* name) {
                    const auto found = result->counters.find(name);
                    return found == result->counters.end() ? 0.0 : found->second;
                };
                // The limit is relative to the output, not the input: for an output of 2048 x 2048
                // words, which is 16 MiB, a ratio of 4 allows 64 MiB of extra heap.
                const double ratio = counter("peak/out");
                std::printf("| %s | %d | %g | %.2f | %.1f | %.1f | %.2f | <= 4: %s |\n", effect,
                            size, static_cast<double>(ps), result->ms, counter("px/s") / 1e6,
                            counter("peakMiB"), ratio, Verdict(ratio <= 4.0));
            }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows from argv, so whatever is left is unknown
    // and ends the program before anything is registered.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RegisterKernelBenchmarks();
    RegisterShapeEffectBenchmarks();
#ifdef QUOR_BENCH_OPENCV
    RegisterPeerBenchmarks();
#endif
    // Must outlive the run, because the tables below read the results it has collected.
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
#ifdef QUOR_BENCH_OPENCV
    PrintPairs(reporter, Pairs());
    PrintFlatness(reporter);
    PrintShadowChain(reporter);
#else
    std::printf("\nOpenCV was not found at configure time: no peer comparison.\n");
    PrintFlatness(reporter);
#endif
    PrintMemory(reporter);
    // A target that was not met shows only in the tables; the exit code stays 0.
    return 0;
}
