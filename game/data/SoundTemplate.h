/*
 * Binds a sound row's columns to fields by passing each name and member to a visitor; fields it
 * leaves alone keep their zero, false or empty defaults.
 */
#pragma once

#include <string>

#include "game/data/ConfigTable.h"

namespace game {

// One row per sound key.
class SoundTemplate : public ConfigTable<SoundTemplate> {
public:
    static constexpr const char* kTableName = "SoundTemplate";

    std::string ClipPath;
    float Delay = 0;
    float volume = 0;
    bool IsLoop = false;

    template <class V>
    void Columns(V& v) {
        v("ClipPath", ClipPath);
        v("Delay", Delay);
        v("volume", volume);
        v("IsLoop", IsLoop);
    }
};

}  // namespace game
