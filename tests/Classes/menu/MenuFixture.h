#pragma once

#include <string>
#include <vector>

#include "Classes/io/DaoRecords.h"
#include "Classes/io/Player.h"
#include "Classes/io/RecordFile.h"
#include "Classes/io/Social.h"
#include "Classes/io/SplitTest.h"
#include "Classes/screens/dialogs/ScreensFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/TransitionScene.h"

namespace skykick::test {

/// The screens' stage with helpers to prepare the saved records a screen
/// reads when it is built, and to find the screen running after a change.
/// Split-test variants: the tutorial is offered in a and c, not in b and d.
constexpr int kVariantWithTutorial = 0;
constexpr int kVariantWithoutTutorial = 1;

class MenuFixture : public ScreensFixture {
protected:
    void storeVariant(int variant) {
        dao::SplitTest record;
        record.set_testversion(SplitTest::kTestVersion);
        record.set_uservariant(variant);
        ASSERT_TRUE(serializeToFile(SplitTest::kFileName, record));
    }

    /// A returning player (no tutorial) with `best` as best score.
    void returningPlayer(int best) {
        Player* player = Player::sharedPlayer();
        player->setPlayedOneGame(true);
        player->setGamesPlayed(3);
        player->setBestScore(best);
        player->save();
    }

    struct Message {
        std::string sender;
        int type;
        /// The sender's id; nullptr gives "id0", "id1" ... by position.
        const char* senderId = nullptr;
    };
    /// Stores the inbox, one active message per entry.
    void storeInbox(const std::vector<Message>& messages) {
        dao::SocialDao record;
        int n = 0;
        for (const Message& m : messages) {
            dao::SocialMessage* stored = record.add_message();
            stored->set_notificationid("request" + std::to_string(n));
            stored->set_type(m.type);
            stored->set_senderid(m.senderId ? m.senderId : "id" + std::to_string(n));
            stored->set_sendername(m.sender);
            ++n;
        }
        ASSERT_TRUE(serializeToFile(Social::kFileName, record));
    }

    /// Puts `layer` on the running stage (it enters at once).
    template <class T>
    T* show(T* layer) {
        EXPECT_NE(layer, nullptr);
        if (layer) scene->addChild(layer);
        return layer;
    }

    /// The layer of type T in the running scene once a change has settled.
    template <class T>
    T* runningScreen() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running || dynamic_cast<engine::TransitionScene*>(running)) return nullptr;
        for (engine::Node* child : running->getChildren())
            if (T* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }

    engine::TouchDispatcher* touches() {
        return engine::Director::getInstance()->getTouchDispatcher();
    }
};

}  // namespace skykick::test
