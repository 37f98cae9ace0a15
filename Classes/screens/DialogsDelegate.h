#pragma once

/// Told by `Dialogs` when the player bought a feature with smileys.
class DialogsDelegate {
public:
    virtual ~DialogsDelegate() = default;
    /// Feature `index` (0 rocket kick, 1 bullet time) was bought.
    virtual void onFeatureBought(int) {}
};
