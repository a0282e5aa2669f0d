#pragma once

// A stand-in JNI environment for driving the Java entry frames through the paths that a real
// virtual machine cannot be made to take on demand: an exception inside the effect, element
// buffers or new arrays that cannot be had, and the exact order and mode of every call.
//
// The fixture FakeJniTest installs a function table whose entries record every call as a line in
// vm.calls; on teardown it fails the test for any call made while an exception was pending that
// JNI does not allow then, and for any new array whose elements are still held.

#include <gtest/gtest.h>

#include <jni.h>

#include <string>
#include <vector>

namespace QuorTest {
namespace FakeJni {

using Words = std::vector<unsigned int>;

// A Java int[] as the stand-in holds it. Like HotSpot, GetIntArrayElements hands out a copy,
// which a release with mode 0 commits to the array.
struct FakeArray {
    std::string name;
    std::vector<jint> data;
    bool failGet = false;
    std::vector<std::vector<jint>*> handedOut;
};

// The stand-in virtual machine: records every call as a line, and every call made while an
// exception was pending that JNI does not allow then.
struct FakeVm {
    std::vector<std::string> calls;
    std::vector<std::string> callsWithPendingException;
    std::string pending; // class name of the pending exception, empty when none
    bool failNewArray = false;
    std::vector<FakeArray*> created; // by NewIntArray, freed with the VM

    void Record(const std::string& call, bool allowedWithPending = false) {
        calls.push_back(call);
        if (!pending.empty() && !allowedWithPending)
            callsWithPendingException.push_back(call);
    }
    ~FakeVm() {
        for (FakeArray* array : created)
            delete array;
    }
};

inline FakeVm* g_vm = nullptr;

inline FakeArray& Array(jarray handle) {
    return *reinterpret_cast<FakeArray*>(handle);
}

inline jsize JNICALL FakeGetArrayLength(JNIEnv*, jarray array) {
    g_vm->Record("length " + Array(array).name);
    return static_cast<jsize>(Array(array).data.size());
}

inline jint* JNICALL FakeGetIntArrayElements(JNIEnv*, jintArray array, jboolean* isCopy) {
    FakeArray& a = Array(array);
    g_vm->Record(std::string("get ") + a.name + (isCopy == nullptr ? "" : " with is-copy"));
    if (a.failGet) {
        g_vm->pending = "java/lang/OutOfMemoryError";
        return nullptr;
    }
    auto* copy = new std::vector<jint>(a.data);
    copy->push_back(0); // never empty, so that data() is never null
    a.handedOut.push_back(copy);
    return copy->data();
}

inline void JNICALL FakeReleaseIntArrayElements(JNIEnv*, jintArray array, jint* elements,
                                                jint mode) {
    FakeArray& a = Array(array);
    g_vm->Record("release " + a.name + " " + std::to_string(mode), true);
    for (auto it = a.handedOut.begin(); it != a.handedOut.end(); ++it) {
        if ((*it)->data() != elements)
            continue;
        if (mode == 0)
            a.data.assign((*it)->begin(), (*it)->end() - 1);
        delete *it;
        a.handedOut.erase(it);
        return;
    }
    ADD_FAILURE() << "release of elements not handed out for " << a.name;
}

inline jintArray JNICALL FakeNewIntArray(JNIEnv*, jsize length) {
    g_vm->Record("new " + std::to_string(length));
    if (g_vm->failNewArray) {
        g_vm->pending = "java/lang/OutOfMemoryError";
        return nullptr;
    }
    auto* array = new FakeArray{"result", std::vector<jint>(length, 0x7777), false, {}};
    g_vm->created.push_back(array);
    return reinterpret_cast<jintArray>(array);
}

inline jclass JNICALL FakeFindClass(JNIEnv*, const char* name) {
    g_vm->Record(std::string("find ") + name);
    return reinterpret_cast<jclass>(new std::string(name));
}

inline jint JNICALL FakeThrowNew(JNIEnv*, jclass type, const char*) {
    const std::string& name = *reinterpret_cast<std::string*>(type);
    g_vm->Record("throw " + name);
    g_vm->pending = name;
    return 0;
}

inline jboolean JNICALL FakeExceptionCheck(JNIEnv*) {
    return g_vm->pending.empty() ? JNI_FALSE : JNI_TRUE;
}

inline void JNICALL FakeDeleteLocalRef(JNIEnv*, jobject object) {
    g_vm->Record("delete", true);
    delete reinterpret_cast<std::string*>(object);
}

class FakeJniTest : public ::testing::Test {
protected:
    FakeJniTest() {
        table.GetArrayLength = FakeGetArrayLength;
        table.GetIntArrayElements = FakeGetIntArrayElements;
        table.ReleaseIntArrayElements = FakeReleaseIntArrayElements;
        table.NewIntArray = FakeNewIntArray;
        table.FindClass = FakeFindClass;
        table.ThrowNew = FakeThrowNew;
        table.ExceptionCheck = FakeExceptionCheck;
        table.DeleteLocalRef = FakeDeleteLocalRef;
        env.functions = &table;
        g_vm = &vm;
    }
    ~FakeJniTest() override {
        EXPECT_TRUE(vm.callsWithPendingException.empty())
            << "JNI call with an exception pending: " << vm.callsWithPendingException.front();
        for (FakeArray* array : vm.created)
            EXPECT_TRUE(array->handedOut.empty()) << "result array still held";
        g_vm = nullptr;
    }

    static jintArray Handle(FakeArray& array) { return reinterpret_cast<jintArray>(&array); }
    static FakeArray Make(const std::string& name, const Words& words) {
        return FakeArray{name, std::vector<jint>(words.begin(), words.end()), false, {}};
    }
    static Words WordsOf(const FakeArray& array) {
        return Words(array.data.begin(), array.data.end());
    }
    static Words WordsOf(jintArray array) { return WordsOf(Array(array)); }

    JNINativeInterface_ table{};
    JNIEnv env{};
    FakeVm vm;
};

} // namespace FakeJni
} // namespace QuorTest
