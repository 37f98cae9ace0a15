#pragma once

/// Told of the first praise after each kick.
class PraiseDelegate {
public:
    virtual ~PraiseDelegate() = default;
    /// `height` is the praised height in meters.
    virtual void praiseGiven(float height) = 0;
};
