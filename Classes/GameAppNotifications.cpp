/*
 * Turns each device-service result into calls on the player profile and analytics, both
 * process-wide singletons. The event's type picks the case; Facebook results share one type and
 * are told apart by the event's value. Nothing is kept here between calls, so whether a result was
 * seen before is asked of the profile.
 */
#include "Classes/GameAppNotifications.h"

#include "Classes/io/Analitics.h"
#include "Classes/io/Player.h"
#include "engine/base/Log.h"
#include "libs/kvutil/KvNotificationEvent.h"
#include "libs/kvutil/KvNotificationType.h"

void handleGameAppNotification(const KvNotificationEvent& event) {
    Player* player = Player::sharedPlayer();
    Analitics* analytics = Analitics::sharedAnalitics();
    switch (event.type) {
        case kNotificationAppRated:
            engine::log("App rated");
            analytics->onRatedApp();
            player->onRatedApp();
            break;
        case kNotificationPageLiked:
            engine::log("Facebook page liked");
            player->onLikedFacebookPage();
            analytics->onLiked();
            break;
        case kNotificationFacebook:
            // A Facebook event with neither value leaves no log line and changes nothing.
            if (event.value == kFacebookWallPosted) {
                engine::log("Score shared on Facebook");
                player->onSharedToFacebook();
                analytics->onShared();
            } else if (event.value == kFacebookRequestSent) {
                engine::log("Facebook request sent");
                player->onFriendsNotified();
            }
            break;
        case kNotificationScoreloopAccepted:
            engine::log("Scoreloop user accepted");
            // The profile's flag makes a repeated acceptance harmless: the second one is logged,
            // but neither saved nor reported again.
            if (!player->getAcceptedScoreloop()) {
                player->setAcceptedScoreloop(true);
                player->save();
                analytics->onAcceptedScoreloop();
            }
            break;
        default:
            break;
    }
}
