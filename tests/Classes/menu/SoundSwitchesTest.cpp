// The main menu's sound and music switches: a tap silences its part of the
// mix at once and shows the slash, the profile keeps it for the next start
// (and protoc still reads the profile), and a profile written before the
// switches existed plays everything.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Classes/GameAudio.h"
#include "Classes/io/Player.h"
#include "Classes/io/RecordFile.h"
#include "Classes/screens/MainMenu.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "Classes/screens/nodes/SoundSwitches.h"
#include "MenuFixture.h"
#include "engine/audio/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprite/Sprite.h"

namespace {

using engine::AudioBus;

// Taps the switches in a real main menu and compares the places that hold their state: the slash
// marks, the master volume of each audio bus and the stored profile. A restart is imitated by
// dropping the shared player and building a new menu, which has to take its state from the file.
// The profile is also decoded by protoc itself, as a check independent of the game's own reader.
class SoundSwitchesTest : public skykick::test::MenuFixture {
protected:
    void TearDown() override {
        // The master volumes belong to a shared object that outlives the test, so a part left
        // silent would stay silent for the next one.
        GameAudio::sharedGameAudio()->applySwitches(true, true);
        MenuFixture::TearDown();
    }
    static float volume(AudioBus bus) { return engine::Audio::getInstance()->getMasterVolume(bus); }

    MainMenu* openMenu() {
        MainMenu* menu = show(MainMenu::create());
        advance(2.5f);
        return menu;
    }

    // What protoc makes of the stored profile, as text.
    static std::string decodedProfile() {
        std::string path = engine::FileUtils::getInstance()->getWritablePath() + "/" + Player::kFileName;
        // Both macros are string literals supplied by the build. The path is in single quotes so
        // that the shell accepts spaces in it.
        std::string command = std::string(SKYKICK_PROTOC) + " --decode=dao.PlayerDao -I " SKYKICK_SOURCE_DIR " " +
                              SKYKICK_SOURCE_DIR "/Classes/io/dao.proto < '" + path + "'";
        std::string text;
        // If the pipe cannot be opened the text stays empty, and the caller's searches fail.
        if (std::FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
            // The note ends up in the caller's failure message, which prints the decoded text.
            if (pclose(pipe) != 0) text += "(protoc failed)";
        }
        return text;
    }
};

TEST_F(SoundSwitchesTest, ATapSilencesItsPartAndTheNextStartKeepsIt) {
    Player::sharedPlayer()->setPlayedOneGame(true);
    Player::sharedPlayer()->setShownMainMenuTutorial(true);
    MainMenu* menu = openMenu();
    SoundSwitches* switches = menu->getSoundSwitches();
    ASSERT_NE(switches, nullptr);
    EXPECT_FALSE(switches->getSoundOffMark()->isVisible());
    EXPECT_FALSE(switches->getMusicOffMark()->isVisible());

    tapOn(switches->getSoundItem());
    EXPECT_TRUE(switches->getSoundOffMark()->isVisible());
    EXPECT_EQ(volume(AudioBus::Effects), 0.f);
    // The music is still at full volume, so each switch acts on its own bus alone.
    EXPECT_EQ(volume(AudioBus::Music), 1.f);
    tapOn(switches->getMusicItem());
    EXPECT_TRUE(switches->getMusicOffMark()->isVisible());
    EXPECT_EQ(volume(AudioBus::Music), 0.f);
    std::string decoded = decodedProfile();
    // The profile stores "off" rather than "on", so a field that is absent means that the part
    // plays.
    EXPECT_NE(decoded.find("soundoff: true"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("musicoff: true"), std::string::npos) << decoded;

    // The next start: a fresh profile service and a new menu.
    GameAudio::sharedGameAudio()->applySwitches(true, true);
    // The mixer was just set back to full, so the silence found below can only come from the
    // profile. The next sharedPlayer() call loads it again.
    Player::resetSharedPlayerForTesting();
    scene->removeAllChildren();
    SoundSwitches* again = openMenu()->getSoundSwitches();
    EXPECT_TRUE(again->getSoundOffMark()->isVisible());
    EXPECT_TRUE(again->getMusicOffMark()->isVisible());
    EXPECT_EQ(volume(AudioBus::Effects), 0.f);
    tapOn(again->getSoundItem());
    EXPECT_FALSE(again->getSoundOffMark()->isVisible());
    EXPECT_EQ(volume(AudioBus::Effects), 1.f);
    // Turning the sound back on must not touch the saved music switch.
    EXPECT_FALSE(Player::sharedPlayer()->getMusicOn());
}

TEST_F(SoundSwitchesTest, AProfileFromBeforeTheSwitchesPlaysEverything) {
    dao::PlayerDao old;  // only fields that existed before the switches
    old.set_totalgamesplayed(12);
    old.set_playedonegame(true);
    old.set_coins(345);
    old.set_shownmainmenututorial(true);
    ASSERT_TRUE(serializeToFile(Player::kFileName, old));
    // Has to follow the write: the player loaded next must find the old profile on disk.
    Player::resetSharedPlayerForTesting();
    // Shows that the old file was really read, so the switches are not on merely because a fresh
    // profile was made.
    EXPECT_EQ(Player::sharedPlayer()->getCoins(), 345);
    EXPECT_TRUE(Player::sharedPlayer()->getSoundOn());
    EXPECT_TRUE(Player::sharedPlayer()->getMusicOn());
    SoundSwitches* switches = openMenu()->getSoundSwitches();
    EXPECT_FALSE(switches->getSoundOffMark()->isVisible());
    EXPECT_FALSE(switches->getMusicOffMark()->isVisible());
    EXPECT_EQ(volume(AudioBus::Effects), 1.f);
    EXPECT_EQ(volume(AudioBus::Music), 1.f);
}

}  // namespace
