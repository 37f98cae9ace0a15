#pragma once

namespace engine {

/// Horizontal placement of text lines.
enum class TextAlignment { Left, Center, Right };

/// Vertical placement of text in a box.
enum class VerticalTextAlignment { Top, Center, Bottom };

}  // namespace engine
