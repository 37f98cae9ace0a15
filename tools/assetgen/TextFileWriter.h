#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace skykick::assetgen {

/// Writes the quoted key/value text files: the English and German strings
/// ("strings.localization", "strings-de.localization"; the key is the English
/// text), the tuning properties "app.properties" and the split-test variant
/// files "split-3-a.properties" to "split-3-d.properties".
class TextFileWriter {
public:
    /// dir ends with a slash. False (with a message) on failure.
    static bool write(const std::string& dir);

    /// One line of a strings file: "key" = "value"; with quotes, tabs and
    /// line feeds escaped as the strings scanner expects.
    static std::string entry(const std::string& key, const std::string& value);

    /// Each file's name and the text `write` puts in it.
    static std::vector<std::pair<std::string, std::string>> contents();
    /// Every character of those texts beyond printable ASCII (UTF-8 read):
    /// what the game's words need of a font besides ASCII.
    static std::set<unsigned> codePointsBeyondAscii();
    /// Every character of `keys` (English strings keys) and of their texts
    /// in every language.
    static std::set<unsigned> codePointsOfTexts(const std::vector<std::string>& keys);
};

}  // namespace skykick::assetgen
