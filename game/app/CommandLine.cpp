/*
 * Turns the program's arguments into GameOptions, or into an error message with an exit status,
 * and prints the help from the same table. Each row of kFlags holds a flag's names, value form,
 * help text and a function that checks the value and stores it. ParseCommandLine walks the
 * arguments once, finds the row, works out where the value comes from and calls that function; the
 * first failure ends the parse. Rules between flags are checked after the walk, so the order of
 * flags does not matter to them.
 */
#include "game/app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "game/platform/LocalAdQuality.h"

namespace game {

namespace {

// Put in front of each error message by Fail.
constexpr std::string_view kProgram = "colossus";

// Applies a flag's value to the options. Returns an empty string on success, otherwise what the flag
// needs ("needs a positive whole number"); the parser adds the flag name and the value given.
// Switches (no value name) are called with an empty value.
using ApplyFn = std::string (*)(GameOptions&, std::string_view value);

// One row per flag: adding a flag is adding a row (and its field in GameOptions).
struct FlagSpec {
    // Matched exactly, dashes included. It is also the name the parser remembers and shows in
    // messages, whichever form was typed.
    std::string_view name;       // "--frames"
    std::string_view shortName;  // "-h", or empty
    // Its form decides how the parser reads the value: empty takes none, a text starting with "[="
    // takes one only after '=', and other texts require one, after '=' or as the next argument.
    std::string_view valueName;  // "N"; empty for a switch
    // HelpText indents the lines after the first, so the text itself carries no leading spaces.
    std::string_view help;       // lines separated by '\n'
    // A plain function pointer, so the lambdas in the table cannot capture; whatever they store
    // goes through the GameOptions argument.
    ApplyFn apply;
};

// The whole text must be the number: "12x", " 12" and "+12" give nothing, and so does a value too
// large for T. A signed T accepts "-5", so callers check the range themselves; an unsigned T
// refuses the minus sign.
template <class T>
std::optional<T> WholeNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// Takes fixed and exponent forms such as "0.02" or "2e-2", with '.' as the decimal point whatever
// the locale. It also accepts "inf" and "nan", so a caller that needs a finite number has to test
// for it.
std::optional<double> Decimal(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// The order of rows is the order in the help text. The names are string literals, so views of them
// stay valid for the whole run.
constexpr FlagSpec kFlags[] = {
    {"--help", "-h", "", "show this text and exit",
     [](GameOptions& o, std::string_view) -> std::string {
         // Parsing goes on after this, so a bad argument later on the line still gives an error.
         o.help = true;
         return {};
     }},
    {"--headless", "", "",
     "run without a window, renderer or audio device; each frame\n"
     "advances real time by --fixed-delta, not by the wall clock",
     [](GameOptions& o, std::string_view) -> std::string {
         o.headless = true;
         return {};
     }},
    {"--gles", "", "",
     "draw through an OpenGL ES 3.0 context (the phone's API)\n"
     "instead of desktop OpenGL 3.3; exits 1 when none can be made",
     [](GameOptions& o, std::string_view) -> std::string {
         o.gles = true;
         return {};
     }},
    {"--frames", "", "N", "stop after N frames (a positive whole number)",
     [](GameOptions& o, std::string_view v) -> std::string {
         const auto n = WholeNumber<std::int64_t>(v);
         // Zero and negative counts parse as numbers and are turned away here.
         if (!n || *n <= 0) return "needs a positive whole number";
         o.frames = *n;
         return {};
     }},
    {"--screenshot", "", "FILE",
     "write a PNG of the window after the last of --frames N\n"
     "(window runs only; F12 saves one into the data directory)",
     [](GameOptions& o, std::string_view v) -> std::string {
         // Reached with an empty value by `--screenshot=`; a flag with nothing after it at all is
         // reported by the parser before this is called.
         if (v.empty()) return "needs a file name";
         o.screenshot = std::string(v);
         return {};
     }},
    {"--window", "", "WxH",
     "open the window at W by H pixels (default 540x960, scaled\n"
     "down to fit a smaller display)",
     [](GameOptions& o, std::string_view v) -> std::string {
         // Splits at the first lower-case 'x': "540x960" gives 540 and 960, while "540x960x2"
         // leaves "960x2" for the height, which is not a whole number.
         const auto x = v.find('x');
         if (x == std::string_view::npos) return "needs a size WxH such as 540x960";
         const auto w = WholeNumber<int>(v.substr(0, x));
         const auto h = WholeNumber<int>(v.substr(x + 1));
         // Both limits are included, and the optionals are tested before they are read.
         if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384)
             return "needs a size WxH with sides from 64 to 16384";
         o.windowWidth = *w;
         o.windowHeight = *h;
         return {};
     }},
    {"--data-dir", "", "DIR",
     "keep the preference store and the analytics file in DIR\n"
     "(default: $XDG_DATA_HOME/colossus)",
     [](GameOptions& o, std::string_view v) -> std::string {
         if (v.empty()) return "needs a directory";
         // Copied into a string because the view points into the caller's argument list.
         o.dataDir = std::string(v);
         return {};
     }},
    {"--resources", "", "DIR",
     "load templates, scenes and assets from DIR\n"
     "(default: ../share/colossus beside an installed\n"
     "program, else the Resources folder the build made)",
     [](GameOptions& o, std::string_view v) -> std::string {
         if (v.empty()) return "needs a directory";
         o.resources = std::string(v);
         return {};
     }},
    {"--seed", "", "N",
     "seed every random draw with N, a whole number from 0 to\n"
     "18446744073709551615, so that a run can be repeated (headless,\n"
     "the clock then starts at 2026-01-01 12:00:00 unless --clock)",
     [](GameOptions& o, std::string_view v) -> std::string {
         // The unsigned 64-bit type sets the range: "-1" and 18446744073709551616 both fail to
         // parse, so no further check is needed.
         const auto n = WholeNumber<std::uint64_t>(v);
         if (!n) return "needs a whole number from 0 to 18446744073709551615";
         o.seed = *n;
         return {};
     }},
    {"--clock", "", "\"YYYY-MM-DD HH:MM:SS\"",
     "start the local clock at this date and time (or midnight\n"
     "of \"YYYY-MM-DD\"); it then moves only as frames pass, which\n"
     "makes day-based rewards testable",
     [](GameOptions& o, std::string_view v) -> std::string {
         // The parsed value is an optional; the clock option is set only when the text could be
         // read.
         const auto t = engine::DateTime::Parse(v);
         if (!t) return "needs a date and time \"YYYY-MM-DD HH:MM:SS\"";
         o.clock = *t;
         return {};
     }},
    {"--fixed-delta", "", "S",
     "real seconds per frame in headless runs, from 0.0001 to 1\n"
     "(default 0.0166667, a 60 Hz frame)",
     [](GameOptions& o, std::string_view v) -> std::string {
         // Below a tenth of a millisecond a start-up that waits seconds of real time never ends.
         const auto s = Decimal(v);
         // The finite test matters for "nan", which compares false with both limits and would
         // otherwise pass. The limits themselves are allowed.
         if (!s || !std::isfinite(*s) || *s < 0.0001 || *s > 1) return "needs seconds from 0.0001 to 1";
         o.fixedDelta = *s;
         return {};
     }},
    {"--quality", "", "0|1|2",
     "the render quality, overriding the device class: 0 low\n"
     "(no shadows, a smaller 3D view, 30 fps), 1 middle (the\n"
     "desktop's default), 2 best (the sun's shadows)",
     [](GameOptions& o, std::string_view v) -> std::string {
         if (v != "0" && v != "1" && v != "2") return "needs 0, 1 or 2";
         // The check above leaves one digit, so subtracting '0' gives the number: '2' becomes 2.
         o.platform.quality = v[0] - '0';
         return {};
     }},
    {"--frame-stats", "", "",
     "print at exit the frames, frames per second and the frame\n"
     "work's p50, p99 and max in ms (measured before the frame\n"
     "cap's wait)",
     [](GameOptions& o, std::string_view) -> std::string {
         o.frameStats = true;
         return {};
     }},
    {"--script", "", "FILE",
     "play a script of steps, one per line: wait S, frames N,\n"
     "click NAME, tap X Y, press X Y, drag X Y, release, clock +S,\n"
     "screenshot FILE, quit (X, Y fractions of the screen, y down;\n"
     "# starts a comment). A bad line or a click that finds\n"
     "nothing stops the run with FILE:LINE: and status 1; a file\n"
     "that cannot be read, status 2. Headless runs with a script\n"
     "run as fast as they can",
     [](GameOptions& o, std::string_view v) -> std::string {
         if (v.empty()) return "needs a file name";
         o.script = std::string(v);
         return {};
     }},
    {"--autoplay", "", "[=MODE]",
     "let the built-in player play through the touch input and\n"
     "the UI: play (the default) aims and fires, idle starts each\n"
     "level and does nothing, monkey taps and drags at random.\n"
     "Headless runs with it run as fast as they can",
     [](GameOptions& o, std::string_view v) -> std::string {
         // A bare `--autoplay` arrives here as an empty value and means play. `--autoplay=` does
         // not get this far, since the parser refuses it.
         const std::string_view mode = v.empty() ? std::string_view("play") : v;
         if (mode != "play" && mode != "idle" && mode != "monkey") return "needs =play, =idle or =monkey";
         o.autoplay = std::string(mode);
         return {};
     }},
    {"--levels", "", "N", "with --autoplay, stop after N levels have ended",
     [](GameOptions& o, std::string_view v) -> std::string {
         const auto n = WholeNumber<int>(v);
         if (!n || *n <= 0) return "needs a positive whole number";
         o.levels = *n;
         return {};
     }},
    {"--report", "", "FILE",
     "write one JSON line per level ended (chapter, level,\n"
     "result, shots, hits, kills, seconds, gold)",
     [](GameOptions& o, std::string_view v) -> std::string {
         if (v.empty()) return "needs a file name";
         o.report = std::string(v);
         return {};
     }},
    {"--record", "", "FILE",
     "write a replay of this run to FILE as it goes: a header\n"
     "(versions, fingerprints, seed, clock, flags) and every\n"
     "frame's input, delta and clock read (F9 in the window\n"
     "records into the data directory)",
     [](GameOptions& o, std::string_view v) -> std::string {
         if (v.empty()) return "needs a file name";
         o.record = std::string(v);
         return {};
     }},
    {"--replay", "", "FILE",
     "play a recorded run again, as fast as it goes, with its\n"
     "own seed, clock and flags and no player or script; the\n"
     "data directory must hold the store it started from. A\n"
     "replay of another version, resources or store: status 2;\n"
     "a malformed line: FILE:LINE: and status 1",
     [](GameOptions& o, std::string_view v) -> std::string {
         if (v.empty()) return "needs a file name";
         o.replay = std::string(v);
         return {};
     }},
    {"--level", "", "KEY",
     "play this level on every start: a level-table key such as\n"
     "Desert14 or HarborBoss, or level_test; with --autoplay the\n"
     "run ends after one try (or after --levels N tries). An\n"
     "unknown key lists the nearest keys and exits with status 2",
     [](GameOptions& o, std::string_view v) -> std::string {
         if (v.empty()) return "needs a level key";
         o.level = std::string(v);
         return {};
     }},
    {"--chapter", "", "N",
     "before the first level, set the progress (chapter, scene\n"
     "styles, kill progress, bonus counter) as unbroken wins from\n"
     "chapter 1 would leave it at chapter N (1 to 100000)",
     [](GameOptions& o, std::string_view v) -> std::string {
         const auto n = WholeNumber<int>(v);
         // The upper limit also bounds the work when wins are replayed one by one up to this
         // chapter.
         if (!n || *n <= 0 || *n > 100000) return "needs a whole number from 1 to 100000";
         o.chapter = *n;
         return {};
     }},
    {"--ads", "", "MODE",
     "the local ad network: available (videos load and reward,\n"
     "the default), none (nothing ever loads), decline (videos\n"
     "are closed before the reward) or fail (every show fails)",
     [](GameOptions& o, std::string_view v) -> std::string {
         // An unknown word returns before anything is assigned, so the mode keeps its earlier
         // value.
         if (v == "available")
             o.platform.ads = AdsMode::Available;
         else if (v == "none")
             o.platform.ads = AdsMode::None;
         else if (v == "decline")
             o.platform.ads = AdsMode::Decline;
         else if (v == "fail")
             o.platform.ads = AdsMode::Fail;
         else
             return "needs available, none, decline or fail";
         return {};
     }},
    {"--lang", "", "en|zh",
     "the system language the platform stand-in reports, as a\n"
     "phone would: en (English) or zh (Simplified Chinese);\n"
     "default: from LC_ALL, LC_MESSAGES or LANG",
     [](GameOptions& o, std::string_view v) -> std::string {
         // The option holds the long language name, not the two-letter code typed.
         if (v == "en")
             o.language = "english";
         else if (v == "zh")
             o.language = "chinese";
         else
             return "needs en or zh";
         return {};
     }},
    {"--publisher", "", "MODE",
     "the local publisher service: ready (reports ready a few\n"
     "frames after start, the default) or never (start-up then\n"
     "waits for its 10 s time-out)",
     [](GameOptions& o, std::string_view v) -> std::string {
         if (v == "ready")
             o.platform.publisher = PublisherMode::Ready;
         else if (v == "never")
             o.platform.publisher = PublisherMode::Never;
         else
             return "needs ready or never";
         return {};
     }},
    {"--remote", "", "KEY=VALUE",
     "a remote-configuration value (e.g. newlevel=C); may be\n"
     "given many times, and overrides remote.json in the data\n"
     "directory",
     [](GameOptions& o, std::string_view v) -> std::string {
         // Only the first '=' separates, so the value may contain more of them or be empty, while
         // an empty key is refused. For `--remote=newlevel=C` the parser first cuts off the flag
         // at its own '=', and "newlevel=C" is split here into newlevel and C.
         const std::size_t eq = v.find('=');
         if (eq == std::string_view::npos || eq == 0) return "needs KEY=VALUE";
         // Appends where other flags overwrite, so repeated uses are kept in the order given.
         o.platform.remote.emplace_back(std::string(v.substr(0, eq)), std::string(v.substr(eq + 1)));
         return {};
     }},
    {"--ad-quality-key", "", "GUID",
     "the ad-quality application key, 8-4-4-4-12 hexadecimal\n"
     "digits (default: the key in the GameSetting asset)",
     [](GameOptions& o, std::string_view v) -> std::string {
         // The format check is left to LocalAdQuality, so that the flag and the ad-quality code
         // share one definition of a valid key.
         if (!LocalAdQuality::IsGuid(v)) return "needs a GUID like 01234567-89ab-cdef-0123-456789abcdef";
         o.platform.adQualityKey = std::string(v);
         return {};
     }},
};

// Exact match only: no abbreviations. Rows without a short name skip that comparison, since an
// empty short name would match an empty argument name. The pointer is into the static table, so it
// does not expire; null means unknown.
const FlagSpec* FindFlag(std::string_view name) {
    for (const FlagSpec& f : kFlags)
        if (name == f.name || (!f.shortName.empty() && name == f.shortName)) return &f;
    return nullptr;
}

// Takes the result by value and hands it back, so callers can write `return
// Fail(std::move(result), ...)`. Options applied before the error remain in it; the error text and
// exit status mark it as failed.
ParseResult Fail(ParseResult result, std::string message) {
    result.error = std::string(kProgram) + ": " + std::move(message);
    result.exitStatus = kUsageExitStatus;
    return result;
}

// The quotes make an empty or blank value visible in a message, as in: got ''.
std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

}  // namespace

// Expects the arguments without the program name. A flag given twice is applied twice, so for a
// plain option the last value stands. The views used inside point into `args` or the flag table
// and are not kept in the result.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    std::vector<std::string_view> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // There are no positional arguments: a plain word, an empty argument and a lone "-" all
        // end here. This is also where a stray value lands, such as the 1 in `--headless 1`.
        if (arg.size() < 2 || arg[0] != '-')
            return Fail(std::move(result), "unexpected argument " + Quoted(arg) + " (see --help)");

        // Only long flags are split at '='. `-h=1` is looked up whole and reported as unknown.
        // Without an '=' the position is npos, and substr then returns the full argument as the
        // name.
        const std::size_t eq = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, eq);
        const FlagSpec* flag = FindFlag(name);
        if (!flag) return Fail(std::move(result), "unknown flag " + Quoted(name) + " (see --help)");
        const std::string flagName(flag->name);

        std::string_view value;
        // This test must come before the empty and required cases, because "[=MODE]" is not empty
        // and would otherwise be treated as a required value. `--autoplay idle` therefore applies
        // play, and "idle" is then refused as an unexpected argument.
        if (flag->valueName.starts_with("[=")) {
            // An optional value is only ever given after '=', so the next argument stays an argument.
            if (eq != std::string_view::npos) {
                value = arg.substr(eq + 1);
                if (value.empty()) return Fail(std::move(result), flagName + " needs a value after '='");
            }
        } else if (flag->valueName.empty()) {
            // `--headless=1` is an error and is not quietly read as the switch alone.
            if (eq != std::string_view::npos)
                return Fail(std::move(result),
                            flagName + " takes no value, got " + Quoted(arg.substr(eq + 1)));
        } else if (eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size() && !std::string_view(args[i + 1]).starts_with("--")) {
            // Advancing `i` consumes the value, so the loop does not see it as an argument of its
            // own. A next argument starting with "--" counts as another flag: `--frames
            // --headless` reports a missing value. A single dash is accepted, so `--chapter -5`
            // reaches the range check and gets its message. A value that does start with "--" can
            // be given after '='.
            value = args[++i];
        } else {
            return Fail(std::move(result), flagName + " needs a value " + std::string(flag->valueName));
        }

        // An empty answer means the value was stored. Otherwise the answer is the middle of the
        // message: `--frames 0` gives "colossus: --frames needs a positive whole number, got '0'".
        if (std::string need = flag->apply(result.options, value); !need.empty())
            return Fail(std::move(result), flagName + " " + need + ", got " + Quoted(value));
        // Records the long name from the table, which is what `has` compares with below. Repeats
        // are harmless there.
        given.push_back(flag->name);
    }
    auto has = [&](std::string_view name) { return std::find(given.begin(), given.end(), name) != given.end(); };
    // Checked after the loop so that `--seed 1 --replay FILE` and the reverse order are both
    // refused. Flags outside the list, such as --headless, --data-dir and --report, may still
    // accompany a replay. A new flag that changes how a run plays belongs in the list as well.
    if (has("--replay")) {
        if (has("--record")) return Fail(std::move(result), "--record and --replay cannot go together");
        // What the recorded run was given comes from its file; another value would play another run.
        for (std::string_view flag : {"--script", "--autoplay", "--levels", "--seed", "--clock", "--frames",
                                      "--fixed-delta", "--ads", "--publisher", "--remote", "--ad-quality-key",
                                      "--lang", "--level", "--chapter", "--quality", "--window"})
            if (has(flag))
                return Fail(std::move(result), "--replay plays the recorded run with its own flags; leave out " +
                                                   std::string(flag));
    }
    return result;
}

// Drops the program name. The test on `argc` keeps the range from running backwards when `argc` is
// 0, and leaves the list empty when there are no arguments.
ParseResult ParseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    if (argc > 1) args.assign(argv + 1, argv + argc);
    return ParseCommandLine(args);
}

// Builds each entry from its table row, so a new flag appears here without further work. The usage
// lines at the top are written out by hand.
std::string HelpText() {
    constexpr std::size_t kColumn = 22;  // where explanations start
    std::string out;
    out += "usage: colossus [flags]\n";
    out += "Runs the game in a window (the mouse is the finger), or headless.\n";
    out += "Values go after the flag or after '=': --frames 600, --frames=600.\n\n";
    for (const FlagSpec& f : kFlags) {
        std::string left = "  ";
        if (!f.shortName.empty()) left += std::string(f.shortName) + ", ";
        left += f.name;
        // An optional value is joined to the flag, as in "--autoplay[=MODE]", to show that it
        // needs the '='; a required one is set off by a space.
        if (f.valueName.starts_with("["))
            left += std::string(f.valueName);
        else if (!f.valueName.empty())
            left += " " + std::string(f.valueName);
        out += left;
        // Keeps at least two spaces before the explanation. "  --frames N" is 12 characters and
        // gets 10 spaces of padding; "  --ad-quality-key GUID" is 23, so its explanation starts on
        // the next line.
        if (left.size() + 2 > kColumn)
            out += "\n" + std::string(kColumn, ' ');
        else
            out += std::string(kColumn - left.size(), ' ');

        std::string_view help = f.help;
        // Has no condition of its own: it ends at the break once no newline is left, after the
        // last piece has been written. A help text without a newline therefore gives exactly one
        // line.
        for (std::size_t start = 0;;) {
            const std::size_t nl = help.find('\n', start);
            out += help.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
            out += '\n';
            if (nl == std::string_view::npos) break;
            // Written only when another line follows, so the entry ends without trailing spaces.
            out += std::string(kColumn, ' ');
            start = nl + 1;
        }
    }
    return out;
}

}  // namespace game
