#pragma once

#include <string>

class DataDirectoryLock;

/// What both desktop programs do with the player's data directory before
/// the game starts: make it when missing, refuse a path that is not a
/// directory, take the one-copy lock (see DataDirectoryLock) for `program`,
/// and, when nothing can be written there, tell the player once in the game
/// ("Progress cannot be saved: DIR: REASON") and still start. False, with a
/// message for the terminal in `error`, when the program must not start.
bool takeDataDirectory(const std::string& directory, const std::string& program,
                       DataDirectoryLock& lock, std::string& error);
