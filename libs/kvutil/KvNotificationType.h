#pragma once

/// Event types carried by `KvNotificationEvent::type`.
enum KvNotificationType : int {
    /// A Facebook result; the value is a `KvFacebookEventCode`.
    kNotificationFacebook = 23,
    /// The notify-friends prize was paid; the value is the prize in coins.
    kNotificationFriendsNotifiedPrize = 77,
    /// The like prize was paid; the value is the prize in coins.
    kNotificationLikePrize = 78,
    /// The rating prize was paid (no native sender).
    kNotificationRatingPrize = 79,
    /// The player rated the app (reported by the application layer).
    kNotificationAppRated = 128,
    /// The player liked the Facebook page (reported by the application layer).
    kNotificationPageLiked = 129,
    /// The player accepted the Scoreloop leaderboard.
    kNotificationScoreloopAccepted = 7777,
};

/// Values of a `kNotificationFacebook` event.
enum KvFacebookEventCode : int {
    /// A wall post was published.
    kFacebookWallPosted = 1,
    /// A request went out; data is an `ObjectWrapper<kvutil::FBRequestResult*>`.
    kFacebookRequestSent = 3,
    /// The player's requests were read; data is an
    /// `ObjectWrapper<kvutil::FBNotificationsList*>`.
    kFacebookNotificationsRead = 4,
};
