#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/InputTapeEntry.h"

namespace engine {
class PreferenceStore;
}

namespace game {

struct GameOptions;

// The replay file of `--record`, `--replay` and F9: lines of JSON, a header line and then one line per
// tape entry in the order they happened. A run killed while writing leaves a last line without its
// line break, which a reader ignores.
//
//   {"replay":1,"game":"0.1.0","resources":"<16 hex>","store":"<16 hex>","seed":5,
//    "clock":{"mode":"manual","start":1767268800.0,"text":"2026-01-01 12:00:00"} (a system clock: no start),
//    "screen":[1080,1920],"window":[540,960],"headless":true,"flags":{...}}
//   {"f":1,"dt":0.016666666666666666}               a frame and its real delta
//   {"f":1,"ptr":"press","x":270,"y":336,"dx":0,"dy":0,"held":true,"hover":true}
//   {"f":0,"clock":1767268800.25}                   a read of the system clock ("in":true inside a frame)
//   {"f":7,"in":true,"jump":3600}                   the clock moved by a jump
//   {"f":7,"focus":false} / {"f":7,"pause":true}    the host's focus and pause
//   {"f":9,"screen":[540,960]}                      the screen's size
//   {"f":9,"key":"escape"}                          a key the host acted on
//   {"f":90,"quit":true}                            the host quit; only the quit's clock reads follow
//
// `ptr` is one of press, release, drag (moved while held), move (moved while not held), leave and still.
class ReplayFile {
public:
    static constexpr int kFormatVersion = 1;

    struct Header {
        int format = kFormatVersion;
        std::string game;       // the game's version
        std::string resources;  // fingerprint of the built resources
        std::string store;      // fingerprint of the starting store (and the data directory's remote.json)
        std::uint64_t seed = 0;
        bool manualClock = false;
        double clockStart = 0;  // a manual clock's start, local seconds since 1970
        std::string clockText;  // the clock at the start as people read it (for a system clock: what it said)
        int screenWidth = 0;    // the screen when the recording began
        int screenHeight = 0;
        int windowWidth = 0;  // --window
        int windowHeight = 0;
        bool headless = true;
        // The flags that change play: ads, publisher, remote, adQualityKey, quality, lang, level, chapter.
        nlohmann::ordered_json flags = nlohmann::ordered_json::object();
    };

    struct Loaded {
        Header header;
        std::vector<engine::InputTapeEntry> entries;
        bool quit = false;       // the recording ended with the host's quit
        bool truncated = false;  // a last line without its line break was left out
    };

    // This build's version, as headers name it.
    static std::string GameVersion();

    static std::string HeaderLine(const Header& header);
    static std::string EntryLine(const engine::InputTapeEntry& entry);

    // Reads a replay. Null when it cannot be played, with `error` set to one line and `status` to 1
    // for a malformed line ("FILE:LINE: reason") or 2 for a file that cannot be read.
    static std::optional<Loaded> Load(const std::filesystem::path& file, std::string* error, int* status);
    // The same over text already read; `name` is the file name the errors give.
    static std::optional<Loaded> Parse(std::string_view text, const std::string& name, std::string* error);

    // What keeps the recorded run from playing here, as one line naming every difference in format,
    // game version, resources and starting store; empty when there is none.
    static std::string Mismatch(const std::string& name, const Header& recorded, const Header& here);

    // The flags of `options` that change play, as the header keeps them (`language`: the language the
    // run reports, whether given or from the environment).
    static nlohmann::ordered_json PlayFlags(const GameOptions& options, const std::string& language);
    // Puts a header's flags, seed, clock and window size into `options`; false with `error` naming
    // the flag when one cannot be taken.
    static bool ApplyHeader(const Header& header, GameOptions& options, std::string* error);

    // The store a run starts from: what it reads (the store's dump) and the data directory's
    // remote.json, if there is one.
    struct StartingStore {
        std::string dump;
        std::optional<std::string> remote;
    };
    static StartingStore ReadStartingStore(const engine::PreferenceStore* store,
                                           const std::filesystem::path& dataDir);
    // Makes `dir` (new, or without a store) a data directory that starts as `start` did, so that a
    // recording made from it can be replayed there; false with `error` set when it cannot be made or
    // would not read the same (a row of a kind the game does not write).
    static bool WriteStartingStore(const StartingStore& start, const std::filesystem::path& dir,
                                   std::string* error);

    // Fingerprints of the built resources (every regular file under the root, by path and content)
    // and of a starting store.
    static std::string ResourcesFingerprint(const std::filesystem::path& root);
    static std::string StoreFingerprint(const StartingStore& start);
};

}  // namespace game
