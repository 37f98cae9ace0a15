/*
 * Logs each leaderboard request and forwards it to the Java side through kvbridge::callVoid,
 * without waiting for any result value.
 */
#include "libs/kvutil/KvScoreloop.h"

#include "engine/base/Log.h"
#include "libs/kvutil/KvBridgeCall.h"

using engine::BridgeArg;

KvScoreloop* KvScoreloop::sharedScoreloop() {
    static KvScoreloop* scoreloop = new KvScoreloop();
    return scoreloop;
}

void KvScoreloop::submitScore(int score, int mode) {
    engine::log("onSubmitScore(%d,%d)", score, mode);
    // (II)V stands for two ints and no return value, so score and mode must stay ints and keep
    // this order.
    kvbridge::callVoid(kvbridge::kScoreloopClass, "nativeSubmitScore", "(II)V",
                       {BridgeArg::integer(score), BridgeArg::integer(mode)});
}

void KvScoreloop::showLeaderboardWithBestScore(int score, int mode) {
    engine::log("showLeaderboardWithBestScore(%d,%d)", score, mode);
    kvbridge::callVoid(kvbridge::kScoreloopClass, "nativeShowLeaderboardWithBestScore", "(II)V",
                       {BridgeArg::integer(score), BridgeArg::integer(mode)});
}

void KvScoreloop::showLeaderboard() {
    engine::log("showLeaderboard");
    // The empty parentheses match the omitted argument list.
    kvbridge::callVoid(kvbridge::kScoreloopClass, "nativeShowLeaderboard", "()V");
}
