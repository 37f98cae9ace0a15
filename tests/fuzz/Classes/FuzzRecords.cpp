// A saved record of any bytes, loaded and then used by its owner as the game
// uses it: the profile books a game, the inventory sells a level, the split
// test reads its variant, the analytics day counter advances, the social
// inbox lists, answers and merges. The first byte picks the record.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/GameState.h"
#include "Classes/io/Analitics.h"
#include "Classes/io/BallInventory.h"
#include "Classes/io/Player.h"
#include "Classes/io/RecordFile.h"
#include "Classes/io/Social.h"
#include "Classes/io/SplitTest.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "libs/kvutil/ObjectWrapper.h"
#include "libs/kvutil/KvNotificationEvent.h"
#include "libs/kvutil/KvNotificationType.h"
#include "tests/fuzz/support/FuzzGameWorld.h"

namespace {

// The position in this list is what the first input byte selects: a byte of 7 gives 7 % 5 = 2, the
// split test's record. Reordering the list changes which record a stored input exercises.
const char* const kRecords[] = {Player::kFileName, "ownedItems.proto", SplitTest::kFileName, "analytics.protobuff",
                                "social.protobuf"};
constexpr size_t kRecordCount = sizeof kRecords / sizeof kRecords[0];

// Drops the shared objects so that the next access builds new ones, instead of answering from what
// an earlier input left in memory.
void resetServices() {
    Social::resetSharedSocialForTesting();
    Player::resetSharedPlayerForTesting();
    BallInventory::resetSharedInventoryForTesting();
    Analitics::resetSharedAnaliticsForTesting();
    SplitTest::resetSharedTestForTesting();
    recordfile::forgetRecordsNotSavedForTesting();
}

// Every owner runs whichever record was written, so four of them start without a file while the
// fifth meets the fuzzed bytes.
void useEveryOwner() {
    Player* player = Player::sharedPlayer();
    GameState game;
    game.setGameStarted(true);
    game.setGameFinished(true);
    game.setTotalDistance(1234.f);
    game.setHighestKick(56);
    game.setKicks(7);
    game.setCoinsAtStart(player->getCoins());
    game.setCoinsAtEnd(player->getCoins() + 300);
    player->onGameFinished(&game);
    (void)player->getFeatureFillPercent();
    player->buyUnlockWithSmileys(player->getFeatureUnlockIndex());
    player->onFriendsHelped(3);
    player->onLikedFacebookPage();

    BallInventory* inventory = BallInventory::sharedInventory();
    for (int type : inventory->getItemTypeList()) {
        (void)inventory->getActiveElementForType(type);
        (void)inventory->getPurchasableElementForType(type);
    }
    (void)inventory->getNumberOfBuyableTypesWithCoins(player->getCoins());

    SplitTest* split = SplitTest::sharedTest();
    (void)split->getUserVariant();

    Analitics* analytics = Analitics::sharedAnalitics();
    (void)analytics->getDay();
    // 50000 seconds is under 14 hours, yet it moves the clock from 22:13:20 to 12:06:40 UTC on the
    // next day, so a short step is enough to change the date.
    engine::fixWallClock(1700000000 + 50000);
    (void)analytics->getDay();
    // The clock is fixed for the whole process and prepareGameWorld sets it only once, so it has
    // to be put back here for the next input.
    engine::fixWallClock(1700000000);

    Social* social = Social::sharedSocial();
    std::vector<dao::SocialMessage*> gifts, asking;
    social->fillVectorWithActiveMessagesOfType(gifts, Social::kMessageGift);
    social->fillVectorWithActiveMessagesOfType(asking, Social::kMessageAskHelp);
    social->makeMessagesInactive(gifts);
    // Neither the list nor its wrapper is deleted here, as both are handed to the event through
    // adoptData.
    auto* list = new kvutil::FBNotificationsList();
    kvutil::FBNotification* request = list->add_notifications();
    request->set_id("fuzz-1");
    request->set_data("ask_help");
    request->mutable_from()->set_id("100");
    KvNotificationEvent read(kNotificationFacebook, kFacebookNotificationsRead);
    read.adoptData(new ObjectWrapper<kvutil::FBNotificationsList*>(list));
    // Called directly and not through the queue, so the request is handled before sendHelp runs.
    social->onNotification(read);
    social->sendHelp();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = skykick::fuzz::prepareGameWorld();
    if (size < 1) return 0;
    const size_t which = data[0] % kRecordCount;
    // All five files go first, so the picked record is the only one present when the owners load.
    for (size_t i = 0; i < kRecordCount; ++i) ::unlink((dir + kRecords[i]).c_str());
    {
        // The inner scope closes the stream, which flushes the bytes to disk before any owner
        // reads them. An input of one byte leaves an empty record.
        std::ofstream out(dir + kRecords[which], std::ios::binary);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    // This reset must come after the write and before the first use, or the owners would not read
    // the new file.
    resetServices();
    useEveryOwner();
    resetServices();
    engine::AutoreleasePool::getInstance().drain();
    // Damaged files were kept aside; clear them so the folder stays small.
    for (size_t i = 0; i < kRecordCount; ++i) {
        ::unlink((dir + kRecords[i] + ".damaged").c_str());
        ::unlink((dir + kRecords[i]).c_str());
    }
    return 0;
}
