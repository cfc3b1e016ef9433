#pragma once

#include <string>
#include <string_view>

#include "game/platform/AdQualitySdk.h"

namespace game {

// The desktop stand-in of the ad-quality SDK: keeps the key it was initialised with. A key that is not
// a GUID in 8-4-4-4-12 hexadecimal form is reported in the log, as the real SDK refuses it.
class LocalAdQuality final : public AdQualitySdk {
public:
    void Initialize(const std::string& applicationKey) override;

    // 36 characters, hexadecimal digits in groups of 8-4-4-4-12 separated by '-'.
    static bool IsGuid(std::string_view key);

    const std::string& applicationKey() const { return m_key; }
    bool initialised() const { return m_initialised; }

private:
    std::string m_key;
    bool m_initialised = false;
};

}  // namespace game
