package com.korvanta.kvutil;

import java.util.ArrayList;
import java.util.List;

/** Test double of the Flurry half: every call, with the thread it came on. */
public final class KvFlurry {
    private static final List<String> calls = new ArrayList<>();

    private KvFlurry() {}

    private static synchronized void record(String call) {
        calls.add(Thread.currentThread().getName() + ": " + call);
    }

    static synchronized List<String> take() {
        List<String> copy = new ArrayList<>(calls);
        calls.clear();
        return copy;
    }

    public static void startSession(String apiKey) { record("startSession(" + apiKey + ")"); }

    public static void endSession() { record("endSession()"); }

    public static void logEvent(String name) { record("logEvent(" + name + ")"); }

    public static void logEventWithParameters(String name, String[] keys, String[] values) {
        StringBuilder line = new StringBuilder("logEvent(").append(name);
        for (int i = 0; i < keys.length; i++)
            line.append(i == 0 ? "|" : "&").append(keys[i]).append('=').append(i < values.length ? values[i] : "?");
        if (keys.length != values.length) line.append("|values:").append(values.length);
        record(line.append(')').toString());
    }

    public static void logTimedEvent(String name) { record("logTimedEvent(" + name + ")"); }

    public static void endTimedEvent(String name) { record("endTimedEvent(" + name + ")"); }
}
