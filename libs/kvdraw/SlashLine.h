#pragma once

#include "libs/kvdraw/KvExtrudedLine.h"

/// The visible trail of a swipe: a ribbon that keeps only the last fraction
/// of a second of the finger's path (`removeBeforeTime`), thin at both ends
/// and thickest just behind the finger, and red where it passes above the
/// red line when `setUsesRedLine(true)`.
///
/// Widths are recomputed from the point count and the swipe length on every
/// re-mesh. Positions in the coordinates of the trail's points (design
/// points), times in seconds of the drawing's clock. Main thread only.
class SlashLine : public KvExtrudedLine {
public:
    /// Narrowest width, at both ends, design points.
    static constexpr float kEndWidth = 2.f;
    /// Points over which the trail thins out behind the finger, at most.
    static constexpr int kMaxTailPoints = 4;
    /// The newest points that ageing never removes.
    static constexpr int kKeptNewestPoints = 4;

    /// A new trail with the defaults of a line, autoreleased.
    static SlashLine* create();

    /// Re-meshes the whole trail and drops the points older than `time`,
    /// keeping the newest point older than it and at least the newest 4.
    virtual void removeBeforeTime(float time);
    virtual bool getUsesRedLine();
    virtual void setUsesRedLine(bool uses);
    virtual const engine::Point& getRedLinePos();
    /// Only y is used: points at or above it are red.
    virtual void setRedLinePos(const engine::Point& position);

    /// New widths, the ribbon, then the red-line colours for from <= i < to.
    void refreshPointsFromTo(int from, int to) override;
    /// Sets the width of every point from the count and the swipe length.
    void updateWidth();

protected:
    SlashLine() = default;

private:
    bool usesRedLine_ = false;
    engine::Point redLinePos_;
};

/// The tutorial's trail: no smoother, no dynamics, 50 points wide, white,
/// with the "line-endpoint.png" caps and the "line.png" brush; autoreleased.
SlashLine* createSlashLine();
