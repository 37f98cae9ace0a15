#pragma once

#include <string>

/// The player's data directory as both desktop programs take it at start.

/// Makes `directory` (and its parents) when missing. False, with a message
/// for the terminal in `error`, when the path is not a directory or cannot
/// be made: the program then refuses to start.
bool prepareDataDirectory(const std::string& directory, std::string& error);

/// Whether a file can be created in `directory`; when not, `reason` says why
/// (the system's text, "Permission denied").
bool canWriteInDirectory(const std::string& directory, std::string& reason);
