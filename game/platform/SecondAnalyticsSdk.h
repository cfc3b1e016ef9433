#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game {

// The second analytics SDK: events whose parameters are all text.
class SecondAnalyticsSdk {
public:
    using StringParameters = std::vector<std::pair<std::string, std::string>>;

    virtual ~SecondAnalyticsSdk() = default;

    // A bare event.
    virtual void Event(const std::string& eventName) = 0;
    virtual void Event(const std::string& eventName, const StringParameters& parameters) = 0;
};

}  // namespace game
