/*
 * Forwards each analytics report to a static-style call on the Java side through
 * kvbridge::callVoid, keeping nothing here between calls. Every method names the Java method, its
 * JNI signature and an argument list, and the three must agree in order and type, since the
 * compiler cannot check the signature string against the list.
 */
#include "libs/kvutil/KvGoogleAnalytics.h"

#include "libs/kvutil/KvBridgeCall.h"

using engine::BridgeArg;

KvGoogleAnalytics* KvGoogleAnalytics::sharedAnalytics() {
    static KvGoogleAnalytics* analytics = new KvGoogleAnalytics();
    return analytics;
}

void KvGoogleAnalytics::sendView(const std::string& screen) {
    kvbridge::callVoid(kvbridge::kGoogleAnalyticsClass, "sendView", "(Ljava/lang/String;)V",
                       {BridgeArg::string(screen)});
}

// The signature ends its parameters with I, a 32-bit Java int, so the value is narrowed first;
// where long has 64 bits, 4294967297 arrives as 1.
void KvGoogleAnalytics::sendEvent(const std::string& category, const std::string& action,
                                  const std::string& label, long value) {
    kvbridge::callVoid(kvbridge::kGoogleAnalyticsClass, "sendEvent",
                       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                       {BridgeArg::string(category), BridgeArg::string(action),
                        BridgeArg::string(label), BridgeArg::integer(static_cast<int>(value))});
}

void KvGoogleAnalytics::setCustomDimension(int index, const std::string& value) {
    kvbridge::callVoid(kvbridge::kGoogleAnalyticsClass, "setCustomDimension",
                       "(ILjava/lang/String;)V",
                       {BridgeArg::integer(index), BridgeArg::string(value)});
}

void KvGoogleAnalytics::setCustomMetric(int index, int value) {
    kvbridge::callVoid(kvbridge::kGoogleAnalyticsClass, "setCustomMetric", "(II)V",
                       {BridgeArg::integer(index), BridgeArg::integer(value)});
}

// The interval sits second, between two strings, in both the signature and the list; moving it in
// one alone would break the match.
void KvGoogleAnalytics::sendTiming(const std::string& category, int interval,
                                   const std::string& name, const std::string& label) {
    kvbridge::callVoid(kvbridge::kGoogleAnalyticsClass, "sendTiming",
                       "(Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;)V",
                       {BridgeArg::string(category), BridgeArg::integer(interval),
                        BridgeArg::string(name), BridgeArg::string(label)});
}
