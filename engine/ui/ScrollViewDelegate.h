#pragma once

namespace engine {

class ScrollView;

/// Told when a scroll view's content moves or zooms. Not owned by the view.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    /// The content offset changed (dragging, inertia, bounce or code).
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    /// The zoom scale changed.
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

}  // namespace engine
