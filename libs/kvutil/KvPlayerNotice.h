#pragma once

#include <string>
#include <vector>

/// Short texts for the player, drawn by the game in a toast over every
/// screen (see KvToastNode), whatever the platform. Main thread.
class KvPlayerNotice {
public:
    /// A problem the player must know of ("Progress cannot be saved: ...").
    /// Logged once as a warning and shown for a few seconds; the same text
    /// again in the same run is neither logged nor shown again.
    static void tell(const std::string& text);
    /// As `tell`, for a caller that has logged the problem in its own words
    /// (the text is an info line).
    static void show(const std::string& text);
    /// A short confirmation ("Thanks for rating!"): shown briefly, fading;
    /// an info line.
    static void confirm(const std::string& text);

    /// Every text shown or waiting to be shown this run, in order (tests,
    /// the headless program's report).
    static const std::vector<std::string>& shownTexts();

    /// Seconds a toast stays, fades included.
    static constexpr float kTellSeconds = 5.f;
    static constexpr float kConfirmSeconds = 2.f;

    /// The text shown when the data directory cannot take the player's
    /// progress: "Progress cannot be saved: DIR: REASON".
    static std::string progressNotSaved(const std::string& directory, const std::string& reason);
    /// The text shown when a damaged save file was moved aside.
    static std::string damagedFileKept(const std::string& keptAs);
};
