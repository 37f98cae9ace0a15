#pragma once

#include <string>
#include <vector>

namespace engine {
class Dictionary;
}

/// The Flurry analytics bridge, native half: forwards each report to the
/// Android half, the application layer's class "com/korvanta/kvutil/KvFlurry",
/// through the engine's application-layer bridge. On a device the
/// application layer implements KvFlurry on the vendor's SDK
/// (platform/android/README.md). A method the application layer lacks makes
/// the report a silent no-op (looked up once). Main thread.
///
/// Static methods of KvFlurry (name, signature, arguments):
/// - "startSession" "(Ljava/lang/String;)V": the API key.
/// - "endSession" "()V".
/// - "logEvent" "(Ljava/lang/String;)V": the event name.
/// - "logEventWithParameters" "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)V":
///   the event name, the parameter keys and their values (same length, in
///   key order).
/// - "logTimedEvent" "(Ljava/lang/String;)V": the event name; the event runs
///   until its end.
/// - "endTimedEvent" "(Ljava/lang/String;)V": the event name.
class FlurryAnalytics {
public:
    static constexpr const char* kClassPath = "com/korvanta/kvutil/KvFlurry";

    static void startSession(const std::string& apiKey);
    static void endSession();
    static void logEvent(const std::string& name);
    /// `parameters` maps keys to `engine::String` values (others are skipped);
    /// not retained.
    static void logEvent(const std::string& name, engine::Dictionary* parameters);
    static void logTimedEvent(const std::string& name);
    static void endTimedEvent(const std::string& name);

    /// The parameters as keys and values, in key order (string values only).
    static void splitParameters(engine::Dictionary* parameters, std::vector<std::string>& keys,
                                std::vector<std::string>& values);
};
