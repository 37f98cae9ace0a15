/*
 * Forwards analytics calls to static Java methods through the engine's bridge. Each public method
 * pairs a method name with its JNI signature and arguments, and the local call() adds the class
 * path. Parameters are first flattened into two parallel string arrays, since the bridge call
 * carries no dictionary.
 */
#include "Classes/io/FlurryAnalytics.h"

#include "engine/base/String.h"
#include "libs/kvutil/KvBridgeCall.h"

using engine::BridgeArg;

namespace {

// JNI signature of a method that takes one String and returns void. It must match the Java
// declaration exactly, or the method is not found.
const char* const kName = "(Ljava/lang/String;)V";

void call(const char* method, const char* signature, const std::vector<BridgeArg>& args) {
    kvbridge::callVoid(FlurryAnalytics::kClassPath, method, signature, args);
}

}  // namespace

void FlurryAnalytics::startSession(const std::string& apiKey) {
    call("startSession", kName, {BridgeArg::string(apiKey)});
}

void FlurryAnalytics::endSession() {
    call("endSession", "()V", {});
}

void FlurryAnalytics::logEvent(const std::string& name) {
    call("logEvent", kName, {BridgeArg::string(name)});
}

void FlurryAnalytics::logEvent(const std::string& name, engine::Dictionary* parameters) {
    std::vector<std::string> keys, values;
    // A null dictionary leaves both arrays empty, and the event is still sent.
    splitParameters(parameters, keys, values);
    call("logEventWithParameters", "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)V",
         {BridgeArg::string(name), BridgeArg::strings(std::move(keys)),
          BridgeArg::strings(std::move(values))});
}

void FlurryAnalytics::logTimedEvent(const std::string& name) {
    call("logTimedEvent", kName, {BridgeArg::string(name)});
}

void FlurryAnalytics::endTimedEvent(const std::string& name) {
    call("endTimedEvent", kName, {BridgeArg::string(name)});
}

void FlurryAnalytics::splitParameters(engine::Dictionary* parameters,
                                      std::vector<std::string>& keys,
                                      std::vector<std::string>& values) {
    // Cleared before the null check, so reused vectors never keep entries from an earlier call.
    keys.clear();
    values.clear();
    if (!parameters) return;
    for (const auto& entry : parameters->data()) {
        auto* value = dynamic_cast<engine::String*>(entry.second);
        // Skips key and value together, which keeps both arrays the same length and in step.
        if (!value) continue;
        keys.push_back(entry.first);
        values.push_back(value->getString());
    }
}
