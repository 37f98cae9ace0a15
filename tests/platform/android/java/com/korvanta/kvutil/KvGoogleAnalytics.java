package com.korvanta.kvutil;

/** Test double of Google Analytics. */
public final class KvGoogleAnalytics {
    private KvGoogleAnalytics() {}

    public static void sendView(String screen) { CallLog.record("KvGoogleAnalytics.sendView", screen); }

    public static void sendEvent(String category, String action, String label, int value) {
        CallLog.record("KvGoogleAnalytics.sendEvent", category, action, label, value);
    }

    public static void setCustomDimension(int index, String value) {
        CallLog.record("KvGoogleAnalytics.setCustomDimension", index, value);
    }

    public static void setCustomMetric(int index, int value) {
        CallLog.record("KvGoogleAnalytics.setCustomMetric", index, value);
    }

    public static void sendTiming(String category, int interval, String name, String label) {
        CallLog.record("KvGoogleAnalytics.sendTiming", category, interval, name, label);
    }
}
