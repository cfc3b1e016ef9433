#pragma once

#include <string>

#include "game/data/Seam.h"

namespace game {

// The device's language as the platform names it ("english", "chinese", ...), which picks the string
// table. Without an installed one the language is "english".
class SystemLanguage : public Seam<SystemLanguage> {
public:
    virtual std::string Language() = 0;

    static std::string Get() {
        SystemLanguage* language = Current();
        return language ? language->Language() : "english";
    }
};

}  // namespace game
