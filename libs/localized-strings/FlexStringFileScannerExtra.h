#pragma once

#include <string>

#include "engine/base/Ref.h"

/// The strings scanner's companion: the text of the quoted string being read.
/// Reference-counted; main thread (or whichever thread owns the scanner).
class FlexStringFileScannerExtra : public engine::Ref {
public:
    /// A new, autoreleased companion.
    static FlexStringFileScannerExtra* create();

    FlexStringFileScannerExtra() = default;

    void beginNewString() { text_.clear(); }
    void clearString() { text_.clear(); }
    void addCharToString(char c) { text_.push_back(c); }
    /// The bytes added since the string began.
    const std::string& getString() const { return text_; }

private:
    std::string text_;
};
