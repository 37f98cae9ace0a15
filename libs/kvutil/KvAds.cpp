/*
 * Forwards banner requests to static methods without arguments or result, ignoring whether they
 * were found.
 */
#include "libs/kvutil/KvAds.h"

#include "libs/kvutil/KvBridgeCall.h"

KvAds* KvAds::sharedAds() {
    static KvAds* ads = new KvAds();
    return ads;
}

void KvAds::showAds() { kvbridge::callVoid(kvbridge::kAdsClass, "showAds", "()V"); }

void KvAds::hideAds() { kvbridge::callVoid(kvbridge::kAdsClass, "hideAds", "()V"); }
