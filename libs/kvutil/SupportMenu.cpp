/*
 * Turns each call into a bridge call named by a class, a method and a JNI signature, and keeps no
 * state of its own.
 */
#include "libs/kvutil/SupportMenu.h"

#include "libs/kvutil/KvBridgeCall.h"

using engine::BridgeArg;

namespace {
const int kUnknownStoreType = 0;
}

void SupportMenu::showRateApp() { kvbridge::callVoid(kvbridge::kSupportMenuClass, "showRateApp", "()V"); }

void SupportMenu::showLike() {
    kvbridge::callVoid(kvbridge::kSupportMenuClass, "showFacebookLike", "()V");
}

void SupportMenu::postToFacebookWallWithAppLink(const std::string& appName,
                                                const std::string& caption,
                                                const std::string& description,
                                                const std::string& message) {
    // The signature declares four strings and no result, so the argument list must hold exactly
    // four strings in this order; a new parameter has to be added to both.
    kvbridge::callVoid(kvbridge::kSupportMenuClass, "postToFacebookWallWithAppLink",
                       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                       {BridgeArg::string(appName), BridgeArg::string(caption),
                        BridgeArg::string(description), BridgeArg::string(message)});
}

void SupportMenu::showExit() { kvbridge::callVoid(kvbridge::kSupportMenuClass, "showExit", "()V"); }

int SupportMenu::getStoreType() {
    // The build type is handed on unchanged as the store type; the last argument is the fallback
    // result.
    return kvbridge::callInt(kvbridge::kSupportMenuClass, "getBuildType", "()I", kUnknownStoreType);
}

void SupportMenu::saveScreenshot() {
    kvbridge::callVoid(kvbridge::kSupportMenuClass, "saveScreenshot", "()V");
}
