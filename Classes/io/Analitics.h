#pragma once

#include <string>

#include "Classes/io/DaoRecords.h"

class GameState;

namespace engine {
class Dictionary;
class String;
}  // namespace engine

/// A new autoreleased engine string holding `number` in "%d" form.
engine::String* numberToString(int number);

/// The one place that reports what players do, to Flurry first and then to
/// Google Analytics, and the usage-day counter ("Day-%d") stored in
/// "analytics.protobuff". Reports are fire-and-forget. A process-wide
/// singleton. Main thread.
class Analitics {
public:
    static constexpr const char* kFileName = "analytics.protobuff";
    /// A usage day advances after 12 hours.
    static constexpr long kSecondsPerUsageDay = 43200;

    static Analitics* sharedAnalitics();

    Analitics();
    Analitics(const Analitics&) = delete;
    Analitics& operator=(const Analitics&) = delete;
    virtual ~Analitics();

    /// Loads the day counter; on a first start records the current time as
    /// the start of day 0 and stores it.
    virtual bool init();
    /// Stores the day counter; false when the file was not written.
    virtual bool save();

    /// "Day-%d" with the current usage day, first advancing it by one (and
    /// storing it) when 12 hours have passed since the day began.
    std::string getDay();

    void onApplicationLaunch();
    void onApplicationEnterForeground();
    void onApplicationWillEnterBackground();
    void onSplitTestVariant(int version, int variant);
    void onGameStart();
    void onGameEnd();
    void onGameComplete(GameState* state);
    void logEvent(const std::string& name);
    /// `parameters` is not retained beyond the call.
    void logEventWithParams(const std::string& name, engine::Dictionary* parameters);
    void onAskedFriendsForHelp(int friends);
    void onGivenHelp(int friends);
    void onReceivedHelp(int friends);
    void onBuyUnlock(int index);
    void onUnlockedFeature(int index);
    void onLeaderboard();
    void onAcceptedScoreloop();
    void onShopStart();
    void onShopEnd();
    void onItemPurchase(int type, int level);
    void onShopTutorialOver();
    void onMainMenuTutorialOver();
    void onScoreShareOpened();
    void onShared();
    void onLiked();
    void onRatedOpened();
    void onRatedAccepted();
    void onRatedApp();

    const dao::AnalyticsDao& getRecord() const { return *record_; }

    /// Test hook: forgets the shared instance so the next use loads the day
    /// counter again. Never called by the game.
    static void resetSharedAnaliticsForTesting();

private:
    void startTracking();
    /// An autoreleased dictionary holding "GamesPlayed".
    engine::Dictionary* gamesPlayedParameters();
    void logFriendsEvent(const char* flurryName, const char* gaLabel, int friends);
    void logGamesPlayedEvent(const char* name);

    dao::AnalyticsDao* record_;
};
