/*
 * Writes and reads recorded runs as text: a JSON header on the first line, then one JSON object
 * per input entry, grouped by frame number. Load reads the bytes and Parse checks them line by
 * line, Mismatch compares the recorded header with the present game, and ApplyHeader turns its
 * flags back into game options. Fingerprints of the resources and the starting store let Mismatch
 * notice different data, and WriteStartingStore rebuilds a recorded store in a directory.
 * HeaderLine and EntryLine must stay in step with ParseHeader and ParseEntry, as PlayFlags must
 * with ApplyHeader.
 */
#include "game/app/ReplayFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Fingerprint.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/app/CommandLine.h"

#ifndef COLOSSUS_VERSION
// Stands in when the build defines no version, so that GameVersion still has text to return.
#define COLOSSUS_VERSION "unknown"
#endif

namespace game {

namespace {

using Json = nlohmann::ordered_json;
using Kind = engine::InputTapeEntry::Kind;

// The upper limit for a screen or window side; the message in Fields::Size repeats the number as
// text and has to change with it.
constexpr int kMaxSide = 16384;

// Names a pointer state by the first test that fits, so the order matters: a press that also moved
// is "press", and a motion outside the window is still "move" or "drag". ParseEntry calls this
// again to check a line, so a changed rule here also changes which recorded lines are accepted.
const char* PointerEvent(const engine::Pointer& p) {
    if (p.pressedThisFrame) return "press";
    if (p.releasedThisFrame) return "release";
    if (p.delta != glm::vec2(0.0f)) return p.held ? "drag" : "move";
    if (!p.hovering) return "leave";
    return "still";
}

// Reads one field of an entry; each returns false with `why` set when it is missing or of the wrong kind.
struct Fields {
    const Json& j;
    std::string why;

    bool Frame(std::uint64_t& out) {
        const auto it = j.find("f");
        // The JSON library holds a whole number without a minus sign as unsigned when it parses
        // text, so this test refuses -1, 1.5 and "1" alike.
        if (it == j.end() || !it->is_number_unsigned()) return Fail("needs \"f\", a frame number from 0");
        out = it->get<std::uint64_t>();
        return true;
    }
    bool Number(const char* name, double& out) {
        const auto it = j.find(name);
        if (it == j.end() || !it->is_number()) return Fail(std::string("needs \"") + name + "\", a number");
        out = it->get<double>();
        if (!std::isfinite(out)) return Fail(std::string("\"") + name + "\" is not a finite number");
        return true;
    }
    bool Flag(const char* name, bool& out, bool optional = false) {
        const auto it = j.find(name);
        // A missing optional flag succeeds and leaves `out` as it was, so the caller's default
        // stands. If the flag is present it must still be a boolean.
        if (it == j.end() && optional) return true;
        if (it == j.end() || !it->is_boolean())
            return Fail(std::string("needs \"") + name + "\", true or false");
        out = it->get<bool>();
        return true;
    }
    bool Size(const char* name, int& width, int& height) {
        const auto it = j.find(name);
        // The limits are tested on the 64-bit values before the casts below, so a huge number
        // cannot wrap into a valid int. [1280, 720] passes; [0, 720] and [16385, 720] do not.
        if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number_unsigned() ||
            !(*it)[1].is_number_unsigned() || (*it)[0].get<std::uint64_t>() < 1 ||
            (*it)[1].get<std::uint64_t>() < 1 || (*it)[0].get<std::uint64_t>() > kMaxSide ||
            (*it)[1].get<std::uint64_t>() > kMaxSide)
            return Fail(std::string("needs \"") + name + "\", [width, height] in pixels from 1 to 16384");
        width = static_cast<int>((*it)[0].get<std::uint64_t>());
        height = static_cast<int>((*it)[1].get<std::uint64_t>());
        return true;
    }
    bool Fail(std::string reason) {
        why = std::move(reason);
        return false;
    }
};

// Fills `h` field by field and stops at the first problem, with `why` set; after a false return
// `h` is only partly filled. Each key is tested with contains or find before it is indexed,
// because indexing a const JSON object by a missing key is undefined behaviour.
bool ParseHeader(const Json& j, ReplayFile::Header& h, std::string& why) {
    if (!j.is_object() || !j.contains("replay")) {
        why = "not a replay: the first line is no replay header";
        return false;
    }
    if (!j["replay"].is_number_unsigned()) {
        why = "\"replay\" should be the format version, a whole number";
        return false;
    }
    // The cap keeps the cast within int: a version of 5000000000 becomes 1073741824 and is still
    // seen as a foreign format, where a plain cast could land on a valid number.
    h.format = static_cast<int>(std::min<std::uint64_t>(j["replay"].get<std::uint64_t>(), 1u << 30));
    if (h.format != ReplayFile::kFormatVersion) return true;  // the rest is another format's to say
    auto text = [&](const char* name, std::string& out) {
        if (!j.contains(name) || !j[name].is_string()) {
            why = std::string("the header needs \"") + name + "\", a string";
            return false;
        }
        out = j[name].get<std::string>();
        return true;
    };
    if (!text("game", h.game) || !text("resources", h.resources) || !text("store", h.store)) return false;
    if (!j.contains("seed") || !j["seed"].is_number_unsigned()) {
        why = "the header needs \"seed\", a whole number";
        return false;
    }
    h.seed = j["seed"].get<std::uint64_t>();
    const auto clock = j.find("clock");
    if (clock == j.end() || !clock->is_object() || !clock->contains("mode") ||
        !(*clock)["mode"].is_string() || ((*clock)["mode"] != "manual" && (*clock)["mode"] != "system")) {
        why = "the header needs \"clock\" with \"mode\" manual or system";
        return false;
    }
    h.manualClock = (*clock)["mode"] == "manual";
    // The clock text is optional, and one that is not a string is passed over without an error.
    if (clock->contains("text") && (*clock)["text"].is_string())
        h.clockText = (*clock)["text"].get<std::string>();
    // Only a manual clock needs a start value; with a system clock, `clockStart` keeps its
    // default.
    if (h.manualClock) {
        if (!clock->contains("start") || !(*clock)["start"].is_number() ||
            !std::isfinite((*clock)["start"].get<double>())) {
            why = "a manual clock needs \"start\", local seconds";
            return false;
        }
        h.clockStart = (*clock)["start"].get<double>();
    }
    Fields f{j, {}};
    if (!f.Size("screen", h.screenWidth, h.screenHeight) ||
        !f.Size("window", h.windowWidth, h.windowHeight) || !f.Flag("headless", h.headless)) {
        why = "the header " + f.why;
        return false;
    }
    if (!j.contains("flags") || !j["flags"].is_object()) {
        why = "the header needs \"flags\", an object";
        return false;
    }
    h.flags = j["flags"];
    return true;
}

// The kind of an entry comes from which key is present, tested in the order below: a line with
// both "dt" and "ptr" is a frame. `e` is expected to be freshly made, since just the fields of
// that kind are filled.
bool ParseEntry(const Json& j, engine::InputTapeEntry& e, std::string& why) {
    if (!j.is_object()) {
        why = "each line after the header is a JSON object";
        return false;
    }
    Fields f{j, {}};
    auto fail = [&] {
        why = f.why;
        return false;
    };
    if (!f.Frame(e.frame) || !f.Flag("in", e.inFrame, true)) return fail();
    if (j.contains("dt")) {
        e.kind = Kind::Frame;
        if (!f.Number("dt", e.seconds)) return fail();
        // The comma runs Fail to set the reason, then the lambda, which copies it to `why` and
        // returns false. The same pattern returns the other errors found outside the readers.
        if (e.seconds < 0) return f.Fail("\"dt\" is negative"), fail();
    } else if (j.contains("ptr")) {
        e.kind = Kind::Pointer;
        // A pointer entry always belongs inside its frame, whatever "in" said; that is why
        // EntryLine leaves "in" out for this kind.
        e.inFrame = true;
        const Json& ev = j["ptr"];
        static constexpr const char* kEvents[] = {"press", "release", "drag", "move", "leave", "still"};
        if (!ev.is_string() || std::none_of(std::begin(kEvents), std::end(kEvents),
                                            [&](const char* name) { return ev == name; }))
            return f.Fail("\"ptr\" should be press, release, drag, move, leave or still"), fail();
        double x = 0, y = 0, dx = 0, dy = 0;
        if (!f.Number("x", x) || !f.Number("y", y) || !f.Number("dx", dx) || !f.Number("dy", dy) ||
            !f.Flag("held", e.pointer.held) || !f.Flag("hover", e.pointer.hovering))
            return fail();
        // The coordinates were floats when EntryLine wrote them, so narrowing the parsed doubles
        // gives the same floats back.
        e.pointer.position = {static_cast<float>(x), static_cast<float>(y)};
        e.pointer.delta = {static_cast<float>(dx), static_cast<float>(dy)};
        e.pointer.pressedThisFrame = ev == "press";
        e.pointer.releasedThisFrame = ev == "release";
        // The event name is redundant, so it serves as a check on the other fields. A "move" with
        // "held" true and dx 3 works out as "drag" and is refused, as is a "still" with "hover"
        // false, which works out as "leave".
        if (ev.get<std::string>() != PointerEvent(e.pointer))
            return f.Fail("\"ptr\" is " + ev.get<std::string>() + " but the fields say " +
                          PointerEvent(e.pointer)),
                   fail();
    } else if (j.contains("clock")) {
        e.kind = Kind::ClockRead;
        if (!f.Number("clock", e.seconds)) return fail();
    } else if (j.contains("jump")) {
        e.kind = Kind::ClockJump;
        if (!f.Number("jump", e.seconds)) return fail();
    } else if (j.contains("focus")) {
        e.kind = Kind::Focus;
        if (!f.Flag("focus", e.on)) return fail();
    } else if (j.contains("pause")) {
        e.kind = Kind::Pause;
        if (!f.Flag("pause", e.on)) return fail();
    } else if (j.contains("screen")) {
        e.kind = Kind::Screen;
        if (!f.Size("screen", e.width, e.height)) return fail();
    } else if (j.contains("key")) {
        e.kind = Kind::Key;
        if (!j["key"].is_string() || j["key"].get<std::string>().empty())
            return f.Fail("\"key\" should name a key"), fail();
        e.key = j["key"].get<std::string>();
    } else if (j.contains("quit")) {
        e.kind = Kind::Quit;
        if (j["quit"] != true) return f.Fail("\"quit\" should be true"), fail();
    } else {
        why = "no known entry (dt, ptr, clock, jump, focus, pause, screen, key or quit)";
        return false;
    }
    return true;
}

}  // namespace

std::string ReplayFile::GameVersion() {
    return COLOSSUS_VERSION;
}

// The ordered JSON type keeps the keys in the order they are set here. "start" is written just for
// a manual clock and "text" just when there is some, which matches what ParseHeader requires and
// what it lets be absent.
std::string ReplayFile::HeaderLine(const Header& h) {
    Json j;
    j["replay"] = h.format;
    j["game"] = h.game;
    j["resources"] = h.resources;
    j["store"] = h.store;
    j["seed"] = h.seed;
    Json clock;
    clock["mode"] = h.manualClock ? "manual" : "system";
    if (h.manualClock) clock["start"] = h.clockStart;
    if (!h.clockText.empty()) clock["text"] = h.clockText;
    j["clock"] = clock;
    j["screen"] = {h.screenWidth, h.screenHeight};
    j["window"] = {h.windowWidth, h.windowHeight};
    j["headless"] = h.headless;
    j["flags"] = h.flags;
    // An indent of -1 puts everything on one line, which Parse depends on because it splits at
    // newlines; a newline inside a string is escaped. Bytes that are not valid UTF-8 are replaced,
    // where the default handler would throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string ReplayFile::EntryLine(const engine::InputTapeEntry& e) {
    Json j;
    j["f"] = e.frame;
    // "in" is written only when true and only for kinds where it tells something: ParseEntry sets
    // it for pointers by itself, and for frames it is left out.
    if (e.inFrame && e.kind != Kind::Pointer && e.kind != Kind::Frame) j["in"] = true;
    switch (e.kind) {
        case Kind::Frame:
            j["dt"] = e.seconds;
            break;
        case Kind::Pointer:
            j["ptr"] = PointerEvent(e.pointer);
            j["x"] = e.pointer.position.x;
            j["y"] = e.pointer.position.y;
            j["dx"] = e.pointer.delta.x;
            j["dy"] = e.pointer.delta.y;
            j["held"] = e.pointer.held;
            j["hover"] = e.pointer.hovering;
            break;
        case Kind::ClockRead:
            j["clock"] = e.seconds;
            break;
        case Kind::ClockJump:
            j["jump"] = e.seconds;
            break;
        case Kind::Focus:
            j["focus"] = e.on;
            break;
        case Kind::Pause:
            j["pause"] = e.on;
            break;
        case Kind::Screen:
            j["screen"] = {e.width, e.height};
            break;
        case Kind::Key:
            j["key"] = e.key;
            break;
        case Kind::Quit:
            j["quit"] = true;
            break;
    }
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Returns nothing on failure, with `status` 2 when the file cannot be read and 1 when its content
// is not a valid replay. On success `status` is left alone, so the caller has to set it
// beforehand. Both out pointers may be null.
std::optional<ReplayFile::Loaded> ReplayFile::Load(const std::filesystem::path& file, std::string* error,
                                                   int* status) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (error) *error = "cannot read the replay " + file.string() + ": not a file";
        if (status) *status = 2;
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        if (error) *error = "cannot read the replay " + file.string();
        if (status) *status = 2;
        return std::nullopt;
    }
    auto loaded = Parse(text.str(), file.string(), error);
    if (!loaded && status) *status = 1;
    return loaded;
}

std::optional<ReplayFile::Loaded> ReplayFile::Parse(std::string_view text, const std::string& name,
                                                    std::string* error) {
    Loaded out;
    auto fail = [&](std::size_t line, const std::string& why) {
        if (error) *error = name + ":" + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    std::size_t start = 0;
    std::size_t line = 0;
    std::uint64_t lastFrame = 0;
    bool header = false;
    while (start < text.size()) {
        ++line;
        const std::size_t end = text.find('\n', start);
        // A line counts only once its newline is there. With a complete header followed by a frame
        // line that lacks its newline, the result is the header, no entries and `truncated` set,
        // not an error.
        if (end == std::string_view::npos) {
            out.truncated = true;  // a killed run's last, unfinished line
            break;
        }
        const std::string_view body = text.substr(start, end - start);
        start = end + 1;
        // With exceptions turned off, bad JSON gives a discarded value that must be tested before
        // any other use.
        const Json j = Json::parse(body, nullptr, false);
        if (j.is_discarded()) return fail(line, body.empty() ? "an empty line" : "not a line of JSON");
        std::string why;
        if (!header) {
            if (!ParseHeader(j, out.header, why)) return fail(line, why);
            header = true;
            if (out.header.format != kFormatVersion) return out;  // refused by Mismatch, not read further
            continue;
        }
        engine::InputTapeEntry e;
        if (!ParseEntry(j, e, why)) return fail(line, why);
        // The quit itself reads the clock (the time the game was left); nothing else follows it.
        if (out.quit && e.kind != Kind::ClockRead)
            return fail(line, "a line after the quit other than a clock read");
        // Frame numbers start at 1 and rise by exactly 1; other entries must carry the number of
        // the latest frame, or 0 before the first. After frame 1, a pointer entry with "f" 1 is
        // accepted, while a frame with "f" 3 fails as "frame 3 follows frame 1".
        if (e.kind == Kind::Frame) {
            if (e.frame != lastFrame + 1)
                return fail(
                    line, "frame " + std::to_string(e.frame) + " follows frame " + std::to_string(lastFrame));
            lastFrame = e.frame;
        } else if (e.frame != lastFrame) {
            return fail(line, "an entry of frame " + std::to_string(e.frame) + " among those of frame " +
                                  std::to_string(lastFrame));
        }
        if (e.kind == Kind::Quit) out.quit = true;
        out.entries.push_back(std::move(e));
    }
    // Reached without a header in two cases: text with no newline at all, or no text.
    if (!header) return fail(1, out.truncated ? "the header line is not complete" : "the file is empty");
    return out;
}

// An empty result means the replay fits this game. A different format is reported alone, because
// ParseHeader reads no further fields of such a header; otherwise the differences in game,
// resources and store are all listed, joined by "; ".
std::string ReplayFile::Mismatch(const std::string& name, const Header& recorded, const Header& here) {
    if (recorded.format != here.format)
        return name + " is a replay of format " + std::to_string(recorded.format) +
               "; this game plays format " + std::to_string(here.format);
    std::string differs;
    auto add = [&](const std::string& what) { differs += (differs.empty() ? "" : "; ") + what; };
    if (recorded.game != here.game) add("game version " + recorded.game + " (this is " + here.game + ")");
    if (recorded.resources != here.resources)
        add("other resources (" + recorded.resources + ", these are " + here.resources + ")");
    if (recorded.store != here.store)
        add("another starting store (" + recorded.store + ", this one is " + here.store + ")");
    if (differs.empty()) return {};
    return name + " was recorded with " + differs;
}

// Records the options that shape a run in the form ApplyHeader reads. Optional settings are
// written just when they are set, so an absent key means "not given"; ads, publisher, remote and
// lang are present in every result. The language is passed in separately and is not taken from
// `o`.
nlohmann::ordered_json ReplayFile::PlayFlags(const GameOptions& o, const std::string& language) {
    Json flags = Json::object();
    const char* ads = o.platform.ads == AdsMode::None      ? "none"
                      : o.platform.ads == AdsMode::Decline ? "decline"
                      : o.platform.ads == AdsMode::Fail    ? "fail"
                                                           : "available";
    flags["ads"] = ads;
    flags["publisher"] = o.platform.publisher == PublisherMode::Never ? "never" : "ready";
    // Made an array from the start so that no remote values gives [] and not null, which
    // ApplyHeader would refuse. Each pair becomes a two-string array, and the order of the pairs
    // is kept.
    Json remote = Json::array();
    for (const auto& [key, value] : o.platform.remote)
        remote.push_back({key, value});
    flags["remote"] = remote;
    if (o.platform.adQualityKey) flags["adQualityKey"] = *o.platform.adQualityKey;
    if (o.platform.quality) flags["quality"] = *o.platform.quality;
    flags["lang"] = language;
    if (o.level) flags["level"] = *o.level;
    if (o.chapter) flags["chapter"] = *o.chapter;
    return flags;
}

// Absent ads and publisher flags fall back to "available" and "ready", and the remote list is
// replaced outright; the other absent flags leave what `o` already holds. Options are written as
// the checks go along, so after a false return `o` may be half changed and should be dropped.
// Screen size and headless are not applied here.
bool ReplayFile::ApplyHeader(const Header& h, GameOptions& o, std::string* error) {
    const Json& f = h.flags;
    auto bad = [&](const char* name) {
        if (error) *error = std::string("the header's flag \"") + name + "\" cannot be used";
        return false;
    };
    auto textOf = [&](const char* name, std::optional<std::string>& out) {
        // An absent flag is a success that leaves `out` untouched; false is kept for a flag that
        // is there but is not a string.
        if (!f.contains(name)) return true;
        if (!f[name].is_string()) return false;
        out = f[name].get<std::string>();
        return true;
    };
    std::optional<std::string> adsText, publisherText;
    if (!textOf("ads", adsText)) return bad("ads");
    if (!textOf("publisher", publisherText)) return bad("publisher");
    const std::string ads = adsText.value_or("available");
    if (ads == "available")
        o.platform.ads = AdsMode::Available;
    else if (ads == "none")
        o.platform.ads = AdsMode::None;
    else if (ads == "decline")
        o.platform.ads = AdsMode::Decline;
    else if (ads == "fail")
        o.platform.ads = AdsMode::Fail;
    else
        return bad("ads");
    const std::string publisher = publisherText.value_or("ready");
    if (publisher != "ready" && publisher != "never") return bad("publisher");
    o.platform.publisher = publisher == "never" ? PublisherMode::Never : PublisherMode::Ready;
    o.platform.remote.clear();
    if (f.contains("remote")) {
        if (!f["remote"].is_array()) return bad("remote");
        for (const Json& pair : f["remote"]) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                return bad("remote");
            o.platform.remote.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
        }
    }
    if (!textOf("adQualityKey", o.platform.adQualityKey)) return bad("adQualityKey");
    if (f.contains("quality")) {
        // Accepts 0, 1 and 2. As with the chapter below, the range is tested in 64 bits before the
        // cast to int.
        if (!f["quality"].is_number_unsigned() || f["quality"].get<std::uint64_t>() > 2)
            return bad("quality");
        o.platform.quality = static_cast<int>(f["quality"].get<std::uint64_t>());
    }
    std::optional<std::string> language;
    if (!textOf("lang", language)) return bad("lang");
    if (language) o.language = *language;
    if (!textOf("level", o.level)) return bad("level");
    if (f.contains("chapter")) {
        if (!f["chapter"].is_number_unsigned() || f["chapter"].get<std::uint64_t>() < 1 ||
            f["chapter"].get<std::uint64_t>() > 100000)
            return bad("chapter");
        o.chapter = static_cast<int>(f["chapter"].get<std::uint64_t>());
    }
    o.seed = h.seed;
    // With a system clock the caller's own clock option stays as it is.
    if (h.manualClock) o.clock = engine::DateTime::FromSeconds(h.clockStart);
    o.windowWidth = h.windowWidth;
    o.windowHeight = h.windowHeight;
    return true;
}

// Hashes the relative path and the bytes of the regular files under `root`. Relative paths with
// forward slashes keep the place of the installation and the platform's separator out of the
// result.
std::string ReplayFile::ResourcesFingerprint(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, fs::path>> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            files.emplace_back(it->path().lexically_relative(root).generic_string(), it->path());
    }
    // Directory iteration has no promised order, so without this sort the same files could give
    // different fingerprints.
    std::sort(files.begin(), files.end());
    engine::Fingerprint print;
    std::string buffer(1 << 16, '\0');
    for (const auto& [relative, path] : files) {
        print.Add(relative);
        // The end marks separate name from content and one file from the next: a file "ab" holding
        // "c" is not to look like a file "a" holding "bc".
        print.AddEnd();
        std::ifstream in(path, std::ios::binary);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read of a file usually comes up short, so gcount says how much of the
            // buffer is new: 70000 bytes arrive as 65536 and then 4464. Adding the whole buffer
            // would mix in bytes left from the read before.
            print.Add(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
        }
        print.AddEnd();
    }
    return print.Hex();
}

ReplayFile::StartingStore ReplayFile::ReadStartingStore(const engine::PreferenceStore* store,
                                                        const std::filesystem::path& dataDir) {
    // With a null store the dump keeps its default. `remote` is set only if remote.json could be
    // opened, so an empty file gives an empty text and a missing one gives none.
    StartingStore start;
    if (store) start.dump = store->Dump();
    std::ifstream remote(dataDir / "remote.json", std::ios::binary);
    if (remote) {
        std::stringstream text;
        text << remote.rdbuf();
        start.remote = text.str();
    }
    return start;
}

// Takes the snapshot and not the live store, so the result does not depend on what the game has
// written since.
std::string ReplayFile::StoreFingerprint(const StartingStore& start) {
    engine::Fingerprint print;
    print.Add(start.dump);
    print.AddEnd();
    if (start.remote) print.Add(*start.remote);
    print.AddEnd();
    return print.Hex();
}

namespace {

// The bytes a dump field stands for (its \xNN escapes undone); nothing when an escape is broken.
std::optional<std::string> Unescaped(std::string_view field) {
    // In a\x09b the backslash is at index 1: the digits 0 and 9 give the value 9, a tab, and the
    // index moves on to the b. Only lowercase hex digits are accepted, and an escape cut off by
    // the end of the field is broken.
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (i + 3 >= field.size() || field[i + 1] != 'x') return std::nullopt;
        int value = 0;
        for (std::size_t k = i + 2; k < i + 4; ++k) {
            const char c = field[k];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        out += static_cast<char>(value);
        i += 3;
    }
    return out;
}

}  // namespace

// Recreates the store in `dir` by writing each dumped row through the store's own setters, then
// compares dumps to prove that the copy is exact. The remote file is written last, so a store that
// fails leaves no new remote.json. A false return can leave a partly written directory behind.
bool ReplayFile::WriteStartingStore(const StartingStore& start, const std::filesystem::path& dir,
                                    std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::error_code ec;
    // An existing store is refused before anything is created, so its rows can be neither
    // overwritten nor mixed with the recorded ones.
    if (fs::exists(dir / "prefs.sqlite3", ec)) return fail(dir.string() + " already holds a store");
    fs::create_directories(dir, ec);
    if (ec) return fail("cannot make " + dir.string() + ": " + ec.message());
    {
        auto store = engine::PreferenceStore::Open(dir / "prefs.sqlite3");
        // A store that is open but would not persist is no use here, because what it holds has to
        // be found in the directory later.
        if (!store || !store->IsPersistent()) return fail("cannot make a store in " + dir.string());
        std::string_view rest = start.dump;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            // A row is key, tab, kind, tab, value. Only the first two tabs divide it, so any later
            // one falls to the value. A row with fewer than two tabs leaves `b` at npos and is
            // refused.
            const std::size_t a = line.find('\t');
            const std::size_t b = a == std::string_view::npos ? a : line.find('\t', a + 1);
            if (b == std::string_view::npos) return fail("the starting store's dump is not whole");
            const auto key = Unescaped(line.substr(0, a));
            const std::string_view kind = line.substr(a + 1, b - a - 1);
            const auto value = Unescaped(line.substr(b + 1));
            if (!key || !value) return fail("the starting store's dump is not whole");
            const char* first = value->data();
            const char* last = first + value->size();
            if (kind == "int") {
                int number = 0;
                // from_chars ignores the locale, and the test on `end` demands that the whole text
                // was used: "12" passes, while "12a" and an empty value do not.
                const auto [end, ec] = std::from_chars(first, last, number);
                if (ec != std::errc() || end != last)
                    return fail("the starting store holds an int the game cannot write");
                store->SetInt(*key, number);
            } else if (kind == "float") {
                float number = 0;
                const auto [end, ec] = std::from_chars(first, last, number);
                if (ec != std::errc() || end != last)
                    return fail("the starting store holds a float the game cannot write");
                store->SetFloat(*key, number);
            } else if (kind == "string") {
                store->SetString(*key, *value);
            } else {
                return fail("the starting store holds a row of kind '" + std::string(kind) +
                            "', which the game does not write");
            }
        }
        if (!store->Flush()) return fail("cannot write the store in " + dir.string());
        // Catches values that parse but do not come back as the same text: an int row holding 007
        // is stored as the number 7, and its zeros are lost. A row order that the store does not
        // reproduce is caught as well.
        if (store->Dump() != start.dump)
            return fail("the starting store holds values the game cannot write back as they were");
    }
    // Written only when the recorded run had the file, so that ReadStartingStore on the new
    // directory again sees none where there was none.
    if (start.remote) {
        std::ofstream out(dir / "remote.json", std::ios::binary);
        out << *start.remote;
        if (!out) return fail("cannot write " + (dir / "remote.json").string());
    }
    return true;
}

}  // namespace game
