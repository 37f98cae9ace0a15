#pragma once

#include <string>

/// A TrueType font as the screens ask for it: the font as this platform
/// loads it (a resource path of a .ttf file) and its family name, which only
/// travels along. A plain value.
class KvFont {
public:
    KvFont() = default;
    KvFont(std::string file, std::string family)
        : file_(std::move(file)), family_(std::move(family)) {}

    /// The resource path handed to TrueType labels.
    const std::string& getFile() const { return file_; }
    const std::string& getFamily() const { return family_; }

private:
    std::string file_;
    std::string family_;
};
