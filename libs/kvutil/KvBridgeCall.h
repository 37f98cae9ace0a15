#pragma once

#include <vector>

#include "engine/platform/AppBridge.h"

/// The one funnel of the device-service bridges: looks up a static method of
/// the application layer and calls it. A method that cannot be found makes
/// the call a silent no-op. Main thread.
namespace kvbridge {

/// The package of the application layer's classes.
constexpr const char* kSupportMenuClass = "com/korvanta/kvutil/SupportMenu";
constexpr const char* kAdsClass = "com/korvanta/kvutil/KvAds";
constexpr const char* kFacebookClass = "com/korvanta/kvutil/KvFacebook";
constexpr const char* kGoogleAnalyticsClass = "com/korvanta/kvutil/KvGoogleAnalytics";
constexpr const char* kScoreloopClass = "com/korvanta/kvutil/KvScoreloop";

/// Calls a void static method; false when it was not found.
bool callVoid(const char* classPath, const char* method, const char* signature,
              const std::vector<engine::BridgeArg>& args = {});

/// Calls an int static method; `fallback` when it was not found.
int callInt(const char* classPath, const char* method, const char* signature, int fallback,
            const std::vector<engine::BridgeArg>& args = {});

}  // namespace kvbridge
