#pragma once

#include <jni.h>

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/AppBridge.h"

/// The JNI backend of the application-layer bridge: static methods of the
/// Java application layer, looked up by class path, name and signature.
///
/// `JNI_OnLoad` hands it the JavaVM; a thread that is not attached yet (the
/// engine's main thread) attaches on its first call and detaches when it
/// ends. A missing class or method makes the call a silent no-op (and is
/// looked up only once); a Java exception raised by a lookup or a call is
/// cleared. Strings become new Java strings decoded from their UTF-8 bytes,
/// string lists new String[]. Looked-up classes are kept as global
/// references for the life of the process.
class JniBridgeBackend : public engine::AppBridgeBackend {
public:
    static JniBridgeBackend* getInstance();

    /// Remembers the VM and the class loader of the application layer's
    /// classes (so that threads attached from native code find them too).
    /// Called by JNI_OnLoad on the loading thread.
    void onLoad(JavaVM* vm, JNIEnv* env);

    /// The calling thread's environment, attaching the thread when needed;
    /// nullptr before `onLoad` or when attaching fails.
    JNIEnv* getEnv();

    /// How many methods were asked of the VM so far: each class path, name
    /// and signature once, found or not.
    size_t getVmLookupCount();

    bool lookup(engine::StaticMethodInfo& info) override;
    void callVoid(const engine::StaticMethodInfo& info,
                  const std::vector<engine::BridgeArg>& args) override;
    int callInt(const engine::StaticMethodInfo& info,
                const std::vector<engine::BridgeArg>& args) override;

private:
    struct Method {
        jclass cls = nullptr;    // global reference
        jmethodID id = nullptr;  // nullptr: known to be missing
        std::vector<engine::BridgeArg::Kind> parameters;
        char returnType = 'V';
    };

    JniBridgeBackend() = default;
    jclass findClass(JNIEnv* env, const std::string& classPath);
    jstring newUtf8String(JNIEnv* env, const std::string& text);
    jobjectArray newUtf8StringArray(JNIEnv* env, const std::vector<std::string>& texts);
    /// Converts the arguments and calls; false when they do not match the
    /// method's parameters. `result` receives an int return value.
    bool call(const engine::StaticMethodInfo& info, const std::vector<engine::BridgeArg>& args,
              int* result);
    bool clearException(JNIEnv* env, const char* what, const std::string& name);

    JavaVM* vm_ = nullptr;
    jobject classLoader_ = nullptr;  // global reference
    jmethodID loadClass_ = nullptr;
    jclass stringClass_ = nullptr;  // global reference
    jmethodID stringFromBytes_ = nullptr;
    jstring utf8Name_ = nullptr;  // global reference to "UTF-8"

    using Key = std::tuple<std::string, std::string, std::string>;
    std::mutex mutex_;
    std::map<Key, Method> methods_;
    size_t vmLookups_ = 0;
};
