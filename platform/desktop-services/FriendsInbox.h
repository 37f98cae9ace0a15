#pragma once

#include <string>
#include <vector>

#include "libs/kvutil/kvuitil.pb.h"

/// The desktop stand-in for Facebook app requests: a text file in the
/// writable directory ("friends-inbox.txt") that a user can edit. One entry a
/// line, fields separated by spaces, the last field taking the rest of the
/// line; "#" starts a comment line:
///
///     friend <id> <name>                      a friend of the player
///     helper <id> <name>                      a friend who answers each request
///                                             for help with a gift
///     request <id> <from-id> <data> <message> a request to the player
///                                             (data "ask_help" or "send_help")
///     sent <tag> <to-ids|-> <data> <message>  written for each request the
///                                             player sends
///
/// Lines that do not fit are skipped with one log line each. Main thread.
class FriendsInbox {
public:
    static constexpr const char* kFileName = "friends-inbox.txt";
    /// What is read of the file, each time: its first MiB and, of that, the
    /// first 10 000 entries (comments and blank lines aside). The rest is
    /// left in the file, with one log line per read.
    static constexpr size_t kMaxReadBytes = 1024 * 1024;
    static constexpr int kMaxEntries = 10000;

    struct Friend {
        std::string id;
        std::string name;
        bool helps = false;
    };

    /// `directory` is the writable directory, with or without a trailing slash.
    explicit FriendsInbox(std::string directory);

    /// Writes the commented starter file when there is nothing at its name;
    /// logs a folder or an unreadable file found there (and leaves it).
    void createIfMissing() const;

    /// The requests found, each with its sender's name (the id when the
    /// sender is not listed as a friend).
    kvutil::FBNotificationsList readRequests() const;

    /// Records a request the player sent and answers it the way friends
    /// would: an empty recipient list goes to every friend and helper, and
    /// each helper asked for help sends a gift back. Returns the result the
    /// application layer reports (recipients and tag).
    kvutil::FBRequestResult sendRequest(const std::string& message, const std::string& data,
                                        const std::string& to, int tag) const;

    std::vector<Friend> readFriends() const;
    const std::string& getPath() const { return path_; }

private:
    struct Line {
        int number;
        std::string keyword;
        std::vector<std::string> fields;  // the last one holds the rest of the line
    };
    std::vector<Line> readLines() const;
    void appendLines(const std::vector<std::string>& lines) const;

    std::string path_;
};
