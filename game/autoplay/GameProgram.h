#pragma once

#include "game/app/CommandLine.h"

namespace game {

// The `colossus` program once its command line is understood: sets up the world (data directory,
// preference store, resources, clock, seed), then runs frames in a window or headless until asked to
// stop, and shuts down without losing stored progress.
class GameProgram {
public:
    explicit GameProgram(GameOptions options);
    // The process exit status.
    int Run();

private:
    GameOptions m_options;
};

}  // namespace game
