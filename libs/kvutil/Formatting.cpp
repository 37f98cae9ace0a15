#include "libs/kvutil/Formatting.h"

#include <cstring>

#include "engine/base/String.h"

namespace {
// The space goes in front of the third digit from the right.
constexpr int kDigitsAfterSpace = 3;
}  // namespace

std::string formatScoreWithSpace(int value) {
    // Digits are put in front one by one, so only one space is ever added and
    // a three-digit number gets a leading one. Written from the end of a
    // buffer: the score is formatted every frame it changes.
    char text[24];
    char* front = text + sizeof text;
    int counter = 0;
    // Negative numbers are not scores; keep the digits readable anyway.
    bool negative = value < 0;
    long long n = negative ? -static_cast<long long>(value) : value;
    do {
        *--front = static_cast<char>('0' + n % 10);
        if (counter == kDigitsAfterSpace - 1) *--front = ' ';
        ++counter;
        n /= 10;
    } while (n != 0);
    if (negative) *--front = '-';
    return std::string(front, text + sizeof text);
}

std::string formatPriceWithSpace(int value) {
    return formatScoreWithSpace(value);
}

engine::String* numberToString(int value) {
    return engine::String::createWithFormat("%d", value);
}

engine::Vec2 kvMidpoint(const engine::Size& size) {
    return engine::Vec2(size.width / 2, size.height / 2);
}

void split(const std::string& text, const char* separator, std::vector<std::string>& out) {
    size_t sepLength = separator ? std::strlen(separator) : 0;
    // An empty separator would be found at every position and never advance.
    if (sepLength == 0) {
        out.push_back(text);
        return;
    }
    size_t current = 0;
    for (;;) {
        size_t p = text.find(separator, current, sepLength);
        if (p == std::string::npos) {
            out.push_back(text.substr(current));
            return;
        }
        out.push_back(text.substr(current, p - current));
        current = p + sepLength;
    }
}
