/*
 * Routes calls into the application layer to the installed backend, and holds the in-process
 * registry that serves when none is installed. A caller first resolves a class path, method name
 * and signature into a StaticMethodInfo, then passes that to a call; both steps ask getBackend()
 * afresh. The registry finds its handlers by those three strings together, so registering the same
 * triple again replaces the earlier handler.
 */
#include "engine/platform/AppBridge.h"

#include "engine/platform/InProcessBridge.h"

namespace engine {

namespace {
AppBridgeBackend* installed = nullptr;
}

void AppBridge::setBackend(AppBridgeBackend* backend) { installed = backend; }

AppBridgeBackend* AppBridge::getBackend() {
    return installed ? installed : InProcessBridge::getInstance();
}

bool AppBridge::getStaticMethodInfo(StaticMethodInfo& info, const char* classPath,
                                    const char* methodName, const char* signature) {
    if (!classPath || !methodName || !signature) return false;
    // Clears handles left from an earlier lookup, so a failed one can't leave them behind. A null
    // argument has returned before this and leaves info as it was.
    info = StaticMethodInfo{};
    info.classPath = classPath;
    info.methodName = methodName;
    info.signature = signature;
    return getBackend()->lookup(info);
}

void AppBridge::callStaticVoidMethod(const StaticMethodInfo& info,
                                     const std::vector<BridgeArg>& args) {
    getBackend()->callVoid(info, args);
}

int AppBridge::callStaticIntMethod(const StaticMethodInfo& info,
                                   const std::vector<BridgeArg>& args) {
    return getBackend()->callInt(info, args);
}

InProcessBridge* InProcessBridge::getInstance() {
    static InProcessBridge bridge;
    return &bridge;
}

void InProcessBridge::registerStaticMethod(const std::string& classPath,
                                           const std::string& methodName,
                                           const std::string& signature, Handler handler) {
    handlers_[Key{classPath, methodName, signature}] = std::move(handler);
}

void InProcessBridge::unregisterAll() { handlers_.clear(); }

bool InProcessBridge::lookup(StaticMethodInfo& info) {
    auto it = handlers_.find(Key{info.classPath, info.methodName, info.signature});
    if (it == handlers_.end()) return false;
    info.methodHandle = &it->second;
    return true;
}

void InProcessBridge::callVoid(const StaticMethodInfo& info, const std::vector<BridgeArg>& args) {
    callInt(info, args);
}

int InProcessBridge::callInt(const StaticMethodInfo& info, const std::vector<BridgeArg>& args) {
    // Look up again rather than trusting the handle: a registry change between
    // lookup and call must not call a dead handler.
    auto it = handlers_.find(Key{info.classPath, info.methodName, info.signature});
    // Calling an empty std::function would throw, so it answers 0 like a missing method; the
    // caller can't tell either from a handler that returned 0.
    if (it == handlers_.end() || !it->second) return 0;
    return it->second(args);
}

}  // namespace engine
