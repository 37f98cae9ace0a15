#pragma once

#include <string>
#include <vector>

namespace engine {

/// One argument of a call into the application layer: a string (UTF-8), a
/// 32-bit int, or an array of strings ("[Ljava/lang/String;").
struct BridgeArg {
    enum class Kind { String, Int, StringArray };
    Kind kind = Kind::Int;
    std::string text;
    int value = 0;
    std::vector<std::string> texts;

    static BridgeArg string(std::string s) {
        BridgeArg a;
        a.kind = Kind::String;
        a.text = std::move(s);
        return a;
    }
    static BridgeArg strings(std::vector<std::string> list) {
        BridgeArg a;
        a.kind = Kind::StringArray;
        a.texts = std::move(list);
        return a;
    }
    static BridgeArg integer(int v) {
        BridgeArg a;
        a.kind = Kind::Int;
        a.value = v;
        return a;
    }
};

/// A static method of the application layer, found by class path
/// ("com/korvanta/kvutil/KvAds"), name and type signature ("()V").
struct StaticMethodInfo {
    std::string classPath;
    std::string methodName;
    std::string signature;
    /// Backend data (the JNI class and method ids, or the registry entry).
    void* classHandle = nullptr;
    void* methodHandle = nullptr;
};

/// How a static method is looked up and called: JNI on Android (and in the
/// JVM tests), an in-process registry on the desktop.
class AppBridgeBackend {
public:
    virtual ~AppBridgeBackend() = default;
    /// Fills the handles; false when the class or method does not exist.
    virtual bool lookup(StaticMethodInfo& info) = 0;
    virtual void callVoid(const StaticMethodInfo& info, const std::vector<BridgeArg>& args) = 0;
    virtual int callInt(const StaticMethodInfo& info, const std::vector<BridgeArg>& args) = 0;
};

/// The engine's application-layer bridge: look up a static method, then call
/// it with strings and ints. A failed lookup makes the caller's operation a
/// silent no-op. Calls are made on the main thread.
class AppBridge {
public:
    /// Installs the backend (not owned); nullptr restores the in-process one.
    static void setBackend(AppBridgeBackend* backend);
    static AppBridgeBackend* getBackend();

    static bool getStaticMethodInfo(StaticMethodInfo& info, const char* classPath,
                                    const char* methodName, const char* signature);
    static void callStaticVoidMethod(const StaticMethodInfo& info,
                                     const std::vector<BridgeArg>& args = {});
    static int callStaticIntMethod(const StaticMethodInfo& info,
                                   const std::vector<BridgeArg>& args = {});
};

}  // namespace engine
