#pragma once

namespace engine {
class Node;
}

/// The node drawn over every screen (the director's overlay): toasts and
/// the platform's own prompts are its children. Made and handed to the
/// director on first use, again after the director has ended. Main thread.
class KvOverlay {
public:
    static engine::Node* shared();

    /// Z-orders of its children: prompts under toasts.
    static constexpr int kPromptZOrder = 10;
    static constexpr int kToastZOrder = 20;
};
