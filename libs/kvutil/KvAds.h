#pragma once

/// Advertising banners of the application layer ("com/korvanta/kvutil/KvAds").
/// No state; a silent no-op when the methods are missing. Main thread.
class KvAds {
public:
    static KvAds* sharedAds();

    virtual void showAds();
    virtual void hideAds();

protected:
    KvAds() = default;
    virtual ~KvAds() = default;
};
