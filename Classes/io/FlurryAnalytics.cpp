#include "Classes/io/FlurryAnalytics.h"

#include <vector>

#include "engine/base/String.h"
#include "engine/platform/AppBridge.h"

using engine::BridgeArg;

namespace {

const int kTimedEvent = 1;

void call(const char* method, const char* signature, const std::vector<BridgeArg>& args) {
    engine::StaticMethodInfo info;
    if (!engine::AppBridge::getStaticMethodInfo(info, FlurryAnalytics::kClassPath, method, signature)) return;
    engine::AppBridge::callStaticVoidMethod(info, args);
}

// Keeps "&" and "=" as separators only.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '%') out += "%25";
        else if (c == '&') out += "%26";
        else if (c == '=') out += "%3D";
        else out += c;
    }
    return out;
}

}  // namespace

void FlurryAnalytics::startSession(const std::string& apiKey) {
    call("onStartSession", "(Ljava/lang/String;)V", {BridgeArg::string(apiKey)});
}

void FlurryAnalytics::endSession() { call("onEndSession", "()V", {}); }

void FlurryAnalytics::logEvent(const std::string& name) {
    call("logEvent", "(Ljava/lang/String;)V", {BridgeArg::string(name)});
}

void FlurryAnalytics::logEvent(const std::string& name, engine::Dictionary* parameters) {
    call("logEventWithParameters", "(Ljava/lang/String;Ljava/lang/String;)V",
         {BridgeArg::string(name), BridgeArg::string(encodeParameters(parameters))});
}

void FlurryAnalytics::logTimedEvent(const std::string& name) {
    call("logEvent", "(Ljava/lang/String;I)V", {BridgeArg::string(name), BridgeArg::integer(kTimedEvent)});
}

void FlurryAnalytics::endTimedEvent(const std::string& name) {
    call("endTimedEvent", "(Ljava/lang/String;)V", {BridgeArg::string(name)});
}

std::string FlurryAnalytics::encodeParameters(engine::Dictionary* parameters) {
    std::string out;
    if (!parameters) return out;
    for (const auto& entry : parameters->data()) {
        auto* value = dynamic_cast<engine::String*>(entry.second);
        if (!value) continue;
        if (!out.empty()) out += '&';
        out += escape(entry.first) + "=" + escape(value->getString());
    }
    return out;
}
