#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/services/TapticImpactType.h"

namespace engine {
class Camera;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// Helpers the whole game shares: texts from the string table with random variants, time and date
// texts, percentage draws, slow motion, rate-limited haptics, a guard against invalid vectors and a few
// geometry helpers. Draws come from the world's Random, times from the world's Clock and Time.
class SKUtils {
public:
    // Separates the random variants inside one text.
    static constexpr std::string_view kVariantSeparator = "|||";
    static constexpr const char* kTimeSlowId = "TimeSlow";
    static constexpr const char* kTapticCountdown = "TapticImpact";
    static constexpr double kTapticInterval = 0.05;
    // The physics step at time scale 1; slow motion scales it with the time scale.
    static constexpr float kFixedStepAtScaleOne = 0.02f;

    // --- texts. Every text written is first passed through RandomString, then each two-character
    // sequence backslash + "n" becomes a line break.
    // Without `random`, `str` as it is; with it, one of the pieces between "|||" separators (empty pieces
    // count), drawn uniformly.
    static std::string RandomString(std::string_view str, bool random);
    // Sets the text element on the object itself, if it has one.
    static void SetText(engine::GameObject* obj, std::string_view value, bool random = false);
    static void SetText(engine::Text* text, std::string_view value, bool random = false);
    // Sets the object's own text element to the string-table row's text; nothing unless both exist.
    static void SetTextFromTemp(engine::GameObject* obj, const std::string& key, bool random = false);
    // The row's text; without a row, `key` itself, untouched.
    static void SetTextFromTemp(engine::Text* text, const std::string& key, bool random = false);

    // --- time and dates, from the engine clock (local wall-clock time, no time-zone conversion).
    // Seconds from 1970-01-01 00:00 to now.
    static double CurrentTime();
    // `preFix` + "MM:SS" of the minutes and seconds components of the duration: whole hours and days are
    // dropped (3725 s shows "02:05").
    static void SetTimeText(engine::Text* text, std::string_view preFix, double time);
    static void SetTimeText(engine::Text* text, double time) { SetTimeText(text, "", time); }
    // The text SetTimeText writes.
    static std::string TimeText(std::string_view preFix, double time);
    // Today as year, month and day digits: "20240507" (the year keeps all its digits).
    static std::string GetDateToday();
    // The same for today plus `day` days.
    static std::string GetDateTodayAddDay(int day);

    // --- random draws
    // Draws 0..99 and succeeds when the draw is at most `probability`: 0 succeeds 1 time in 100, 99 and
    // above always.
    static bool Random(float probability);
    // One element drawn uniformly; none for an empty list.
    template <class T>
    static std::optional<T> Random(const std::vector<T>& list) {
        const auto index = Rng().Pick(list.size());
        if (!index) return std::nullopt;
        return list[*index];
    }

    // --- slow motion. Tweens the time scale linearly to `from` (the target) over `tweentime` seconds of
    // real time after `delay`, under the tween id "TimeSlow"; each step also sets the physics step to
    // 0.02 s x the scale, so physics keeps 50 steps per real second. With `kill`, running "TimeSlow"
    // tweens are stopped first without completing.
    static void TimeSlow(float from, float tweentime, float delay, bool kill);

    // --- haptics: at most one impact per 0.05 s of wall-clock time, whoever asks (the countdown
    // "TapticImpact" of the preferences).
    static void TapticImpact(TapticImpactType type);

    // --- guard. True when a component is not a number; then the tip `tips` is shown in red.
    static bool ContainsNaN(const glm::vec2& v, const std::string& tips);
    static bool ContainsNaN(const glm::vec3& v, const std::string& tips);
    static bool ContainsNaN(const glm::quat& q, const std::string& tips);
    // Shows an on-screen tip in a colour; installed into each world at start-up by the UI layer that
    // owns the tips panel. Without one in the current world, ContainsNaN still answers and the tip
    // goes to the engine log.
    using TipsPresenter = std::function<void(const std::string& text, const glm::vec4& colour)>;
    static void SetTipsPresenter(engine::World& world, TipsPresenter presenter);

    // --- geometry, angles in degrees.
    // (a - b) normalised (zero for equal points) and turned by -90 degrees about z: (y, -x, z).
    static glm::vec3 GetVerticalDir(const glm::vec3& a, const glm::vec3& b);
    // The angle at `b` between the rays to `a` and to `c` (0..180), signed by the side of the line
    // through a and b that `c` lies on: negative on the side GetVerticalDir(b, a) points to, positive
    // on the other, and exactly 180 when `c` is on neither (a straight line included).
    static float AngleMin(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // The corners of the camera's view rectangle on the plane `distance` in front of it, its half
    // height scaled by `scale`: [0] top left, [1] top right, [2] bottom left, [3] bottom right. Then
    // narrowed in world x and y by fractions clamped to 0..1: the top edge moves down by `top` of the
    // height, the bottom edge is put at `down` of the way from the new top to the old bottom, the left
    // edge moves right by `left`, the right edge is put at `right` of the way from the new left to the
    // old right. (0, 1, 0, 1) keeps the whole rectangle.
    static std::array<glm::vec3, 4> GetCameraBorder(const engine::Camera& camera, float distance, float scale,
                                                    float top, float down, float left, float right);

private:
    static engine::Random& Rng() {
        engine::World* world = engine::World::CurrentOrNull();
        return world ? world->random() : engine::Random::Shared();
    }
    // RandomString, then the line breaks.
    static std::string Prepare(std::string_view value, bool random);
};

}  // namespace game
