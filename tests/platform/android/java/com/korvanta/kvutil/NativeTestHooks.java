package com.korvanta.kvutil;

/** Test-only natives of the test variant of the boundary library. */
final class NativeTestHooks {
    private NativeTestHooks() {}

    static native void startDelivery();

    static native void runFrames(int frames);

    static native int pendingCount();

    static native byte[] takeDelivered();

    static native void callBridges();

    static native void callBridgesFromNativeThread();

    static native int getStoreType();

    static native int callMissing();

    static native int vmLookups();
}
