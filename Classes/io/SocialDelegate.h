#pragma once

/// Told by `Social` when the stored messages changed (new requests read, a
/// message answered or credited). Implemented by the main menu and its
/// Facebook panel while they are on screen; not owned by `Social`.
class SocialDelegate {
public:
    virtual ~SocialDelegate() = default;
    virtual void onMessagesChanged() {}
};
