#pragma once

class KvLine;
class KvLineTool;

/// Told when a stroke of a `KvLineTool` ends.
class KvLineToolDelegate {
public:
    virtual ~KvLineToolDelegate() = default;
    virtual void onLineEnded(KvLine* line, KvLineTool* tool) = 0;
};
