// The exported functions of the Android boundary: the library's load hook
// and the reports of the application layer. The reports may arrive on any
// thread, before the game has started too: they only queue events.
#include <jni.h>

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/platform/AppBridge.h"
#include "libs/kvutil/KvFacebook.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationEvent.h"
#include "platform/android/JniBridgeBackend.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    JniBridgeBackend::getInstance()->onLoad(vm, env);
    engine::AppBridge::setBackend(JniBridgeBackend::getInstance());
    return JNI_VERSION_1_6;
}

// KvNotificationCenter.reportEvent(int value, int type).
JNIEXPORT void JNICALL Java_com_korvanta_kvutil_KvNotificationCenter_reportEvent(JNIEnv*, jobject,
                                                                               jint value,
                                                                               jint type) {
    KvNotificationCenter::sharedCenter()->addNotificationToQueue(
        KvNotificationEvent(static_cast<int>(type), static_cast<int>(value)));
}

// KvFacebook.reportEvent(int code).
JNIEXPORT void JNICALL Java_com_korvanta_kvutil_KvFacebook_reportEvent(JNIEnv*, jobject, jint code) {
    KvFacebook::sharedFacebook()->reportEvent(static_cast<int>(code), nullptr);
}

// KvFacebook.reportEventWithData(int code, byte[] record).
JNIEXPORT void JNICALL Java_com_korvanta_kvutil_KvFacebook_reportEventWithData(JNIEnv* env, jobject,
                                                                             jint code,
                                                                             jbyteArray data) {
    engine::log("reportEventWithData(%d,%d)", static_cast<int>(code),
                static_cast<int>(reinterpret_cast<std::intptr_t>(data)));
    if (!data) return;
    jsize length = env->GetArrayLength(data);
    if (length <= 0) {
        KvFacebook::reportEventWithData(code, nullptr, 0);
        return;
    }
    jbyte* bytes = env->GetByteArrayElements(data, nullptr);
    if (!bytes) {
        // Out of memory in the VM: report the code without its payload.
        env->ExceptionClear();
        KvFacebook::reportEventWithData(code, nullptr, 0);
        return;
    }
    KvFacebook::reportEventWithData(code, bytes, static_cast<int>(length));
    env->ReleaseByteArrayElements(data, bytes, JNI_ABORT);
}

}  // extern "C"
