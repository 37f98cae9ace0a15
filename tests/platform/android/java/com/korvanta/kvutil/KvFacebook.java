package com.korvanta.kvutil;

/**
 * Test double of the Facebook class. Reading the player's requests answers on
 * a thread of its own with the payload the driver set, as the real one does.
 */
public final class KvFacebook {
    private static volatile byte[] requestsToRead;
    private static volatile Thread lastReader;

    private KvFacebook() {}

    public static native void reportEvent(int code);

    public static native void reportEventWithData(int code, byte[] data);

    static void answerReadsWith(byte[] payload) { requestsToRead = payload; }

    static void joinReader() throws InterruptedException {
        Thread reader = lastReader;
        if (reader != null) reader.join();
    }

    public static void nativeSendRequest(String message, String data, String to, int tag) {
        CallLog.record("KvFacebook.nativeSendRequest", message, data, to, tag);
    }

    public static void nativeReadNotifications() {
        CallLog.record("KvFacebook.nativeReadNotifications");
        byte[] payload = requestsToRead;
        if (payload == null) return;
        Thread reader = new Thread(() -> reportEventWithData(4, payload), "facebook-reader");
        lastReader = reader;
        reader.start();
    }

    public static void PublishToWall(String a, String b, String c, String d, String e) {
        CallLog.record("KvFacebook.PublishToWall", a, b, c, d, e);
    }
}
