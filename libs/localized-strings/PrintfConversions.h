#pragma once

#include <string>
#include <vector>

/// The printf conversions of a format text, in order, each as its length
/// modifier and conversion letter ("d", "ld", "s"); a "*" width or precision
/// counts as an "int" argument of its own. "%%" is no conversion. A format
/// that could not be used safely (a "%n", a "$" position, a "%" at the end or
/// an unknown conversion) yields {"?"}.
std::vector<std::string> printfConversions(const std::string& format);

/// Whether `candidate` consumes the same printf arguments as `reference`, so
/// one may be used as a format in place of the other.
bool hasSamePrintfConversions(const std::string& reference, const std::string& candidate);
