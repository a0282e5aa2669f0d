#pragma once

// The library's one route to the Android log.
//
// On Android a line goes to the platform log through __android_log_print. Elsewhere (the desktop
// and qemu builds, where no Android log exists) the priority, tag and formatted message go to a
// sink: by default one that writes the line to stderr, and a test may put its own in place to see
// exactly what would have been logged.

namespace Native {
namespace Log {

// The Android log priorities, with the platform's numbers.
enum Priority {
    Verbose = 2,
    Debug = 3,
    Info = 4,
    Warn = 5,
    Error = 6,
    Fatal = 7,
};

// Formats one line with printf rules and logs it under the tag. Lines longer than 1023 bytes are
// cut there (the Android log cuts much the same way). A null tag or format logs nothing. Errors of
// the log itself are ignored.
void Print(int priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

#ifndef __ANDROID__
// Receives each line: priority, tag and the formatted message without a line end.
using Sink = void (*)(int priority, const char* tag, const char* message);

// Writes "<letter>/<tag>: <message>" and a line end to stderr in one write, the letter being the
// priority's first letter as logcat shows it (V, D, I, W, E, F; '?' for other numbers).
void WriteToStderr(int priority, const char* tag, const char* message);

// Puts sink in place of the current one and returns the one it replaces; null restores
// WriteToStderr. The swap is atomic, but a line being logged while it happens may still reach the
// old sink.
Sink SetSink(Sink sink);
#endif

} // namespace Log
} // namespace Native
