#pragma once

#include <functional>
#include <string>

namespace game {

// The ad-mediation SDK as the platform layer uses it: rewarded videos only. Notifications arrive on
// the main thread through the listener.
class AdMediationSdk {
public:
    struct Listener {
        std::function<void()> opened;
        std::function<void(const std::string& placement)> rewarded;
        std::function<void()> closed;
        std::function<void(const std::string& placement)> clicked;
        std::function<void(bool available)> availabilityChanged;
        std::function<void()> started;
        std::function<void()> ended;
        std::function<void(int code, const std::string& description)> showFailed;
    };

    virtual ~AdMediationSdk() = default;

    // Replaces the listener; later notifications go to the new one.
    virtual void SetListener(Listener listener) = 0;
    // Starts loading videos; availability is reported through the listener.
    virtual void Init() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    // Shows a rewarded video for the placement ("" for none). Every show ends in either "opened ...
    // closed" or "show failed".
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
};

}  // namespace game
