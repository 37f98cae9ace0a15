/*
 * Passes player texts to the log, to a list of shown texts and to the shared toast, in that order.
 * tell() and show() first go through one filter of texts already told, while confirm() skips it,
 * so a confirmation can repeat. The remaining functions only build texts from localized formats
 * and display nothing.
 */
#include "libs/kvutil/KvPlayerNotice.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "libs/kvutil/nodes/KvToastNode.h"
#include "libs/localized-strings/LocalizedString.h"

namespace {
std::vector<std::string>& texts() {
    static std::vector<std::string> shown;
    return shown;
}
std::vector<std::string>& toldOnce() {
    static std::vector<std::string> told;
    return told;
}
// A format from the strings file, filled with whole strings (paths may be long).
template <class... Strings>
std::string formatted(const std::string& format, const Strings&... values) {
    // The first pass only measures. For "kept as %s" and "a.sav" it gives 13, the buffer gets 14
    // to fit the terminator, and the resize cuts back to 13. The format needs one %s per value, in
    // the same order, translations included.
    int length = std::snprintf(nullptr, 0, format.c_str(), values.c_str()...);
    // A negative length means formatting failed; the unfilled format is still readable.
    if (length < 0) return format;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), values.c_str()...);
    text.resize(static_cast<size_t>(length));
    return text;
}
}  // namespace

namespace {
// Once per text and run; true when `text` is new.
bool firstTime(const std::string& text) {
    // The list is shared, so a text already given to show() is also silent in tell().
    std::vector<std::string>& told = toldOnce();
    if (std::find(told.begin(), told.end(), text) != told.end()) return false;
    told.push_back(text);
    return true;
}
}  // namespace

void KvPlayerNotice::tell(const std::string& text) {
    if (!firstTime(text)) return;
    engine::logWarning("%s", text.c_str());
    texts().push_back(text);
    KvToastNode::sharedToast()->post(text, kTellSeconds);
}

void KvPlayerNotice::show(const std::string& text) {
    if (!firstTime(text)) return;
    engine::logInfo("notice: %s", text.c_str());
    texts().push_back(text);
    KvToastNode::sharedToast()->post(text, kTellSeconds);
}

void KvPlayerNotice::confirm(const std::string& text) {
    engine::logInfo("toast: %s", text.c_str());
    texts().push_back(text);
    KvToastNode::sharedToast()->post(text, kConfirmSeconds);
}

const std::vector<std::string>& KvPlayerNotice::shownTexts() {
    return texts();
}

std::string KvPlayerNotice::progressNotSaved(const std::string& directory,
                                             const std::string& reason) {
    return formatted(LocalizedFormat("Progress cannot be saved: %s: %s"), directory, reason);
}

std::string KvPlayerNotice::damagedFileKept(const std::string& keptAs) {
    return formatted(LocalizedFormat("A damaged save file was kept aside as %s"), keptAs);
}
