/*
 * Translates game events into reports for Flurry and Google Analytics and keeps a persisted count
 * of usage days. Handlers with parameters start from gamesPlayedParameters(), add their own values
 * as engine strings and hand the dictionary to FlurryAnalytics. The games-played figure is read
 * from Player at the moment of the call, so a caller must update Player before it reports. The day
 * counter lives in record_: init() loads or seeds it, and getDay(), called on launch and on return
 * to the foreground, advances and saves it.
 */
#include "Classes/io/Analitics.h"

#include <algorithm>
#include <climits>
#include <ctime>

#include "Classes/io/BallInventory.h"
#include "Classes/io/FlurryAnalytics.h"
#include "Classes/io/Player.h"
#include "Classes/io/RecordFile.h"
#include "engine/base/Clock.h"
#include "engine/base/String.h"
#include "libs/kvutil/Formatting.h"
#include "libs/kvutil/KvGoogleAnalytics.h"
#include "libs/localized-strings/StringsPropertiesLoader.h"

namespace {

const char* const kFlurryKeyProperty = "FlurryAndroid";
const char* const kGamesPlayed = "GamesPlayed";

// These numbers are the indexes by which Google Analytics tells custom dimensions apart, so
// renumbering them would mix new values with older ones of another meaning.
enum Dimension { kSplitTestDimension = 1, kGamesBeforeDimension = 2, kDayDimension = 3, kFeatureDimension = 4 };
enum Metric { kGamesStartedMetric = 1 };

// Returns a reference to the pointer itself, so that both the getter and the test hook can assign
// it.
Analitics*& sharedInstance() {
    static Analitics* instance = nullptr;
    return instance;
}

KvGoogleAnalytics* ga() { return KvGoogleAnalytics::sharedAnalytics(); }

// Dimensions take a std::string; dictionary values need the engine string object from
// numberToString() instead.
std::string decimal(int n) { return std::to_string(n); }

}  // namespace

Analitics* Analitics::sharedAnalitics() {
    Analitics*& instance = sharedInstance();
    if (!instance) {
        // The pointer is stored before init() runs, so a nested call during init() would get this
        // object and not build a second one.
        instance = new Analitics();
        instance->init();
    }
    return instance;
}

void Analitics::resetSharedAnaliticsForTesting() {
    delete sharedInstance();
    sharedInstance() = nullptr;
}

Analitics::Analitics() : record_(new dao::AnalyticsDao()) {}

Analitics::~Analitics() { delete record_; }

bool Analitics::init() {
    // A missing or unreadable file starts the first usage day now. With a start of 0, the first
    // getDay() would report Day-1 instead of Day-0.
    if (!parseFromFile(kFileName, *record_)) {
        record_->set_timeforcurrentday(static_cast<int64_t>(engine::wallClockNow()));
        save();
    }
    // Succeeds even if the seed could not be written; the counter then works from memory.
    return true;
}

bool Analitics::save() { return serializeToFile(kFileName, *record_); }

std::string Analitics::getDay() {
    int64_t now = static_cast<int64_t>(engine::wallClockNow());
    int64_t start = record_->timeforcurrentday();
    // A stored day below 0 is not one this game wrote: it counts from 0.
    int day = std::max(record_->day(), 0);
    // At most one step per call, and only forwards in time. The stored start
    // may be anything: a difference too large for 64 bits is certainly more
    // than a usage day.
    int64_t elapsed = 0;
    // On overflow elapsed holds a wrapped value and must not be used. The sign of start then tells
    // the direction: a negative start lies far in the past, a positive one far in the future,
    // which must not advance the day.
    bool huge = __builtin_sub_overflow(now, start, &elapsed);
    // With a start of 1000, a call at 44199 stays on the same day and one at 44200 advances it. A
    // clock set back gives a negative elapsed time and changes nothing.
    if ((huge && start < 0) || (!huge && elapsed >= kSecondsPerUsageDay)) {
        if (day < INT_MAX) ++day;
        record_->set_day(day);
        // The new day begins now, not at start + 43200, so unused time is dropped: after a week
        // away, Day-4 becomes Day-5, and the next step needs another 12 hours.
        record_->set_timeforcurrentday(now);
        save();
    }
    return "Day-" + decimal(day);
}

// Runs on launch and on each return to the foreground, because going to the background ends the
// Flurry session.
void Analitics::startTracking() {
    FlurryAnalytics::startSession(StringsPropertiesLoader::sharedLoader()->getString(kFlurryKeyProperty, ""));
}

engine::Dictionary* Analitics::gamesPlayedParameters() {
    engine::Dictionary* parameters = engine::Dictionary::create();
    // The value must be an engine string: FlurryAnalytics::splitParameters() drops other objects
    // without notice.
    parameters->setObject(numberToString(Player::sharedPlayer()->getGamesPlayed()), kGamesPlayed);
    return parameters;
}

void Analitics::logGamesPlayedEvent(const char* name) { logEventWithParams(name, gamesPlayedParameters()); }

// Flurry gets the friend count as text beside the games played; Google Analytics gets it as the
// numeric value of the event.
void Analitics::logFriendsEvent(const char* flurryName, const char* gaLabel, int friends) {
    engine::Dictionary* parameters = gamesPlayedParameters();
    parameters->setObject(numberToString(friends), "FriendNum");
    logEventWithParams(flurryName, parameters);
    ga()->sendEvent("social_event", "friends", gaLabel, friends);
}

void Analitics::onApplicationLaunch() {
    startTracking();
    ga()->setCustomDimension(kDayDimension, getDay());
}

void Analitics::onApplicationEnterForeground() {
    startTracking();
    // Refreshed here as well as on launch, so a process that stays alive past the 12-hour mark
    // still moves to the next day.
    ga()->setCustomDimension(kDayDimension, getDay());
}

void Analitics::onApplicationWillEnterBackground() { FlurryAnalytics::endSession(); }

// Both numbers share one dimension: version 3 with variant 1 is sent as "3-1".
void Analitics::onSplitTestVariant(int version, int variant) {
    ga()->setCustomDimension(kSplitTestDimension, decimal(version) + "-" + decimal(variant));
}

void Analitics::onGameStart() {
    // Player raises this counter in onGameFinished(), so it does not yet include the game now
    // starting: after 7 finished games the dimension is "7".
    int gamesPlayed = Player::sharedPlayer()->getGamesPlayed();
    logGamesPlayedEvent("Play");
    ga()->sendView("Game Screen");
    ga()->setCustomDimension(kGamesBeforeDimension, decimal(gamesPlayed));
    ga()->sendEvent("ui_event", "press", "Play", 1);
    ga()->setCustomMetric(kGamesStartedMetric, 1);
}

void Analitics::onGameEnd() {}

void Analitics::onGameComplete(GameState*) {}

void Analitics::logEvent(const std::string& name) { FlurryAnalytics::logEvent(name); }

void Analitics::logEventWithParams(const std::string& name, engine::Dictionary* parameters) {
    FlurryAnalytics::logEvent(name, parameters);
}

void Analitics::onAskedFriendsForHelp(int friends) { logFriendsEvent("AskedHelp", "asked_for_help", friends); }

void Analitics::onGivenHelp(int friends) { logFriendsEvent("GivenHelp", "given_help", friends); }

void Analitics::onReceivedHelp(int friends) { logFriendsEvent("ReceivedHelp", "received_help", friends); }

// The item index goes to Flurry only; the Google Analytics event counts the purchase without
// saying which item it was.
void Analitics::onBuyUnlock(int index) {
    engine::Dictionary* parameters = gamesPlayedParameters();
    parameters->setObject(numberToString(index), "unlockItemIndex");
    logEventWithParams("BuyUnlock", parameters);
    ga()->sendEvent("ui_event", "buy", "buy_unlock", 0);
}

void Analitics::onUnlockedFeature(int index) {
    engine::Dictionary* parameters = gamesPlayedParameters();
    parameters->setObject(numberToString(index), "FeatureIndex");
    logEventWithParams("FeatureUnlocked", parameters);
    // The event below names no feature, so the index reaches Google Analytics through this
    // dimension.
    ga()->setCustomDimension(kFeatureDimension, decimal(index));
    ga()->sendEvent("game", "unlocked", "Feature-Unlocked", 1);
}

void Analitics::onLeaderboard() {
    logGamesPlayedEvent("Leaderboard-Open");
    ga()->sendEvent("ui_event", "press", "Leaderboard", 1);
}

void Analitics::onAcceptedScoreloop() {
    logGamesPlayedEvent("Leaderboard-Accepted");
    ga()->sendEvent("scoreloop", "accepted", "Leaderboard-accepted", 1);
}

void Analitics::onShopStart() {
    FlurryAnalytics::logTimedEvent("Shop");
    ga()->sendView("Shop Screen");
}

// The name must equal the one given to logTimedEvent() in onShopStart(), as it is all that links
// the end to the running event.
void Analitics::onShopEnd() { FlurryAnalytics::endTimedEvent("Shop"); }

void Analitics::onItemPurchase(int type, int level) {
    engine::Dictionary* parameters = gamesPlayedParameters();
    // Counts purchases, not types: two levels of one upgrade count as 2. The current purchase is
    // included only if the caller has already added it to OwnedItems.
    parameters->setObject(numberToString(BallInventory::sharedInventory()->getOwnedItems()->getOwnedItemsCount()),
                          "OwnedItems");
    parameters->setObject(numberToString(type), "Type");
    parameters->setObject(numberToString(level), "Level");
    logEventWithParams("Buy Item", parameters);
    ga()->sendEvent("shop", "buy", "item", level);
}

void Analitics::onShopTutorialOver() {}

void Analitics::onMainMenuTutorialOver() { ga()->sendEvent("ui_event", "press", "Tutorial-Main", 1); }

void Analitics::onScoreShareOpened() { logGamesPlayedEvent("Score share opened"); }

void Analitics::onShared() { logGamesPlayedEvent("Score shared"); }

void Analitics::onLiked() { logGamesPlayedEvent("Liked won"); }

void Analitics::onRatedOpened() {
    logGamesPlayedEvent("Rated opened");
    ga()->sendEvent("ui_event", "press", "rate-opened", 1);
}

void Analitics::onRatedAccepted() {
    logGamesPlayedEvent("Rated accepted");
    ga()->sendEvent("ui_event", "press", "rate-accepted", 1);
}

void Analitics::onRatedApp() {
    logGamesPlayedEvent("Rated");
    ga()->sendEvent("ui_event", "complete", "rate-completed", 1);
}
