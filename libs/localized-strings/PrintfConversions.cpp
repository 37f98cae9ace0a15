/*
 * Reduces a printf format to the list of arguments it consumes, and compares two formats by their
 * lists. One pass walks flags, width, precision, length and letter in that order, and gives up on
 * the whole format at the first part it does not accept.
 */
#include "libs/localized-strings/PrintfConversions.h"

#include <cstring>

namespace {
// Cannot clash with a real entry, since "?" is not among the conversion letters.
const char* const kUnsafe = "?";
const char* const kFlags = "-+ #0'";
const char* const kLengthLetters = "hlLqjzt";
const char* const kConversions = "diouxXeEfFgGaAcspC";
}  // namespace

// For example, "%-5.*ld %s" gives {"int", "ld", "s"}: the flag and width add nothing, and the star
// adds its own entry.
std::vector<std::string> printfConversions(const std::string& format) {
    std::vector<std::string> out;
    size_t i = 0;
    const size_t n = format.size();
    auto unsafe = [] { return std::vector<std::string>{kUnsafe}; };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < n) {
        if (format[i] != '%') {
            ++i;
            continue;
        }
        ++i;
        if (i < n && format[i] == '%') {
            ++i;
            continue;
        }
        while (i < n && std::strchr(kFlags, format[i])) ++i;
        if (i < n && format[i] == '*') {
            out.emplace_back("int");
            ++i;
        } else {
            while (i < n && isDigit(format[i])) ++i;
        }
        // The digits of "%1$s" were just skipped as a width, so a position shows up here.
        if (i < n && format[i] == '$') return unsafe();
        if (i < n && format[i] == '.') {
            ++i;
            if (i < n && format[i] == '*') {
                out.emplace_back("int");
                ++i;
            } else {
                while (i < n && isDigit(format[i])) ++i;
            }
        }
        std::string conversion;
        while (i < n && std::strchr(kLengthLetters, format[i])) conversion += format[i++];
        // strchr also finds the terminating zero of its list, so a zero byte in the format needs
        // its own test.
        if (i >= n || format[i] == '\0' || !std::strchr(kConversions, format[i])) return unsafe();
        conversion += format[i++];
        out.push_back(conversion);
    }
    return out;
}

bool hasSamePrintfConversions(const std::string& reference, const std::string& candidate) {
    std::vector<std::string> wanted = printfConversions(reference);
    // Without this, two unsafe formats would match, both being {"?"}. An unsafe candidate needs no
    // such test, as it differs from any safe list.
    if (wanted.size() == 1 && wanted[0] == kUnsafe) return false;
    return printfConversions(candidate) == wanted;
}
