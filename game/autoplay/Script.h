#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One step of a play script. Points are fractions 0..1 of the screen, y counted down from the top.
struct ScriptStep {
    enum class Kind { Wait, Frames, Click, Tap, Press, Drag, Release, Clock, Screenshot, Quit, Play };

    Kind kind = Kind::Wait;
    double seconds = 0;  // Wait, Play: game seconds; Clock: seconds the local clock jumps forward
    long long frames = 0;
    double x = 0, y = 0;
    std::string text;  // Click: the object's name or path ending; Screenshot: the file; Play: the object
                       // whose appearance ends it (may be empty)
    int line = 0;      // 1-based line of the script file
};

// A text script of steps, one per line:
//   wait S · frames N · click NAME · tap X Y · press X Y · drag X Y · release · clock +S ·
//   screenshot FILE · quit · play S [NAME]
// `play` hands the game to the built-in player (--autoplay) for up to S game seconds, or until an active
// object named NAME exists; the script goes on after it. Without a built-in player it only waits.
// Blank lines and everything after '#' are ignored; words are separated by blanks. Numbers are read in
// the C locale.
struct Script {
    std::string file;  // the name errors are reported under
    std::vector<ScriptStep> steps;

    // Nothing and `error` = "FILE:LINE: reason" at the first bad line.
    static std::optional<Script> Parse(std::string_view text, const std::string& file, std::string* error);

    // Reads and parses a file. A file that cannot be read gives `status` 2, a bad line 1 (both with
    // `error` set); 0 on success.
    static std::optional<Script> Load(const std::filesystem::path& path, std::string* error, int* status);
};

}  // namespace game
