#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class String;
}

/// The decimal digits of `value` (0 or more) with one space in front of the
/// last three digits: 1234 gives "1 234", 1234567 "1234 567", 123 " 123"
/// (the space is put in even when no digit comes before it).
std::string formatScoreWithSpace(int value);

/// Prices follow the same rule as scores.
std::string formatPriceWithSpace(int value);

/// An autoreleased engine string holding `value` formatted with "%d".
engine::String* numberToString(int value);

/// The middle of a size: (width / 2, height / 2).
engine::Vec2 kvMidpoint(const engine::Size& size);

/// Appends to `out` the pieces of `text` between occurrences of `separator`,
/// empty pieces included ("" gives one empty piece, "a," gives "a" and "").
/// An empty separator appends `text` whole.
void split(const std::string& text, const char* separator, std::vector<std::string>& out);
