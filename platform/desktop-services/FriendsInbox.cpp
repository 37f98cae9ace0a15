/*
 * Plays the part of the player's friends with a text file. readLines turns the file into keywords
 * with a checked number of fields, and the public reading methods and sendRequest all build on it.
 * sendRequest appends a record of what was sent and, for a call for help, gift requests that the
 * next readRequests returns. Only the path is kept in memory, so each call sees the file as it is
 * now. What is written passes through oneLine and oneField, which keep it in the form readLines
 * expects.
 */
#include "platform/desktop-services/FriendsInbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/SafeFile.h"

namespace {

// sendRequest compares the data with this word exactly; any other data is recorded but brings no
// gifts.
const char* const kAskHelp = "ask_help";
const char* const kSendHelp = "send_help";
const char* const kGiftMessage = "Sending you a gift :)";
// Stands in for an empty field. Without it the line would have one field too few or its fields
// would shift, and readLines would skip or misread it.
const char* const kNoRecipients = "-";
const char* const kGiftIdPrefix = "desktop-gift-";

// Keeps text written into the file on one line: a message with a line break
// must not become a second entry.
std::string oneLine(const std::string& text) {
    // A zero byte is replaced along with the line breaks, and an empty text becomes "-".
    // "Hi\nfriend 5 Bob" becomes "Hi friend 5 Bob", still one entry.
    std::string clean = text;
    for (char& c : clean)
        if (c == '\n' || c == '\r' || c == '\0') c = ' ';
    return clean.empty() ? std::string(kNoRecipients) : clean;
}

// A field in the middle of a line: no spaces either.
std::string oneField(const std::string& text) {
    // A space would end the field early and push the rest into the next one: "my data" is written
    // as "my_data".
    std::string clean = oneLine(text);
    for (char& c : clean)
        if (c == ' ' || c == '\t') c = '_';
    return clean;
}

// Splits off `count - 1` space-separated fields; the last field is the rest.
std::vector<std::string> splitFields(const std::string& text, size_t count) {
    // With count 2, " 100 Ann Lee" gives "100" and "Ann Lee". A short line gives fewer fields than
    // asked for, and the caller has to compare the sizes.
    std::vector<std::string> fields;
    size_t at = 0;
    while (fields.size() + 1 < count) {
        at = text.find_first_not_of(" \t", at);
        if (at == std::string::npos) return fields;
        size_t end = text.find_first_of(" \t", at);
        fields.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return fields;
        at = end;
    }
    // Blanks around the last field are trimmed, while those inside it stay, so names and messages
    // may contain spaces.
    at = text.find_first_not_of(" \t", at);
    if (at != std::string::npos) {
        size_t last = text.find_last_not_of(" \t\r");
        fields.push_back(text.substr(at, last - at + 1));
    }
    return fields;
}

// Number of fields after the keyword, the last taking the rest of the line.
size_t fieldCount(const std::string& keyword) {
    // The counts must agree with the formats in the starter file and with what sendRequest writes.
    // 0 marks an unknown keyword.
    if (keyword == "friend" || keyword == "helper") return 2;
    if (keyword == "request" || keyword == "sent") return 4;
    return 0;
}

// All lines but the last two are comments to readLines. Those two make a new inbox work at once: a
// call for help to everyone reaches 100 and 200, and 200 sends a gift back.
const char* const kStarterFile =
    "# Skykick desktop friends inbox: the desktop stand-in for Facebook friends and\n"
    "# app requests. Edit it while the game runs; it is read every time the game\n"
    "# asks for the player's requests (at start, when it returns to the front and\n"
    "# once a minute).\n"
    "#\n"
    "#   friend <id> <name>                       a friend of the player\n"
    "#   helper <id> <name>                       a friend who sends a gift back\n"
    "#                                            whenever the player asks for help\n"
    "#   request <id> <from-id> <data> <message>  a request to the player; data is\n"
    "#                                            ask_help (the friend needs smileys)\n"
    "#                                            or send_help (a gift of one smiley)\n"
    "#   sent <tag> <to-ids|-> <data> <message>   written by the game for each request\n"
    "#                                            the player sends (tag 0 asks for\n"
    "#                                            help, tag 1 sends gifts)\n"
    "#\n"
    "# Request ids must be unique: the game remembers each one and credits it once.\n"
    "# Examples (remove the leading # to try them):\n"
    "#   request r1 100 ask_help Help me unlock an item!\n"
    "#   request r2 200 send_help Sending you a gift :)\n"
    "friend 100 Ann\n"
    "helper 200 Ben\n";

}  // namespace

FriendsInbox::FriendsInbox(std::string directory) : path_(std::move(directory)) {
    // "data" and "data/" lead to the same path. An empty directory gets no slash, which would turn
    // the name into one at the root.
    if (!path_.empty() && path_.back() != '/') path_ += '/';
    path_ += kFileName;
}

void FriendsInbox::createIfMissing() const {
    // lstat looks at the name itself, so even a link that points nowhere counts as present and is
    // not replaced by the starter file.
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0) {
        // Something is there: it is the user's, whatever it is.
        if (S_ISDIR(st.st_mode))
            engine::logWarning("friends inbox: %s is a folder; no requests are read or sent", path_.c_str());
        else if (::access(path_.c_str(), R_OK) != 0)
            engine::logWarning("friends inbox: %s cannot be read (%s)", path_.c_str(), std::strerror(errno));
        return;
    }
    // Only ENOENT shows that the name is free. After another error, such as a denied folder,
    // something may be there, so nothing is written.
    if (errno != ENOENT) {
        engine::logWarning("friends inbox: %s cannot be read (%s)", path_.c_str(), std::strerror(errno));
        return;
    }
    // The writer logs a failure (a full disk, a read-only folder).
    engine::writeFileAtomically(path_, kStarterFile);
}

std::vector<FriendsInbox::Line> FriendsInbox::readLines() const {
    std::vector<Line> lines;
    std::string bytes, reason;
    // A missing file is simply an empty inbox and is not logged. A truncated one is still used, up
    // to its last whole line.
    engine::ReadOutcome outcome = engine::readFileBounded(path_, kMaxReadBytes, bytes, &reason);
    if (outcome == engine::ReadOutcome::Missing) return lines;
    if (outcome == engine::ReadOutcome::NotAFile || outcome == engine::ReadOutcome::Unreadable) {
        engine::logWarning("friends inbox: %s cannot be read (%s)", path_.c_str(), reason.c_str());
        return lines;
    }
    bool capped = outcome == engine::ReadOutcome::Truncated;
    if (capped) {
        // Only whole lines count.
        size_t lastBreak = bytes.find_last_of('\n');
        // A line cut in the middle could still pass the field check with a shortened message, so
        // the tail after the last line break goes. With no line break at all, nothing is kept.
        bytes.erase(lastBreak == std::string::npos ? 0 : lastBreak + 1);
    }
    std::istringstream in(bytes);
    std::string text;
    int number = 0;
    int entries = 0;
    while (std::getline(in, text)) {
        // Comments and blank lines are counted too, so the number in the warning is the one an
        // editor shows.
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text[start] == '#') continue;
        // Counted before the line is checked, so malformed entries use up the limit as well.
        if (++entries > kMaxEntries) {
            capped = true;
            break;
        }
        size_t end = text.find_first_of(" \t", start);
        Line line{number, text.substr(start, end == std::string::npos ? std::string::npos : end - start), {}};
        size_t count = fieldCount(line.keyword);
        // A keyword with nothing after it has no `end`, and substr would throw on npos; such a
        // line keeps its fields empty and is dropped below.
        if (count > 0 && end != std::string::npos) line.fields = splitFields(text.substr(end), count);
        if (count == 0 || line.fields.size() != count) {
            // The key holds the line's number and text, so the same bad line is not logged at
            // every read, while an edited one is reported anew.
            engine::logWarningOnce(path_ + ":" + std::to_string(number) + ":" + text,
                                   "friends inbox: line %d ignored (expected friend, helper, request or sent "
                        "with all their fields)",
                        number);
            continue;
        }
        lines.push_back(std::move(line));
    }
    // One line for all that is left unread, each time the file is read.
    if (capped)
        engine::logWarning("friends inbox: %s is larger than %zu bytes or %d entries; the rest is not read",
                    path_.c_str(), kMaxReadBytes, kMaxEntries);
    return lines;
}

std::vector<FriendsInbox::Friend> FriendsInbox::readFriends() const {
    std::vector<Friend> friends;
    for (const Line& line : readLines())
        if (line.keyword == "friend" || line.keyword == "helper")
            friends.push_back(Friend{line.fields[0], line.fields[1], line.keyword == "helper"});
    return friends;
}

kvutil::FBNotificationsList FriendsInbox::readRequests() const {
    std::vector<Line> lines = readLines();
    // Names are gathered in a pass of their own because a friend may be listed below the request
    // that mentions them. If an id is listed twice, the later name wins.
    std::map<std::string, std::string> names;
    for (const Line& line : lines)
        if (line.keyword == "friend" || line.keyword == "helper") names[line.fields[0]] = line.fields[1];

    kvutil::FBNotificationsList list;
    for (const Line& line : lines) {
        if (line.keyword != "request") continue;
        // Requests stay in the file, so each read returns them again under the same ids.
        kvutil::FBNotification* request = list.add_notifications();
        request->set_id(line.fields[0]);
        request->mutable_from()->set_id(line.fields[1]);
        auto name = names.find(line.fields[1]);
        request->mutable_from()->set_name(name != names.end() ? name->second : line.fields[1]);
        request->set_data(line.fields[2]);
        request->set_message(line.fields[3]);
    }
    return list;
}

kvutil::FBRequestResult FriendsInbox::sendRequest(const std::string& message,
                                                  const std::string& data, const std::string& to,
                                                  int tag) const {
    // One read, made before anything is appended, supplies both the friends and the request ids
    // already taken.
    std::vector<Line> lines = readLines();
    std::vector<Friend> friends;
    std::set<std::string> usedIds;
    for (const Line& line : lines) {
        if (line.keyword == "friend" || line.keyword == "helper")
            friends.push_back(Friend{line.fields[0], line.fields[1], line.keyword == "helper"});
        if (line.keyword == "request") usedIds.insert(line.fields[0]);
    }

    kvutil::FBRequestResult result;
    result.set_tag(tag);
    if (to.empty()) {
        for (const Friend& f : friends) result.add_user(f.id);
    } else {
        std::stringstream ids(to);
        std::string id;
        // Empty pieces are skipped: "100,,200" gives two recipients. Ids that are not in the file
        // are kept as recipients too.
        while (std::getline(ids, id, ','))
            if (!id.empty()) result.add_user(oneField(id));
    }

    std::vector<std::string> written;
    std::string recipients;
    for (int i = 0; i < result.user_size(); ++i) recipients += (i ? "," : "") + result.user(i);
    // With tag 0 and recipients 100 and 200 this gives "sent 0 100,200 ask_help Help me". With no
    // recipients the field becomes "-".
    written.push_back("sent " + std::to_string(tag) + " " + oneField(recipients) + " " +
                      oneField(data) + " " + oneLine(message));

    if (data == kAskHelp) {
        std::set<std::string> helpers;
        for (const Friend& f : friends)
            if (f.helps) helpers.insert(f.id);
        // The counter starts at 1 on each call, and the loop below passes over ids already in the
        // file: if desktop-gift-1 is there, the next gift is desktop-gift-2. A reused id would
        // make the new gift look like one already credited.
        int next = 1;
        for (const std::string& user : result.user()) {
            if (!helpers.count(user)) continue;
            std::string id;
            do {
                id = kGiftIdPrefix + std::to_string(next++);
            } while (usedIds.count(id));
            usedIds.insert(id);
            // The helper is the sender here, so the line reads back as a request to the player
            // with all four fields.
            written.push_back("request " + id + " " + user + " " + kSendHelp + " " + kGiftMessage);
        }
    }
    appendLines(written);
    return result;
}

void FriendsInbox::appendLines(const std::vector<std::string>& lines) const {
    // A hand-edited file may lack its final line break; do not glue onto it.
    bool needsBreak = false;
    {
        // Opened at the end, so tellg gives the size; a missing or empty file needs no break. The
        // block closes the stream before the append.
        std::ifstream in(path_, std::ios::binary | std::ios::ate);
        if (in && in.tellg() > 0) {
            in.seekg(-1, std::ios::end);
            needsBreak = in.get() != '\n';
        }
    }
    // Glued onto a last line "helper 200 Ben", the new entry would become part of Ben's name.
    std::string text = needsBreak ? "\n" : "";
    for (const std::string& line : lines) text += line + "\n";
    // A link at the inbox's name is not followed; the append logs a failure.
    engine::appendToFile(path_, text);
}
