#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Code points of UTF-8 text; each invalid byte becomes U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace engine
