/*
 * Formats each log line into a fixed stack buffer and hands it to the Android log or, elsewhere,
 * to a replaceable sink kept in one atomic pointer that is never null.
 */
#include "jni/Log.h"

#include <cstdarg>
#include <cstdio>

#ifdef __ANDROID__
#include <android/log.h>
#else
#include <atomic>
#endif

namespace Native {
namespace Log {

namespace {

// Long enough for any line the library writes; longer lines are cut.
constexpr int s_LineCapacity = 1024;

#ifndef __ANDROID__
std::atomic<Sink> s_Sink{&WriteToStderr};

char PriorityLetter(int priority) {
    static const char s_Letters[] = "VDIWEF";
    // The letters start at Verbose, so Info (4) reads index 2, 'I'.
    return priority >= Verbose && priority <= Fatal ? s_Letters[priority - Verbose] : '?';
}
#endif

} // namespace

void Print(int priority, const char* tag, const char* format, ...) {
    if (!tag || !format)
        return;
    char line[s_LineCapacity];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (written < 0)
        return;
#ifdef __ANDROID__
    // Passing the finished text through "%s" keeps a percent sign in it from being read as another
    // conversion.
    __android_log_print(priority, tag, "%s", line);
#else
    s_Sink.load()(priority, tag, line);
#endif
}

#ifndef __ANDROID__
void WriteToStderr(int priority, const char* tag, const char* message) {
    std::fprintf(stderr, "%c/%s: %s\n", PriorityLetter(priority), tag, message);
}

Sink SetSink(Sink sink) {
    return s_Sink.exchange(sink ? sink : &WriteToStderr);
}
#endif

} // namespace Log
} // namespace Native
