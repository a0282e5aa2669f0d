#include "jni/EntryFrame.h"

namespace Native {
namespace Frame {

namespace {

// An exception already pending (e.g. from a failed GetIntArrayElements) is the one that matters,
// and calling FindClass over it would itself be a JNI fault.
void Throw(JNIEnv* env, const char* className, const char* message) {
    if (env->ExceptionCheck())
        return;
    jclass type = env->FindClass(className);
    if (type == nullptr)
        return; // FindClass left its own error pending
    env->ThrowNew(type, message);
    env->DeleteLocalRef(type);
}

} // namespace

void ThrowNullPointer(JNIEnv* env, const char* message) {
    Throw(env, "java/lang/NullPointerException", message);
}

void ThrowOutOfMemory(JNIEnv* env, const char* message) {
    Throw(env, "java/lang/OutOfMemoryError", message);
}

} // namespace Frame
} // namespace Native
