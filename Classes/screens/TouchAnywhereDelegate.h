#pragma once

class TouchAnywhereMenu;

/// Told of the touch that the "Touch to continue..." layer accepts.
class TouchAnywhereDelegate {
public:
    virtual ~TouchAnywhereDelegate() = default;
    virtual void touchAnywhereActive(TouchAnywhereMenu* menu) = 0;
};
