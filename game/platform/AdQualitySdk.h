#pragma once

#include <string>

namespace game {

// The ad-quality SDK: initialised once at start-up with the application key.
class AdQualitySdk {
public:
    virtual ~AdQualitySdk() = default;
    virtual void Initialize(const std::string& applicationKey) = 0;
};

}  // namespace game
