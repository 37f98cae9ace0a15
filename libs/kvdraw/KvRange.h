#pragma once

/// A run of indices: [location, location + length).
struct KvRange {
    int location = 0;
    int length = 0;

    KvRange() = default;
    KvRange(int loc, int len) : location(loc), length(len) {}

    /// One past the last index.
    int max() const { return location + length; }
    /// The smallest range covering both.
    static KvRange unionRange(const KvRange& a, const KvRange& b);

    bool operator==(const KvRange& o) const { return location == o.location && length == o.length; }
};
