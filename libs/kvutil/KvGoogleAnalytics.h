#pragma once

#include <string>

/// Google Analytics of the application layer
/// ("com/korvanta/kvutil/KvGoogleAnalytics"). No state; a silent no-op when
/// the methods are missing. Main thread.
class KvGoogleAnalytics {
public:
    static KvGoogleAnalytics* sharedAnalytics();

    void sendView(const std::string& screen);
    /// `value` travels as a 32-bit int.
    void sendEvent(const std::string& category, const std::string& action,
                   const std::string& label, long value);
    void setCustomDimension(int index, const std::string& value);
    void setCustomMetric(int index, int value);
    /// `interval` in milliseconds.
    void sendTiming(const std::string& category, int interval, const std::string& name,
                    const std::string& label);

private:
    KvGoogleAnalytics() = default;
};
