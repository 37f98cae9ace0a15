#pragma once

/// Told when the rating instructions have been shown.
class HowToRateDialogDelegate {
public:
    virtual ~HowToRateDialogDelegate() = default;
    virtual void onHowToRateComplete() = 0;
};
