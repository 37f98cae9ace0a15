#pragma once

class KvLine;

/// Makes the lines of a `KvLineTool`; the tool owns (and deletes) its factory.
class KvLineFactory {
public:
    virtual ~KvLineFactory() = default;
    /// A new, autoreleased line, or nullptr to refuse the stroke.
    virtual KvLine* createLine() = 0;
};
