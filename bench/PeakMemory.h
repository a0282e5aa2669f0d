#pragma once

#include <cstddef>

namespace QuorBench {

// Counts the heap bytes in use through replacements of the global operator new and of malloc and
// its relatives (the library uses both), so that the peak extra memory of one call can be read.
class PeakMemory {
public:
    // Starts a measurement: the peak is reset to the bytes in use now.
    static void Start();
    // The highest number of bytes in use since Start, minus the bytes in use at Start.
    static long long PeakExtraBytes();
};

// Runs call once and returns its peak extra heap bytes.
template <class Call> long long MeasurePeak(Call&& call) {
    PeakMemory::Start();
    call();
    return PeakMemory::PeakExtraBytes();
}

} // namespace QuorBench
