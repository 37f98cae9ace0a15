package com.korvanta.kvutil;

/** Test double of the ad banners; hiding throws, to show exceptions are cleared. */
public final class KvAds {
    private KvAds() {}

    public static void showAds() { CallLog.record("KvAds.showAds"); }

    public static void hideAds() {
        CallLog.record("KvAds.hideAds");
        throw new IllegalStateException("ad view not ready");
    }
}
