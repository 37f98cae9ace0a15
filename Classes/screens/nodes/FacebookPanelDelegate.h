#pragma once

/// Told when the player taps the main menu's Facebook panel. Not owned.
class FacebookPanelDelegate {
public:
    virtual ~FacebookPanelDelegate() = default;
    virtual void onHelpFriends() = 0;
};
