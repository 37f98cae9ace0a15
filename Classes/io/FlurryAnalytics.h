#pragma once

#include <string>

namespace engine {
class Dictionary;
}

/// The Flurry analytics bridge: forwards each report to the application
/// layer's class "com/flurry/android/FlurryAgent" through the engine's
/// application-layer bridge. A method the application layer lacks makes the
/// report a silent no-op. Main thread.
///
/// Static methods called (class path, name, signature):
/// - "onStartSession" "(Ljava/lang/String;)V": the API key.
/// - "onEndSession" "()V".
/// - "logEvent" "(Ljava/lang/String;)V": the event name.
/// - "logEvent" "(Ljava/lang/String;I)V": the event name and 1, a timed event.
/// - "logEventWithParameters" "(Ljava/lang/String;Ljava/lang/String;)V": the
///   event name and the parameters as "key=value&key=value" in key order, with
///   "%", "&" and "=" inside keys and values written as %25, %26 and %3D.
/// - "endTimedEvent" "(Ljava/lang/String;)V": the event name.
class FlurryAnalytics {
public:
    static constexpr const char* kClassPath = "com/flurry/android/FlurryAgent";

    static void startSession(const std::string& apiKey);
    static void endSession();
    static void logEvent(const std::string& name);
    /// `parameters` maps keys to `engine::String` values (others are skipped);
    /// not retained.
    static void logEvent(const std::string& name, engine::Dictionary* parameters);
    static void logTimedEvent(const std::string& name);
    static void endTimedEvent(const std::string& name);

    /// The parameters in the one-string form described above.
    static std::string encodeParameters(engine::Dictionary* parameters);
};
