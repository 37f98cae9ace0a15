/*
 * Holds the player's coins, counters, settings and feature progress in one protobuf record and
 * applies the rules that change them. onGameFinished() is the main path: it updates the totals,
 * moves the feature bar, unlocks a feature when the bar is full, pays the coins, saves, and
 * submits a new best score. The handlers for one-time prizes check a flag, pay, save and then
 * queue a notification. Reports to Analitics read this same object back for the games played, so
 * counters have to be current before a report is made.
 */
#include "Classes/io/Player.h"

#include <algorithm>
#include <climits>

#include "Classes/GameState.h"
#include "Classes/io/Analitics.h"
#include "Classes/io/RecordFile.h"
#include "engine/base/Log.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationEvent.h"
#include "libs/kvutil/KvNotificationType.h"
#include "libs/kvutil/KvScoreloop.h"

namespace {

const int kStartCoins = 200;
const int kPrizeForLike = 1000;
const int kPrizeForNotify = 2000;
const int kPrizeForRate = 2000;
const int kSmileysForRocketKick = 2;
const int kSmileysForLaterFeatures = 3;
// Games needed to fill the bar for a feature. They are floats so that the fill percentage is not
// an integer division.
const float kGamesForRocketKick = 35.f;
const float kGamesForBulletTime = 45.f;
const float kGamesForOtherFeatures = 30.f;
// Coins per finished game: (score / 100) * this, plus the highest kick and the
// coins picked up.
const double kCoinsPerHundredPoints = 0.65;
const int kLeaderboardMode = 0;

Player*& sharedInstance() {
    static Player* instance = nullptr;
    return instance;
}

// Balances and counters never wrap around.
int addClamped(int a, long long b) {
    // Adding in 64 bits keeps the sum exact before it is limited: INT_MAX plus 1 stays at INT_MAX.
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

void postToQueue(int type, int value) {
    KvNotificationCenter::sharedCenter()->addNotificationToQueue(KvNotificationEvent(type, value));
}

}  // namespace

Player* Player::sharedPlayer() {
    Player*& instance = sharedInstance();
    if (!instance) {
        instance = new Player();
        instance->init();
    }
    return instance;
}

void Player::resetSharedPlayerForTesting() {
    delete sharedInstance();
    sharedInstance() = nullptr;
}

Player::Player() : record_(new dao::PlayerDao()) {}

Player::~Player() { delete record_; }

bool Player::init() {
    // Only a player without a readable record receives the start coins. Saving at once keeps the
    // next start from taking this path again.
    if (!parseFromFile(kFileName, *record_)) {
        setCoins(getStartCoins());
        save();
    }
    return true;
}

void Player::onGameFinished(GameState* state) {
    if (!state) return;
    int score = state->getScore();
    int highestKick = state->getHighestKick();
    // The integer division pays for full hundreds only. A score of 1250 gives 12 * 0.65 = 7.8;
    // with a highest kick of 40 and 5 coins picked up that makes 52.8, and the cast below drops
    // the fraction to pay 52.
    double earnedExact = (score / 100) * kCoinsPerHundredPoints + highestKick + state->getCoinsPickedUp();
    // Limited before the cast, because converting a double outside the target's range is
    // undefined.
    long long earned = static_cast<long long>(std::clamp<double>(earnedExact, INT_MIN, INT_MAX));
    // Must be read before the best score is updated below; afterwards the score could never be
    // greater. Equalling the record does not count.
    bool newBest = score > record_->bestscore();

    // Raised before any unlock, so the unlock report already counts this game.
    record_->set_totalgamesplayed(addClamped(record_->totalgamesplayed(), 1));
    record_->set_playedonegame(true);
    record_->set_latestscore(score);
    record_->set_latestdistance(highestKick);
    record_->set_bestdistance(std::max(record_->bestdistance(), highestKick));
    record_->set_bestscore(std::max(record_->bestscore(), score));

    if (isPlayingForFeature()) {
        record_->set_featureunlockfill(addClamped(record_->featureunlockfill(), 1));
        // Has to come before unlockFeature(), which clears the fill and moves on to the next
        // feature's limit.
        state->setFeatureUnlockPercentAtEnd(getFeatureFillPercent());
        int index = record_->featureunlockindex();
        // For the rocket kick, a fill of 34 becomes 35 in this game, reaches the limit of 35 and
        // unlocks it.
        if (static_cast<float>(record_->featureunlockfill()) >= getLimitForFeatureUnlockIndex(index)) {
            unlockFeature(index);
            // Pins the bar to full, since a limit lower than the stored fill would give more than
            // 1.
            state->setFeatureUnlockPercentAtEnd(1.0f);
            state->setFeatureUnlocked(true);
        }
    }

    record_->set_coins(addClamped(record_->coins(), earned));
    save();

    // Submitted after saving, and only for players who accepted Scoreloop.
    if (newBest && record_->acceptedscoreloop()) KvScoreloop::sharedScoreloop()->submitScore(score, kLeaderboardMode);
}

bool Player::save() { return serializeToFile(kFileName, *record_); }

// The plain setters from here on change only the record in memory and apply no limits; the caller
// has to call save() to keep the change.
bool Player::getPlayedOneGame() const { return record_->playedonegame(); }
void Player::setPlayedOneGame(bool value) { record_->set_playedonegame(value); }
int Player::getBestScore() const { return record_->bestscore(); }
void Player::setBestScore(int value) { record_->set_bestscore(value); }
int Player::getCoins() const { return record_->coins(); }
void Player::setCoins(int value) { record_->set_coins(value); }
bool Player::getLoggedInToFacebookOnce() const { return record_->loggedintofacebookonce(); }
void Player::setLoggedInToFacebookOnce(bool value) { record_->set_loggedintofacebookonce(value); }
bool Player::getAppRated() const { return record_->apprated(); }
void Player::setAppRated(bool value) { record_->set_apprated(value); }
// The record stores the opposite flag, so a false soundoff means sound is on. Music works the same
// way.
bool Player::getSoundOn() const { return !record_->soundoff(); }
void Player::setSoundOn(bool value) { record_->set_soundoff(!value); }
bool Player::getMusicOn() const { return !record_->musicoff(); }
void Player::setMusicOn(bool value) { record_->set_musicoff(!value); }

bool Player::getAppLiked() const { return record_->appliked(); }
void Player::setAppLiked(bool value) { record_->set_appliked(value); }
bool Player::getFriendsNotified() const { return record_->friendsnotified(); }
void Player::setFriendsNotified(bool value) { record_->set_friendsnotified(value); }
int Player::getGamesPlayed() const { return record_->totalgamesplayed(); }
void Player::setGamesPlayed(int value) { record_->set_totalgamesplayed(value); }
bool Player::getShownHowToRate() const { return record_->shownhowtorate(); }
void Player::setShownHowToRate(bool value) { record_->set_shownhowtorate(value); }
bool Player::getShownMainMenuTutorial() const { return record_->shownmainmenututorial(); }
void Player::setShownMainMenuTutorial(bool value) { record_->set_shownmainmenututorial(value); }
bool Player::getAcceptedScoreloop() const { return record_->acceptedscoreloop(); }
void Player::setAcceptedScoreloop(bool value) { record_->set_acceptedscoreloop(value); }
int Player::getFeatureUnlockIndex() const { return record_->featureunlockindex(); }
void Player::setFeatureUnlockIndex(int value) { record_->set_featureunlockindex(value); }
int Player::getFeatureUnlockFill() const { return record_->featureunlockfill(); }
void Player::setFeatureUnlockFill(int value) { record_->set_featureunlockfill(value); }
int Player::getSmileCount() const { return record_->smilecount(); }
void Player::setSmileCount(int value) { record_->set_smilecount(value); }

void Player::onFriendsHelped(int count) {
    // A negative count would take smileys away, so it is ignored. Zero still saves and reports.
    if (count < 0) return;
    record_->set_smilecount(addClamped(record_->smilecount(), count));
    save();
    Analitics::sharedAnalitics()->onReceivedHelp(count);
}

int Player::getPrizeForNotify() { return kPrizeForNotify; }
int Player::getPrizeForRate() { return kPrizeForRate; }
int Player::getPrizeForLike() { return kPrizeForLike; }

// The unlock index is also the number of features unlocked so far; once it reaches
// kNumberOfFeatures there is nothing left to play for.
bool Player::isPlayingForFeature() { return record_->featureunlockindex() < kNumberOfFeatures; }

// The fraction of the current feature's limit, not a value up to 100: 9 games towards the rocket
// kick give 9 / 35, about 0.26.
float Player::getFeatureFillPercent() {
    return static_cast<float>(record_->featureunlockfill()) /
           getLimitForFeatureUnlockIndex(record_->featureunlockindex());
}

int Player::numberOfSmileysForFeatureUnlock(int index) {
    return index == kRocketKick ? kSmileysForRocketKick : kSmileysForLaterFeatures;
}

std::string Player::spriteNameFromeFeatureIndex(int index) {
    return index == kBulletTime ? "clock.png" : "rocket.png";
}

int Player::getStartCoins() { return kStartCoins; }

bool Player::showMainMenuTutorial() {
    // All three must hold, so a single finished game or one earlier showing hides the tutorial for
    // good.
    return !record_->playedonegame() && record_->totalgamesplayed() == 0 && !record_->shownmainmenututorial();
}

void Player::onRatedApp() {
    if (record_->apprated()) return;
    record_->set_apprated(true);
    save();
}

void Player::onLikedFacebookPage() {
    // The flag makes the prize a one-time payment. Coins and flag are saved together, before the
    // notification is queued.
    if (record_->appliked()) return;
    record_->set_coins(addClamped(record_->coins(), getPrizeForLike()));
    record_->set_appliked(true);
    save();
    postToQueue(kNotificationLikePrize, getPrizeForLike());
}

bool Player::buyUnlockWithSmileys(int index) {
    // Only the feature currently being played for can be bought. A repeated request for the same
    // index fails here, because the first one moved the index on.
    if (index != record_->featureunlockindex()) return false;
    if (record_->smilecount() < numberOfSmileysForFeatureUnlock(index) || !isPlayingForFeature()) return false;
    // The price depends on the index, so it is taken before the unlock: 5 smileys less 2 for the
    // rocket kick leave 3.
    record_->set_smilecount(record_->smilecount() - numberOfSmileysForFeatureUnlock(index));
    unlockFeature(index);
    save();
    Analitics::sharedAnalitics()->onBuyUnlock(index);
    return true;
}

void Player::onFriendsNotified() {
    if (record_->friendsnotified()) return;
    record_->set_coins(addClamped(record_->coins(), getPrizeForNotify()));
    record_->set_friendsnotified(true);
    save();
    postToQueue(kNotificationFriendsNotifiedPrize, getPrizeForNotify());
}

void Player::onSharedToFacebook() {
    record_->set_loggedintofacebookonce(true);
    save();
}

bool Player::isRocketKickUnlocked() { return record_->featureunlockindex() > 0; }

bool Player::isBulletTimeUnlocked() { return record_->featureunlockindex() > 1; }

// Does not save; both callers do so afterwards. Clearing the fill means that games counted towards
// a feature bought with smileys do not carry over to the next one.
void Player::unlockFeature(int index) {
    record_->set_featureunlockfill(0);
    record_->set_featureunlockindex(addClamped(record_->featureunlockindex(), 1));
    // Reports the feature just unlocked, not the stored index, which already points to the next.
    Analitics::sharedAnalitics()->onUnlockedFeature(index);
    engine::log("Unlocked Feature %d", index);
}

float Player::getLimitForFeatureUnlockIndex(int index) {
    if (index == kRocketKick) return kGamesForRocketKick;
    if (index == kBulletTime) return kGamesForBulletTime;
    return kGamesForOtherFeatures;
}
