#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/autoplay/LevelReport.h"
#include "game/data/BulletTemplate.h"
#include "game/data/WeaponTemplate.h"

namespace engine {
class Camera;
}

namespace game {

// The built-in player: it plays the level loop through the touch input and the UI as a person would
// (the scripted pointer, clicks on controls found by name), reading the game's state only to decide.
//
// Modes: `play` aims at a live character (presses, drags the view until the character sits under the
// crosshair, releases to fire) and takes every offer screen's way onwards; `idle` starts each level and
// then does nothing, so the level is lost; `monkey` taps and drags at random places drawn from the
// player's own random, seeded with the run's seed. Its draws never touch the world's random, so the
// game draws the same whether it plays or a replay of it does. The levels it ends are counted by the
// run's LevelReport; after `levelLimit` records (0: no limit) the player is finished.
class AutoPlayer {
public:
    enum class Mode { Play, Idle, Monkey };

    static constexpr double kClickGap = 0.55;      // real seconds between taps (buttons debounce)
    static constexpr double kAimTimeout = 3.0;     // game seconds a held aim may take before it fires
    static constexpr float kAimTolerance = 6.0f;  // pixels from the crosshair that count as on target
    static constexpr float kAimGain = 0.12f;      // pointer pixels moved per pixel of aim error, a frame
    static constexpr float kMaxStep = 24.0f;      // the most the pointer moves in a frame, pixels
    static constexpr int kFlipFrames = 12;        // frames an axis's error may grow while pushed
    // A person's pace: real seconds from a target coming into view to the press, and how far from the
    // chosen point the crosshair settles (metres, drawn anew for every shot).
    static constexpr double kReaction = 0.3;
    static constexpr float kAimError = 0.35f;
    // With no target on screen, the press comes after this long looking around (real seconds).
    static constexpr double kLookAround = 1.0;
    // Game seconds without a kill after which the player calls in the rocket or the air strike, with
    // a video when they are not ready (a target it cannot reach).
    static constexpr double kStuckSeconds = 30.0;
    // Real seconds an offer screen is left alone after its video was pressed (the reward closes it).
    static constexpr double kVideoWait = 8.0;
    // Real seconds between levels after which only the ways onwards are taken.
    static constexpr double kBetweenLevels = 40.0;
    // Before each level the player spends on the home screen, at most this many purchases at a time:
    // damage levels while it can pay for them (the damage falls every chapter: a player who never
    // upgrades stalls), a sight or profit level when it costs little of what it holds.
    static constexpr int kUpgradesPerVisit = 4;
    static constexpr const char* kUpgradeRow = "RangeLevel/gold";
    static constexpr const char* kSightRow = "ViewLevel/gold";
    static constexpr const char* kProfitRow = "ProfitLevel/gold";
    static constexpr float kSightShare = 0.25f;   // of the gold held
    static constexpr float kProfitShare = 0.15f;

    // Parses "play", "idle" or "monkey".
    static std::optional<Mode> ParseMode(std::string_view text);
    static const char* ModeName(Mode mode);

    AutoPlayer(engine::World& world, Mode mode, const LevelReport& report, int levelLimit, std::uint64_t seed);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // While this answers true the player keeps its hands off (a script given with it runs first).
    std::function<bool()> holdWhile;

    bool finished() const {
        return m_levelLimit > 0 && static_cast<int>(m_report.records().size()) >= m_levelLimit;
    }

    // "autoplay (MODE): N levels, W won, L lost, ..." over the report's records (the same for the same run).
    std::string Summary() const;
    // Levels per minute of wall time since the player was made (differs between runs).
    std::string Throughput() const;

    void Tick();

private:
    enum class Phase { Outside, Playing, Result };

    // Whether a tap may go now (none in flight, the buttons' debounce passed).
    bool CanTap();
    void TapAt(glm::vec2 point);
    bool TryClick(std::string_view name);
    void Play();
    void Release();
    bool TryUpgrade();
    bool TryRewardWeapon();
    // Between levels, from the home screen: through the armoury, equips the strongest scoped rifle it
    // owns or can get now (gold it holds, or one video a visit), then puts the best ammunition it
    // owns in use, then closes the armoury. Once a visit to the home screen.
    bool TryArmoury();
    // The scoped rifle that deals the most at this chapter and damage level among those owned or to be
    // had now, when it deals more than the equipped one; else null.
    WeaponTemplate::RowPtr BestRifle() const;
    // The owned ammunition of the highest index, when it is not the one in use; else null.
    static BulletTemplate::RowPtr BestAmmunition();
    // Taps a shown control that a tap at its centre reaches; false otherwise.
    bool TapControl(engine::GameObject* control);
    // The win screen's multiplier video, pressed once per screen while the pointer is on the top label.
    bool TryMultiplierVideo();
    // A video button of an offer screen, tried once per screen (a refused video leaves it open).
    bool TryVideoOffer();
    bool TryClosePanel();
    // Declines a lent weapon, and a new weapon that is no scoped rifle.
    bool TryDeclineWeapon();
    static engine::Camera* ViewCamera();
    void Monkey();
    int LiveCharacters() const;
    glm::vec2 Pixels(float x, float y) const;

    engine::World& m_world;
    Mode m_mode;
    const LevelReport& m_report;
    int m_levelLimit;
    engine::Random m_random;
    engine::World::HookId m_hook = 0;

    Phase m_phase = Phase::Outside;
    int m_upgradeBudget = kUpgradesPerVisit;
    // The armoury visit: done for this stay on the home screen, the taps spent in it, and whether its
    // weapon video has been pressed.
    bool m_armouryVisited = false;
    double m_armouryOpened = 0;
    bool m_armouryVideoTried = false;
    // Real seconds a visit may take before the player closes the armoury (a page that will not turn).
    static constexpr double kArmourySeconds = 30.0;
    int m_goldBeforeUpgrade = -1;
    std::chrono::steady_clock::time_point m_wallStart = std::chrono::steady_clock::now();
    int m_lastLive = 0;
    double m_lastClickReal = -1e9;

    // The held aim.
    bool m_pressed = false;
    double m_pressStart = 0;
    glm::vec2 m_pointer{0.0f};
    glm::vec2 m_signs{1.0f, 1.0f};
    glm::vec2 m_lastError{0.0f};
    glm::vec2 m_pushed{0.0f};
    int m_growth[2] = {0, 0};
    int m_onTarget = 0;
    // Reaction: when a target was first seen since the view last came back (real seconds, -1: none).
    double m_seenSince = -1;
    double m_lastKill = 0;
    double m_lastRescue = -1e9;
    glm::vec3 m_aimOffset{0.0f};
    // The character this aim is for, chosen at the press.
    engine::Ref<engine::Component> m_target;
    // Screens whose video has been tried (a refused or failed one is not pressed again).
    std::vector<engine::Ref<engine::GameObject>> m_videoTried;
    engine::Ref<engine::GameObject> m_multiplierTried;
    engine::Ref<engine::GameObject> m_videoScreen;
    double m_videoUntil = 0;
    double m_outsideSince = -1;
};

}  // namespace game
