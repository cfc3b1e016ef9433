/*
 * Turns the text of a play script into a list of typed steps, all or nothing: the first bad line
 * ends the parse with a reason and no script. Load reads a file and hands its text to Parse, which
 * cuts it into lines, drops comments and splits the rest into words. ParseStep then chooses the
 * step's kind by the first word and checks the arguments. Nothing is kept between calls.
 */
#include "game/autoplay/Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace game {

namespace {

// Splits on runs of blanks, so leading, trailing and doubled blanks give no empty words. The
// carriage return counts as a blank, which lets files with CRLF line ends parse the same. The
// views point into the caller's text and must not outlive it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Accepts the text only when all of it is one finite number: "1.5s" stops before the end and is
// refused. from_chars also reads "inf" and "nan", hence the isfinite test. It takes a leading
// minus but no leading plus, so callers check the sign themselves.
std::optional<double> Number(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A screen fraction: 0..1 inclusive.
std::optional<double> Fraction(std::string_view text) {
    const auto v = Number(text);
    if (!v || *v < 0 || *v > 1) return std::nullopt;
    return v;
}

// Parses one non-empty line's words into a step; returns the reason when it is not a step.
std::string ParseStep(const std::vector<std::string_view>& w, ScriptStep& step) {
    const std::string_view verb = w[0];
    const std::size_t args = w.size() - 1;
    auto needArgs = [&](std::size_t n, const char* usage) -> std::string {
        if (args != n) return std::string("'") + std::string(verb) + "' takes " + usage;
        return {};
    };
    // Shared by the four pointer verbs. "tap 0.5 1" passes, while "tap 0.5 1.2" is refused because
    // 1.2 lies beyond the edge of the screen.
    auto point = [&]() -> std::string {
        if (auto e = needArgs(2, "X Y, fractions 0 to 1 of the screen"); !e.empty()) return e;
        const auto x = Fraction(w[1]);
        const auto y = Fraction(w[2]);
        if (!x || !y) return std::string("'") + std::string(verb) + "' takes X Y, fractions 0 to 1 of the screen";
        step.x = *x;
        step.y = *y;
        return {};
    };
    if (verb == "wait") {
        step.kind = ScriptStep::Kind::Wait;
        if (auto e = needArgs(1, "game seconds, a number 0 or more"); !e.empty()) return e;
        const auto s = Number(w[1]);
        if (!s || *s < 0) return "'wait' takes game seconds, a number 0 or more";
        step.seconds = *s;
        return {};
    }
    if (verb == "frames") {
        step.kind = ScriptStep::Kind::Frames;
        if (auto e = needArgs(1, "a whole number of frames, 1 or more"); !e.empty()) return e;
        long long n = 0;
        const char* end = w[1].data() + w[1].size();
        auto [ptr, ec] = std::from_chars(w[1].data(), end, n);
        // "2.5" stops at the point and is refused, and a count too large for long long sets ec. At
        // least one frame is asked for.
        if (ec != std::errc{} || ptr != end || n < 1) return "'frames' takes a whole number of frames, 1 or more";
        step.frames = n;
        return {};
    }
    if (verb == "click") {
        step.kind = ScriptStep::Kind::Click;
        if (auto e = needArgs(1, "the name of a UI object"); !e.empty()) return e;
        // A name is a single word: blanks split it and would fail the argument count, and a '#'
        // would already have cut the line.
        step.text = std::string(w[1]);
        return {};
    }
    if (verb == "tap") {
        step.kind = ScriptStep::Kind::Tap;
        return point();
    }
    if (verb == "press") {
        step.kind = ScriptStep::Kind::Press;
        return point();
    }
    if (verb == "drag") {
        step.kind = ScriptStep::Kind::Drag;
        return point();
    }
    if (verb == "release") {
        step.kind = ScriptStep::Kind::Release;
        return needArgs(0, "nothing");
    }
    if (verb == "clock") {
        step.kind = ScriptStep::Kind::Clock;
        // The count is tested first, so w[1] is read only when it exists.
        if (args != 1 || !w[1].starts_with('+')) return "'clock' takes +S, seconds forward";
        // The plus has to come off because Number refuses it. "+90" gives 90 seconds, and "+-5"
        // gets past the prefix test but falls to the check for negatives.
        const auto s = Number(w[1].substr(1));
        if (!s || *s < 0) return "'clock' takes +S, seconds forward";
        step.seconds = *s;
        return {};
    }
    if (verb == "screenshot") {
        step.kind = ScriptStep::Kind::Screenshot;
        if (auto e = needArgs(1, "a file name"); !e.empty()) return e;
        step.text = std::string(w[1]);
        return {};
    }
    if (verb == "play") {
        step.kind = ScriptStep::Kind::Play;
        const char* usage = "'play' takes game seconds (a number 0 or more) and maybe an object's name";
        if (args != 1 && args != 2) return usage;
        const auto s = Number(w[1]);
        if (!s || *s < 0) return usage;
        step.seconds = *s;
        // Left empty when no name is given, which the runner takes as a step that ends by time
        // alone.
        if (args == 2) step.text = std::string(w[2]);
        return {};
    }
    if (verb == "quit") {
        step.kind = ScriptStep::Kind::Quit;
        return needArgs(0, "nothing");
    }
    return "unknown step '" + std::string(verb) +
           "' (wait, frames, click, tap, press, drag, release, clock, screenshot, quit, play)";
}

}  // namespace

std::optional<Script> Script::Parse(std::string_view text, const std::string& file, std::string* error) {
    Script script;
    script.file = file;
    int lineNumber = 0;
    std::size_t start = 0;
    // The bound includes text.size(), so empty text and the empty piece after a final newline
    // still pass through as one blank line.
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(start, nl - start);
        ++lineNumber;
        // Moved on before the blank-line test below, so that its continue cannot read the same
        // line again.
        start = nl + 1;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) {
            // Without a newline left, nl was set to text.size(), which marks the last line. The
            // check stands here and after the push because a blank last line never gets that far.
            if (nl == text.size()) break;
            continue;
        }
        ScriptStep step;
        // Counted over all lines, blank and comment ones too, so it matches what an editor shows.
        step.line = lineNumber;
        if (std::string reason = ParseStep(words, step); !reason.empty()) {
            if (error) *error = file + ":" + std::to_string(lineNumber) + ": " + reason;
            return std::nullopt;
        }
        script.steps.push_back(std::move(step));
        if (nl == text.size()) break;
    }
    return script;
}

std::optional<Script> Script::Load(const std::filesystem::path& path, std::string* error, int* status) {
    // With an error code passed in, a missing path makes the test false instead of throwing.
    std::error_code ec;
    // Only a regular file: a folder or a pipe would fail late or block the start.
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = path.string() + ": cannot read the script (not a regular file)";
        if (status) *status = 2;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Inserting a stream buffer that yields no characters sets the fail bit on text, so an empty
    // file lands in this branch along with real read errors.
    if (!in || !(text << in.rdbuf())) {
        // An empty file reads as nothing at all; that is an empty script, not an error.
        if (in && in.peek() == std::ifstream::traits_type::eof()) {
            if (status) *status = 0;
            Script empty;
            empty.file = path.string();
            return empty;
        }
        if (error) *error = path.string() + ": cannot read the script";
        if (status) *status = 2;
        return std::nullopt;
    }
    auto script = Parse(text.str(), path.string(), error);
    if (status) *status = script ? 0 : 1;
    return script;
}

}  // namespace game
