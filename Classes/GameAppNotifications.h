#pragma once

class KvNotificationEvent;

/// What the application object does with the device-service results that
/// reach it through the notification center (main thread):
///
/// - 128 (app rated): analytics onRatedApp, then the profile's onRatedApp;
/// - 129 (page liked): the profile's onLikedFacebookPage, then analytics onLiked;
/// - 23 / 1 (wall post published): the profile's onSharedToFacebook, then
///   analytics onShared;
/// - 23 / 3 (request sent): the profile's onFriendsNotified;
/// - 7777 (leaderboard accepted): logs "Scoreloop user accepted"; the first
///   time only, the profile records and saves the acceptance and analytics
///   hears of it.
///
/// Each handled report leaves a debug line in the log ("App rated",
/// "Facebook page liked", "Score shared on Facebook", "Facebook request
/// sent"). Every other event is ignored. `GameApp::onNotification` calls this.
void handleGameAppNotification(const KvNotificationEvent& event);
