#pragma once

/// Told when the first game's tutorial script has ended.
class TutorialDelegate {
public:
    virtual ~TutorialDelegate() = default;
    virtual void onTutorialDone() = 0;
};
