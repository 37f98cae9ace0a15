#pragma once

namespace engine {
class Node;
}

/// Receives the answer of a `YesNoDialog`.
class YesNoDialogDelegate {
public:
    virtual ~YesNoDialogDelegate() = default;
    /// Yes or OK was tapped on `dialog`.
    virtual void onYes(engine::Node* dialog) = 0;
    /// No was tapped on `dialog`.
    virtual void onNo(engine::Node*) {}
};
