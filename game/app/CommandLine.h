#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "game/platform/PlatformOptions.h"

namespace game {

// What the `colossus` program was asked to do. An absent optional means "not given": start-up then uses
// its own default (the XDG data directory, the built resources, a time-based seed, the system clock).
struct GameOptions {
    bool help = false;
    bool headless = false;
    std::optional<std::int64_t> frames;     // stop after this many frames (> 0)
    std::optional<std::string> screenshot;  // PNG written after the last frame (window runs)
    int windowWidth = 540;                  // --window WxH
    int windowHeight = 960;
    bool gles = false;                      // --gles: an OpenGL ES 3.0 context, as on a phone
    std::optional<std::string> dataDir;
    std::optional<std::string> resources;
    std::optional<std::uint64_t> seed;
    std::optional<engine::DateTime> clock;  // start the clock in manual mode at this local time
    std::optional<std::string> script;      // --script FILE: play this script of steps first
    std::optional<std::string> autoplay;    // --autoplay[=MODE]: "play", "idle" or "monkey"
    std::optional<int> levels;              // --levels N: stop after N levels ended (> 0)
    std::optional<std::string> report;      // --report FILE: one JSON line per level ended
    std::optional<std::string> record;      // --record FILE: write a replay of this run
    std::optional<std::string> replay;      // --replay FILE: play a recorded run again
    // --level KEY: every level of the run is this level-table row (or the test level "level_test"),
    // whatever the store's signs would choose; start-up refuses a key it cannot find.
    std::optional<std::string> level;
    // --chapter N: before the first level, the store's progress is set as unbroken wins from
    // chapter 1 up to chapter N would leave it (chapter, scene styles, kill progress, bonus counter).
    std::optional<int> chapter;
    double fixedDelta = 1.0 / 60.0;         // real seconds per frame in headless runs, in (0, 1]
    bool frameStats = false;                // --frame-stats: print the frame-work figures at exit
    // --lang en|zh: the system language the platform stand-in reports, as a phone would ("english" or
    // "chinese"); unset, it comes from the environment (LC_ALL, LC_MESSAGES, LANG).
    std::optional<std::string> language;
    // The local stand-ins of the services outside the game: --ads, --publisher, --remote (repeatable:
    // every pair is kept, a later one wins), --ad-quality-key, --quality.
    PlatformOptions platform;
};

struct ParseResult {
    GameOptions options;
    // One line naming the flag and what was wrong with it, "colossus: ..."; empty when parsing succeeded.
    std::string error;
    // 0 on success (including --help), 2 for a usage error.
    int exitStatus = 0;

    bool Ok() const { return error.empty(); }
};

inline constexpr int kUsageExitStatus = 2;
// Where the local clock of a headless run with --seed and without --clock starts.
inline constexpr const char* kSeededClockStart = "2026-01-01 12:00:00";

// Parses the arguments after the program name, left to right; the first bad argument ends parsing.
// Values are given as `--flag value` or `--flag=value`; a separate value may not begin with "--" (that is
// taken as a forgotten value). A flag given twice keeps its last value. `--help` only sets
// `options.help`: printing HelpText() is the caller's job. Flags that cannot go together (a replay
// with anything that would change what it plays, or with a recording) are refused with both named.
ParseResult ParseCommandLine(const std::vector<std::string>& args);
// The same for main's arguments; argv[0] is the program name and is skipped.
ParseResult ParseCommandLine(int argc, char** argv);

// The usage line, then every flag with its value and a short explanation; ends with a newline.
std::string HelpText();

}  // namespace game
