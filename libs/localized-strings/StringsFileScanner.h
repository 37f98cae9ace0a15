#pragma once

#include <cstddef>
#include <string>

class FlexStringFileScannerExtra;

/// Reads the tokens of a strings file: quoted strings and "=" signs, with
/// C-style comments and every other byte outside quotes skipped.
///
/// Inside quotes, \t, \n and \" stand for a tab, a line feed and a quote; a
/// backslash before any other byte keeps both bytes; a raw line break is
/// dropped. A string still open at the end of the data is dropped. Bytes are
/// not decoded, so UTF-8 passes through. The text of each string is collected
/// in the companion, which the scanner retains.
class StringsFileScanner {
public:
    enum Token { kEnd = 0, kEquals = 1, kString = 2 };

    StringsFileScanner() = default;
    ~StringsFileScanner();
    StringsFileScanner(const StringsFileScanner&) = delete;
    StringsFileScanner& operator=(const StringsFileScanner&) = delete;

    /// Attaches the companion; false when it is null.
    bool init(FlexStringFileScannerExtra* extra);
    /// Scans a copy of `size` bytes at `data` from the start.
    void scanBytes(const char* data, size_t size);
    /// The next token; after kString the companion holds its text.
    int lex();

private:
    enum class State { Outside, InString, InComment };

    int lexOutside();
    int lexInString();
    void lexInComment();
    bool peek(size_t offset, char c) const;

    FlexStringFileScannerExtra* extra_ = nullptr;
    std::string input_;
    size_t position_ = 0;
    State state_ = State::Outside;
};
