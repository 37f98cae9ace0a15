package com.korvanta.kvutil;

/** Test double of the leaderboard; nativeShowLeaderboard is left out on purpose. */
public final class KvScoreloop {
    private KvScoreloop() {}

    public static void nativeSubmitScore(int score, int mode) {
        CallLog.record("KvScoreloop.nativeSubmitScore", score, mode);
    }

    public static void nativeShowLeaderboardWithBestScore(int score, int mode) {
        CallLog.record("KvScoreloop.nativeShowLeaderboardWithBestScore", score, mode);
    }
}
