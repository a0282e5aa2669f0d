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

jintArray NewOffset(JNIEnv* env, int x, int y) {
    jintArray offset = env->NewIntArray(2);
    if (offset == nullptr)
        return nullptr; // OutOfMemoryError pending
    IntArrayElements elements(env, offset);
    if (!elements.IsHeld())
        return nullptr;
    elements.Words()[0] = static_cast<unsigned int>(x);
    elements.Words()[1] = static_cast<unsigned int>(y);
    return offset;
}

} // namespace Frame
} // namespace Native
