#pragma once

#include <functional>
#include <string>

/// The desktop application layer: registers, in the engine's in-process
/// bridge, every static method the game calls on the Android application
/// layer, so each flow works on a desktop with no network:
///
/// - rating reports event 128 and liking the page event 129; a wall post
///   reports Facebook code 1;
/// - app requests and reading them go through the friends inbox file
///   ("friends-inbox.txt", see FriendsInbox.h), created with a starter
///   content when missing; sending reports code 3, reading code 4;
/// - the leaderboard keeps "leaderboard.txt" (see LocalLeaderboard.h), is
///   accepted at once (7777 is reported when the services are registered)
///   and is shown in a panel drawn by the game (ScoresPanel.h);
/// - rating, liking and wall posts show a short confirmation toast;
/// - Google Analytics and Flurry append JSON lines to "analytics-log.jsonl";
/// - showing and hiding ads is logged; the exit prompt asks "Quit Skykick?"
///   (QuitQuestion.h) and calls `quit` on Yes.
///
/// `writableDir` is the engine's writable directory. `quit` ends the program
/// (the window's close); when empty the process exits. Call once on the main
/// thread before the game starts; calling again replaces the handlers.
void registerDesktopServices(const std::string& writableDir, std::function<void()> quit = {});
