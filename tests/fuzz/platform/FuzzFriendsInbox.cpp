// Any bytes as the friends inbox, read and written through the desktop
// bridge as the game does: the requests are read and merged into the social
// inbox, a request for help and a gift are sent (appending to the file), and
// the file is read again.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <unistd.h>

#include "Classes/io/Analitics.h"
#include "Classes/io/Player.h"
#include "Classes/io/RecordFile.h"
#include "Classes/io/Social.h"
#include "engine/base/AutoreleasePool.h"
#include "libs/kvutil/KvFacebook.h"
#include "libs/kvutil/KvNotificationQueue.h"
#include "platform/desktop-services/DesktopServices.h"
#include "platform/desktop-services/FriendsInbox.h"
#include "tests/fuzz/support/FuzzGameWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = skykick::fuzz::prepareGameWorld();
    static bool registered = [&] {
        registerDesktopServices(dir, [] {});
        return true;
    }();
    (void)registered;
    const std::string inbox = dir + FriendsInbox::kFileName;
    {
        std::ofstream out(inbox, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Social* social = Social::sharedSocial();
    auto frame = [] { KvNotificationQueue::sharedQueue()->checkNotifications(1.f / 60.f); };
    social->readNotifications();
    frame();
    social->askFriendsForHelpWithItem();
    frame();
    social->sendHelp();
    frame();
    social->readNotifications();
    frame();
    Social::resetSharedSocialForTesting();
    Player::resetSharedPlayerForTesting();
    Analitics::resetSharedAnaliticsForTesting();
    recordfile::forgetRecordsNotSavedForTesting();
    for (const char* name : {"social.protobuf", "player.protobuf", "analytics.protobuff", "analytics-log.jsonl"})
        ::unlink((dir + name).c_str());
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
