/*
 * Checks the shape of an application key and keeps the key even when the check fails; only the
 * flag tells the two cases apart.
 */
#include "game/platform/LocalAdQuality.h"

#include <cctype>

#include "engine/core/Log.h"

namespace game {

bool LocalAdQuality::IsGuid(std::string_view key) {
    if (key.size() != 36) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        // Dashes follow groups of 8, 4, 4 and 4 digits: 8, then 8+1+4 = 13, then 18 and 23.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? key[i] != '-' : !std::isxdigit(static_cast<unsigned char>(key[i]))) return false;
    }
    return true;
}

void LocalAdQuality::Initialize(const std::string& applicationKey) {
    m_key = applicationKey;
    m_initialised = IsGuid(applicationKey);
    if (!m_initialised)
        engine::Log::Warning("ad quality: the application key '" + applicationKey + "' is not a GUID");
}

}  // namespace game
