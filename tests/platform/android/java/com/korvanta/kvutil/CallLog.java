package com.korvanta.kvutil;

import java.util.ArrayList;
import java.util.List;

/** Every static call the native side made on the test doubles, in order. */
final class CallLog {
    private static final List<String> calls = new ArrayList<>();

    private CallLog() {}

    static synchronized void record(String method, Object... args) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) line.append('|');
            line.append(args[i]);
        }
        calls.add(line.append(')').toString());
    }

    static synchronized List<String> take() {
        List<String> copy = new ArrayList<>(calls);
        calls.clear();
        return copy;
    }
}
