/*
 * Looks the method up anew on each call and invokes it only if the lookup succeeds. The arguments
 * must match the signature in number, order and type; nothing here checks that.
 */
#include "libs/kvutil/KvBridgeCall.h"

namespace kvbridge {

bool callVoid(const char* classPath, const char* method, const char* signature,
              const std::vector<engine::BridgeArg>& args) {
    engine::StaticMethodInfo info;
    if (!engine::AppBridge::getStaticMethodInfo(info, classPath, method, signature)) return false;
    engine::AppBridge::callStaticVoidMethod(info, args);
    return true;
}

int callInt(const char* classPath, const char* method, const char* signature, int fallback,
            const std::vector<engine::BridgeArg>& args) {
    engine::StaticMethodInfo info;
    if (!engine::AppBridge::getStaticMethodInfo(info, classPath, method, signature))
        return fallback;
    // A real result may equal `fallback`, so callers that must tell the two apart need a value the
    // method cannot return.
    return engine::AppBridge::callStaticIntMethod(info, args);
}

}  // namespace kvbridge
