/*
 * Calls static Java methods for the engine in two steps. onLoad stores the VM, the string helpers
 * and a class loader, which the later steps rely on. lookup then turns a class path, name and
 * signature into a cached Method and leaves its address in the StaticMethodInfo. callVoid and
 * callInt both go through call, which checks the arguments against the parsed signature, converts
 * them inside a local reference frame and invokes the method. The mutex covers the method cache
 * and its counter, while each thread gets its own JNIEnv from getEnv.
 */
#include "platform/android/JniBridgeBackend.h"

#include <pthread.h>

#include "engine/base/Log.h"

using engine::BridgeArg;

namespace {

const jint kJniVersion = JNI_VERSION_1_6;
// A class of the application layer that is always present; its loader finds
// the others from threads attached by native code, whose default loader is
// the system one.
const char* const kAnchorClass = "com/korvanta/kvutil/KvFacebook";
const char* const kStringSignature = "Ljava/lang/String;";
const char* const kStringArraySignature = "[Ljava/lang/String;";

// Compares without copying; text shorter than the prefix simply does not match. `at` must not lie
// beyond the end of the text, or compare throws; the parser's loop condition ensures this.
bool startsWith(const std::string& text, size_t at, const char* prefix) {
    return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Detaches a thread that the backend attached, when the thread ends.
pthread_key_t attachedThreadKey;
pthread_once_t attachedThreadKeyOnce = PTHREAD_ONCE_INIT;

// Runs as the key's destructor on the ending thread itself, as DetachCurrentThread requires.
// pthreads calls it only where the stored value is not null, so threads that getEnv did not attach
// are left alone.
void detachThread(void* vm) {
    static_cast<JavaVM*>(vm)->DetachCurrentThread();
}
void makeAttachedThreadKey() {
    pthread_key_create(&attachedThreadKey, detachThread);
}

// Parses "(ILjava/lang/String;)V" into parameter kinds and the return type;
// false for any type the bridge cannot pass.
bool parseSignature(const std::string& signature, std::vector<BridgeArg::Kind>& parameters,
                    char& returnType) {
    parameters.clear();
    if (signature.empty() || signature[0] != '(') return false;
    size_t i = 1;
    while (i < signature.size() && signature[i] != ')') {
        if (signature[i] == 'I') {
            parameters.push_back(BridgeArg::Kind::Int);
            ++i;
        } else if (startsWith(signature, i, kStringSignature)) {
            parameters.push_back(BridgeArg::Kind::String);
            i += std::char_traits<char>::length(kStringSignature);
        } else if (startsWith(signature, i, kStringArraySignature)) {
            parameters.push_back(BridgeArg::Kind::StringArray);
            i += std::char_traits<char>::length(kStringArraySignature);
        } else {
            return false;
        }
    }
    if (i + 2 != signature.size()) return false;
    returnType = signature[i + 1];
    return returnType == 'V' || returnType == 'I';
}

}  // namespace

JniBridgeBackend* JniBridgeBackend::getInstance() {
    // Made once and not deleted here, so no static destructor takes it away while other threads
    // still call Java.
    static JniBridgeBackend* backend = new JniBridgeBackend();
    return backend;
}

void JniBridgeBackend::onLoad(JavaVM* vm, JNIEnv* env) {
    vm_ = vm;
    // The key must exist before getEnv stores a value under it; pthread_once keeps a repeated load
    // from creating a second one.
    pthread_once(&attachedThreadKeyOnce, makeAttachedThreadKey);

    jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass) {
        // Local references end when the native call returns, so what is kept in members has to be
        // a global reference. Method IDs are not references and are stored as they are.
        stringClass_ = static_cast<jclass>(env->NewGlobalRef(stringClass));
        stringFromBytes_ = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
        jstring utf8 = env->NewStringUTF("UTF-8");
        if (utf8) utf8Name_ = static_cast<jstring>(env->NewGlobalRef(utf8));
        env->DeleteLocalRef(utf8);
        env->DeleteLocalRef(stringClass);
    }
    // A failure above leaves an exception pending, and FindClass must not be called with one. The
    // members that stayed null make newUtf8String return null later.
    clearException(env, "preparing strings", "java/lang/String");

    jclass anchor = env->FindClass(kAnchorClass);
    if (!anchor) {
        // Without the anchor there is no loader to remember, and findClass then relies on
        // FindClass alone.
        env->ExceptionClear();
        return;
    }
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getLoader =
        classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;")
                   : nullptr;
    jobject loader = getLoader ? env->CallObjectMethod(anchor, getLoader) : nullptr;
    // An exception from getClassLoader has to be ruled out before more classes are looked up; it
    // is cleared and logged below.
    if (loader && !env->ExceptionCheck()) {
        jclass loaderClass = env->FindClass("java/lang/ClassLoader");
        if (loaderClass) {
            loadClass_ =
                env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
            classLoader_ = env->NewGlobalRef(loader);
            env->DeleteLocalRef(loaderClass);
        }
    }
    clearException(env, "finding the class loader of", kAnchorClass);
    if (loader) env->DeleteLocalRef(loader);
    if (classClass) env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(anchor);
}

JNIEnv* JniBridgeBackend::getEnv() {
    if (!vm_) return nullptr;
    JNIEnv* env = nullptr;
    jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (state == JNI_OK) return env;
    // Only a detached thread is attached. Any other state, such as an unsupported version, gives
    // no environment.
    if (state != JNI_EDETACHED) return nullptr;
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        engine::logError("JNI: could not attach the thread");
        return nullptr;
    }
    // The value only has to be non-null for detachThread to run at thread end; it is the VM
    // because the destructor needs it. A thread that was already attached returned earlier and is
    // not detached here.
    pthread_setspecific(attachedThreadKey, vm_);
    return env;
}

bool JniBridgeBackend::clearException(JNIEnv* env, const char* what, const std::string& name) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    engine::logWarning("JNI: exception while %s %s cleared", what, name.c_str());
    return true;
}

// Returns a local reference that the caller deletes, or null with no exception left pending.
jclass JniBridgeBackend::findClass(JNIEnv* env, const std::string& classPath) {
    jclass cls = env->FindClass(classPath.c_str());
    if (cls) return cls;
    env->ExceptionClear();
    if (!classLoader_ || !loadClass_) return nullptr;
    // FindClass takes slashes but ClassLoader.loadClass takes dots: "java/lang/String" becomes
    // "java.lang.String".
    std::string dotted = classPath;
    for (char& c : dotted)
        if (c == '/') c = '.';
    jstring name = newUtf8String(env, dotted);
    if (!name) return nullptr;
    cls = static_cast<jclass>(env->CallObjectMethod(classLoader_, loadClass_, name));
    env->DeleteLocalRef(name);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return cls;
}

jstring JniBridgeBackend::newUtf8String(JNIEnv* env, const std::string& text) {
    // new String(bytes, "UTF-8") decodes standard UTF-8 (four-byte characters
    // included) and replaces malformed bytes; NewStringUTF expects the JVM's
    // modified UTF-8 and must not be given arbitrary bytes.
    if (!stringClass_ || !stringFromBytes_ || !utf8Name_) return nullptr;
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(text.size()));
    if (!bytes) {
        env->ExceptionClear();
        return nullptr;
    }
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()),
                            reinterpret_cast<const jbyte*>(text.data()));
    auto result =
        static_cast<jstring>(env->NewObject(stringClass_, stringFromBytes_, bytes, utf8Name_));
    env->DeleteLocalRef(bytes);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return result;
}

// Gives a local reference, or null if any element cannot be made. On that path the unfinished
// array is left to the local frame that call has pushed.
jobjectArray JniBridgeBackend::newUtf8StringArray(JNIEnv* env,
                                                  const std::vector<std::string>& texts) {
    jobjectArray array =
        env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass_, nullptr);
    if (!array) {
        env->ExceptionClear();
        return nullptr;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        jstring text = newUtf8String(env, texts[i]);
        if (!text) return nullptr;
        env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
        // The array holds the string by now, so a long list does not pile up local references.
        env->DeleteLocalRef(text);
    }
    return array;
}

size_t JniBridgeBackend::getVmLookupCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return vmLookups_;
}

bool JniBridgeBackend::lookup(engine::StaticMethodInfo& info) {
    JNIEnv* env = getEnv();
    if (!env) return false;
    Key key{info.classPath, info.methodName, info.signature};
    // Held through the whole lookup, so two threads asking for the same new method resolve and
    // count it once.
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = methods_.find(key);
    if (found == methods_.end()) {
        // A method that is not there is remembered as missing: looking it up
        // again would raise and clear a Java exception on every call.
        Method method;
        ++vmLookups_;
        if (!parseSignature(info.signature, method.parameters, method.returnType)) {
            engine::logError("JNI: unsupported signature %s for %s.%s", info.signature.c_str(),
                             info.classPath.c_str(), info.methodName.c_str());
        } else if (jclass cls = findClass(env, info.classPath)) {
            method.id =
                env->GetStaticMethodID(cls, info.methodName.c_str(), info.signature.c_str());
            if (method.id)
                method.cls = static_cast<jclass>(env->NewGlobalRef(cls));
            else
                env->ExceptionClear();
            env->DeleteLocalRef(cls);
        }
        // Stored even when the ID is null, which is how a missing method is remembered. Map nodes
        // do not move on later insertions, so the address handed out as methodHandle stays valid
        // and call can read it without the mutex.
        found = methods_.emplace(key, method).first;
    }
    if (!found->second.id) return false;
    info.classHandle = found->second.cls;
    info.methodHandle = &found->second;
    return true;
}

// True means that the Java method was invoked, even if it threw; `result` is written only after a
// normal int return.
bool JniBridgeBackend::call(const engine::StaticMethodInfo& info,
                            const std::vector<BridgeArg>& args, int* result) {
    const auto* method = static_cast<const Method*>(info.methodHandle);
    if (!method || !method->cls || !method->id) return false;
    JNIEnv* env = getEnv();
    if (!env) return false;
    if (args.size() != method->parameters.size()) {
        engine::logError("JNI: %s.%s takes %zu arguments, given %zu", info.classPath.c_str(),
                         info.methodName.c_str(), method->parameters.size(), args.size());
        return false;
    }
    // A frame of its own: the main thread is attached from native code, so
    // its local references would otherwise live until it ends.
    jint references = static_cast<jint>(args.size()) + 4;
    // Each list element may need a reference too: two arguments, one of them a list of three
    // texts, ask for 2 + 4 + 3 = 9.
    for (const BridgeArg& arg : args) references += static_cast<jint>(arg.texts.size());
    if (env->PushLocalFrame(references) != JNI_OK) {
        env->ExceptionClear();
        return false;
    }
    std::vector<jvalue> values(args.size());
    bool ready = true;
    for (size_t i = 0; i < args.size() && ready; ++i) {
        // The A-form calls do not check argument types, so a wrong kind must be stopped here.
        if (args[i].kind != method->parameters[i]) {
            engine::logError("JNI: argument %zu of %s.%s has the wrong kind", i,
                             info.classPath.c_str(), info.methodName.c_str());
            ready = false;
        } else if (args[i].kind == BridgeArg::Kind::String) {
            values[i].l = newUtf8String(env, args[i].text);
            ready = values[i].l != nullptr;
        } else if (args[i].kind == BridgeArg::Kind::StringArray) {
            values[i].l = newUtf8StringArray(env, args[i].texts);
            ready = values[i].l != nullptr;
        } else {
            values[i].i = static_cast<jint>(args[i].value);
        }
    }
    if (ready) {
        if (method->returnType == 'I') {
            jint value = env->CallStaticIntMethodA(method->cls, method->id, values.data());
            if (!clearException(env, "calling", info.classPath + "." + info.methodName) && result)
                *result = value;
        } else {
            env->CallStaticVoidMethodA(method->cls, method->id, values.data());
            clearException(env, "calling", info.classPath + "." + info.methodName);
        }
    }
    // Frees every reference made for the arguments at once, also when a conversion failed halfway.
    env->PopLocalFrame(nullptr);
    return ready;
}

void JniBridgeBackend::callVoid(const engine::StaticMethodInfo& info,
                                const std::vector<BridgeArg>& args) {
    call(info, args, nullptr);
}

int JniBridgeBackend::callInt(const engine::StaticMethodInfo& info,
                              const std::vector<BridgeArg>& args) {
    // Stays 0 when the call is not made, when Java throws, or when the method returns void.
    int result = 0;
    call(info, args, &result);
    return result;
}
