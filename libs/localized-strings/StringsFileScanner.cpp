/*
 * Splits a byte buffer into tokens with a three-state machine. init must attach a companion and
 * scanBytes supply the data before lex is useful; lex then runs the step for the current state
 * until one finishes a token. The text of a string builds up in the companion, byte by byte.
 */
#include "libs/localized-strings/StringsFileScanner.h"

#include "libs/localized-strings/FlexStringFileScannerExtra.h"

StringsFileScanner::~StringsFileScanner() {
    if (extra_) extra_->release();
}

bool StringsFileScanner::init(FlexStringFileScannerExtra* extra) {
    if (!extra) return false;
    engine::assignRetained(extra_, extra);
    return true;
}

void StringsFileScanner::scanBytes(const char* data, size_t size) {
    input_.assign(data ? data : "", data ? size : 0);
    position_ = 0;
    state_ = State::Outside;
}

bool StringsFileScanner::peek(size_t offset, char c) const {
    return position_ + offset < input_.size() && input_[position_ + offset] == c;
}

int StringsFileScanner::lex() {
    if (!extra_) return kEnd;
    while (position_ < input_.size()) {
        // From a step, kEnd only means that no token is finished yet, and the loop goes on. Each
        // step moves position_ forward, so the loop ends.
        int token = kEnd;
        switch (state_) {
            case State::Outside: token = lexOutside(); break;
            case State::InString: token = lexInString(); break;
            case State::InComment: lexInComment(); break;
        }
        if (token != kEnd) return token;
    }
    // An open string or comment at the end of the data is dropped.
    state_ = State::Outside;
    return kEnd;
}

int StringsFileScanner::lexOutside() {
    char c = input_[position_];
    if (c == '"') {
        ++position_;
        // This wipes the previous text, so a caller must copy it before asking for the next token.
        extra_->beginNewString();
        state_ = State::InString;
        return kEnd;
    }
    if (c == '=') {
        ++position_;
        return kEquals;
    }
    if (c == '/' && peek(1, '*')) {
        position_ += 2;
        state_ = State::InComment;
        return kEnd;
    }
    // Everything else outside quotes, ";" and "//" included, is skipped.
    ++position_;
    return kEnd;
}

int StringsFileScanner::lexInString() {
    char c = input_[position_];
    if (c == '"') {
        ++position_;
        state_ = State::Outside;
        return kString;
    }
    if (c == '\n') {
        // A raw line break inside quotes is not part of the text.
        ++position_;
        return kEnd;
    }
    if (c == '\\' && position_ + 1 < input_.size()) {
        char next = input_[position_ + 1];
        if (next == 't' || next == 'n' || next == '"') {
            extra_->addCharToString(next == 't' ? '\t' : next == 'n' ? '\n' : '"');
            position_ += 2;
            return kEnd;
        }
        // Taking the pair together keeps a second backslash from escaping what follows: in \\" the
        // quote closes the string.
        if (next != '\n') {
            // Any other escape keeps both bytes, so "\\" stays two backslashes.
            extra_->addCharToString(c);
            extra_->addCharToString(next);
            position_ += 2;
            return kEnd;
        }
    }
    // A backslash that is the last byte or stands before a raw line break also lands here and is
    // kept; the next step drops the break.
    extra_->addCharToString(c);
    ++position_;
    return kEnd;
}

void StringsFileScanner::lexInComment() {
    // Comments do not nest: the first closing pair ends the comment, however many were opened
    // inside it.
    if (input_[position_] == '*' && peek(1, '/')) {
        position_ += 2;
        state_ = State::Outside;
        return;
    }
    ++position_;
}
