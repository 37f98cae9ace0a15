package com.korvanta.kvutil;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;
import java.util.concurrent.CountDownLatch;

/**
 * Drives the Android boundary library in a real JVM: reports from several
 * Java threads, serialised Facebook payloads (good and garbage), and every
 * outgoing bridge call, checked against what the doubles recorded.
 *
 * Arguments: the library file, the folder of encoded payloads.
 */
public final class JvmBoundaryDriver {
    private static final int REPORTING_THREADS = 4;
    private static final int REPORTS_PER_THREAD = 300;
    private static final int FIRST_THREAD_TYPE = 1000;
    private static final String GIFT_TEXT = "Caf\u00e9 \u2713 \ud83d\ude00";

    private static int checks = 0;

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        Path payloads = Paths.get(args[1]);
        byte[] list = Files.readAllBytes(payloads.resolve("FBNotificationsList.two-requests.bin"));
        byte[] result = Files.readAllBytes(payloads.resolve("FBRequestResult.three-users.bin"));

        reportsBeforeStartWaitForTheFirstFrame();
        threadsDeliverEveryEventOnceInOrder();
        payloadsArriveDecodedInReportOrder(list, result);
        garbagePayloadsNeverCrash(list, result);
        bridgeCallsReachTheApplicationLayer();
        readRequestsRoundTrip(list);
        System.out.println("JvmBoundaryDriver: " + checks + " checks passed");
    }

    private static void reportsBeforeStartWaitForTheFirstFrame() throws Exception {
        Thread early = new Thread(() -> KvNotificationCenter.reportEvent(5, 128), "early");
        early.start();
        early.join();
        check(NativeTestHooks.pendingCount() == 1, "a report before the start is held");
        NativeTestHooks.startDelivery();
        check(delivered().isEmpty(), "nothing is delivered before a frame");
        NativeTestHooks.runFrames(1);
        expect(delivered(), Arrays.asList("128 5 none"), "reportEvent(5, 128) is type 128 value 5");
    }

    private static void threadsDeliverEveryEventOnceInOrder() throws Exception {
        CountDownLatch go = new CountDownLatch(1);
        List<Thread> threads = new ArrayList<>();
        for (int t = 0; t < REPORTING_THREADS; t++) {
            final int type = FIRST_THREAD_TYPE + t;
            Thread thread = new Thread(() -> {
                try {
                    go.await();
                } catch (InterruptedException e) {
                    return;
                }
                for (int i = 0; i < REPORTS_PER_THREAD; i++) KvNotificationCenter.reportEvent(i, type);
            }, "reporter-" + t);
            threads.add(thread);
            thread.start();
        }
        go.countDown();
        List<String> lines = new ArrayList<>();
        // Frames run on this (main) thread while the reporters are still busy.
        while (threads.stream().anyMatch(Thread::isAlive)) {
            NativeTestHooks.runFrames(1);
            lines.addAll(delivered());
        }
        for (Thread thread : threads) thread.join();
        NativeTestHooks.runFrames(1);
        lines.addAll(delivered());

        int[] next = new int[REPORTING_THREADS];
        for (String line : lines) {
            String[] parts = line.split(" ");
            int thread = Integer.parseInt(parts[0]) - FIRST_THREAD_TYPE;
            int value = Integer.parseInt(parts[1]);
            check(thread >= 0 && thread < REPORTING_THREADS, "unexpected event " + line);
            check(value == next[thread], "thread " + thread + " expected " + next[thread] + " got " + value);
            next[thread]++;
        }
        for (int t = 0; t < REPORTING_THREADS; t++)
            check(next[t] == REPORTS_PER_THREAD, "thread " + t + " delivered " + next[t]);
    }

    private static void payloadsArriveDecodedInReportOrder(byte[] list, byte[] result) {
        KvFacebook.reportEventWithData(4, list);
        KvFacebook.reportEventWithData(3, result);
        KvFacebook.reportEventWithData(4, null);
        KvFacebook.reportEventWithData(4, new byte[0]);
        KvFacebook.reportEventWithData(7, list);
        KvFacebook.reportEvent(1);
        NativeTestHooks.runFrames(1);
        expect(delivered(), Arrays.asList(
                "23 4 list n=2 [req-1|100|Ann|ask_help] [req-2|200|Zo\u00eb " + "\ud83d\ude00|send_help]",
                "23 3 result tag=1 users=100,200,300",
                "23 4 none",
                "23 7 none",
                "23 1 none"),
            "payload events, null array reporting nothing");
    }

    private static void garbagePayloadsNeverCrash(byte[] list, byte[] result) {
        Random random = new Random(20131105L);
        int sent = 0;
        for (int i = 0; i < 300; i++) {
            byte[] bytes = new byte[random.nextInt(64)];
            random.nextBytes(bytes);
            KvFacebook.reportEventWithData(i % 2 == 0 ? 4 : 3, bytes);
            sent++;
        }
        for (int cut = 0; cut < list.length; cut++, sent++)
            KvFacebook.reportEventWithData(4, Arrays.copyOf(list, cut));
        for (int cut = 0; cut < result.length; cut++, sent++)
            KvFacebook.reportEventWithData(3, Arrays.copyOf(result, cut));
        NativeTestHooks.runFrames(1);
        List<String> lines = delivered();
        check(lines.size() == sent, "every garbage payload still reports its code: " + lines.size() + " of " + sent);
        for (String line : lines)
            check(line.startsWith("23 4 ") || line.startsWith("23 3 "), "garbage event " + line);
    }

    private static final List<String> EXPECTED_CALLS = Arrays.asList(
        "SupportMenu.showRateApp()",
        "SupportMenu.showFacebookLike()",
        "SupportMenu.postToFacebookWallWithAppLink(Skykick|I kicked 1 234 points|Keep the ball up|" + GIFT_TEXT + ")",
        "SupportMenu.showExit()",
        "SupportMenu.saveScreenshot()",
        "KvAds.hideAds()",
        "KvAds.showAds()",
        "KvFacebook.nativeSendRequest(Sending you a gift :)|send_help|100,200,300|1)",
        "KvFacebook.PublishToWall(a|b|c|d|e)",
        "KvFacebook.nativeReadNotifications()",
        "KvGoogleAnalytics.sendView(Main Menu)",
        "KvGoogleAnalytics.sendEvent(game|kick|first|42)",
        "KvGoogleAnalytics.setCustomDimension(1|variant 2)",
        "KvGoogleAnalytics.setCustomMetric(2|7)",
        "KvGoogleAnalytics.sendTiming(load|1500|atlas|hd)",
        "KvScoreloop.nativeSubmitScore(1234|0)",
        "KvScoreloop.nativeShowLeaderboardWithBestScore(5678|0)");

    private static void bridgeCallsReachTheApplicationLayer() {
        CallLog.take();
        NativeTestHooks.callBridges();
        expect(CallLog.take(), EXPECTED_CALLS, "calls from the main thread");
        NativeTestHooks.callBridgesFromNativeThread();
        expect(CallLog.take(), EXPECTED_CALLS, "calls from a native thread the VM attaches");
        check(NativeTestHooks.getStoreType() == 7, "getStoreType returns the build type");
        CallLog.take();
        check(NativeTestHooks.callMissing() == 0, "missing classes and methods are not found");
        expect(CallLog.take(), new ArrayList<>(), "calls that do not fit reach nobody");
        int lookups = NativeTestHooks.vmLookups();
        check(NativeTestHooks.callMissing() == 0, "missing ones stay missing");
        check(NativeTestHooks.vmLookups() == lookups, "a missing method is asked of the VM once, not at every call");
    }

    private static void readRequestsRoundTrip(byte[] list) throws Exception {
        KvFacebook.answerReadsWith(list);
        NativeTestHooks.callBridges();
        KvFacebook.joinReader();
        KvFacebook.answerReadsWith(null);
        CallLog.take();
        NativeTestHooks.runFrames(1);
        List<String> lines = delivered();
        check(lines.size() == 1 && lines.get(0).startsWith("23 4 list n=2 [req-1|100|Ann|ask_help]"),
              "a read answered on the application layer's thread arrives at the next frame: " + lines);
    }

    private static List<String> delivered() {
        String text = new String(NativeTestHooks.takeDelivered(), StandardCharsets.UTF_8);
        List<String> lines = new ArrayList<>();
        for (String line : text.split("\n"))
            if (!line.isEmpty()) lines.add(line);
        return lines;
    }

    private static void expect(List<String> actual, List<String> expected, String what) {
        check(actual.equals(expected), what + "\n  expected " + expected + "\n  actual   " + actual);
    }

    private static void check(boolean condition, String what) {
        checks++;
        if (!condition) throw new AssertionError(what);
    }
}
