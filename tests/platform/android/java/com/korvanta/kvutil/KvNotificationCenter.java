package com.korvanta.kvutil;

/** The application layer's way into the native notification queue. */
public final class KvNotificationCenter {
    private KvNotificationCenter() {}

    public static native void reportEvent(int value, int type);
}
