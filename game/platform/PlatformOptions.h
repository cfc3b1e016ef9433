#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// How the desktop stand-in of the ad network behaves (`--ads`).
enum class AdsMode {
    Available,  // videos load after start-up and play to the reward
    None,       // nothing ever loads: availability is never reported
    Decline,    // videos play but are closed before the reward
    Fail,       // videos load but every show fails
};

// How the desktop stand-in of the publisher service behaves (`--publisher`).
enum class PublisherMode {
    Ready,  // reports ready a few frames after initialisation
    Never,  // never reports ready (start-up then waits for its time-out)
};

// What the program was told about the services outside the game; the platform layer's local
// implementations read it when they are made.
struct PlatformOptions {
    AdsMode ads = AdsMode::Available;
    PublisherMode publisher = PublisherMode::Ready;
    // Remote-configuration values given on the command line, in order; a later pair wins.
    std::vector<std::pair<std::string, std::string>> remote;
    // The ad-quality application key; none: the settings asset's key.
    std::optional<std::string> adQualityKey;
    // The quality level the start-up step applies (`--quality`: 0 low, 1 middle, 2 best) instead of the
    // one of the device class the platform version reports; none: the device class decides.
    std::optional<int> quality;

    // Timing of the stand-ins (real seconds / frames), so tests can shorten them.
    double adLoadSeconds = 1.0;
    double adVideoSeconds = 3.0;
    int publisherReadyFrames = 3;
    // The reachability state the desktop reports.
    std::string networkReachability = "ReachableViaLocalAreaNetwork";
};

}  // namespace game
