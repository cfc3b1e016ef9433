#pragma once

#include <string>

#include "game/services/SampleSound2D.h"

namespace game {

// The key-to-clip hook the application installs into SampleSound2D: a key's sound-table row.
class Sound2DKey2AudioProxy {
public:
    // The row's clip path, loop flag, delay and volume; the defaults (no clip) for a key without a row.
    static SampleSound2D::Key2Audio OnKey2Audio(const std::string& key);
};

}  // namespace game
