/*
 * Gathers stateless static helpers whose data lives elsewhere: random numbers, clock and tips
 * presenter come from the current world, and the haptic countdown sits in the preferences. Text
 * setters funnel into Prepare, which picks a variant and then converts line breaks, except that a
 * missing table row writes its key raw. The NaN checks share ShowNaN, which reports and passes the
 * verdict back. AngleMin takes its sign from GetVerticalDir, so the two must keep the same turning
 * direction.
 */
#include "game/services/SKUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SplitText.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/StringTemplate.h"
#include "game/services/Haptics.h"

namespace game {
namespace {

// The world's tips presenter.
struct PresenterSlot {
    explicit PresenterSlot(engine::World&) {}
    SKUtils::TipsPresenter present;
};

// Falls back to the shared clock, so dates and times can be asked for with no world running.
engine::Clock& WorldClock() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->clock() : engine::Clock::Shared();
}

// At least two digits, as "{0:D2}" prints: a minus sign comes before the padded digits.
std::string TwoDigits(std::int64_t value) {
    // Padding works on the magnitude so that the sign does not count as a digit: -5 gives "-05",
    // not "-5".
    const std::int64_t magnitude = value < 0 ? -value : value;
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string DateDigits(const engine::DateTime& date) {
    return TwoDigits(date.year) + TwoDigits(date.month) + TwoDigits(date.day);
}

bool ShowNaN(bool found, const std::string& tips) {
    if (!found) return false;
    engine::World* world = engine::World::CurrentOrNull();
    // FindService looks without requiring a slot to exist; a missing world, missing slot and empty
    // presenter all end in the log.
    const PresenterSlot* slot = world ? world->FindService<PresenterSlot>() : nullptr;
    if (slot && slot->present)
        slot->present(tips, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    else
        engine::Log::Warning("NaN: " + tips);
    return true;
}

}  // namespace

// --- texts

std::string SKUtils::RandomString(std::string_view str, bool random) {
    if (!random) return std::string(str);
    const std::vector<std::string_view> pieces = engine::SplitText(str, kVariantSeparator);
    // Pick yields nothing for a count of zero, so this dereference relies on SplitText returning
    // at least one piece.
    return std::string(pieces[*Rng().Pick(pieces.size())]);
}

std::string SKUtils::Prepare(std::string_view value, bool random) {
    std::string text = RandomString(value, random);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end, or one before another letter, is copied unchanged. The
        // replacement comes after the variant draw, so separators are matched against the raw
        // text.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void SKUtils::SetText(engine::GameObject* obj, std::string_view value, bool random) {
    if (!obj) return;
    SetText(obj->GetComponent<engine::Text>(), value, random);
}

void SKUtils::SetText(engine::Text* text, std::string_view value, bool random) {
    if (text) text->SetText(Prepare(value, random));
}

void SKUtils::SetTextFromTemp(engine::GameObject* obj, const std::string& key, bool random) {
    if (!obj) return;
    const auto row = StringTemplate::Tem(key);
    engine::Text* text = obj->GetComponent<engine::Text>();
    if (row && text) SetText(text, row->text, random);
}

void SKUtils::SetTextFromTemp(engine::Text* text, const std::string& key, bool random) {
    if (!text) return;
    if (const auto row = StringTemplate::Tem(key))
        SetText(text, row->text, random);
    else
        text->SetText(key);
}

// --- time and dates

double SKUtils::CurrentTime() {
    return WorldClock().LocalSeconds();
}

std::string SKUtils::TimeText(std::string_view preFix, double time) {
    // Whole milliseconds, halves away from zero, then the minutes and seconds components of a
    // days-hours-minutes-seconds split (components carry the sign of a negative duration).
    std::int64_t ms = 0;
    // Infinite or NaN durations keep ms at 0 and show "00:00".
    if (std::isfinite(time)) {
        constexpr double kLimit = 9.2e15;  // well inside the 64-bit range
        // Clamped before the cast, because converting a double outside the integer's range is
        // undefined. Rounding can carry over: 59.9996 s becomes 60000 ms and shows "01:00".
        ms = static_cast<std::int64_t>(std::clamp(time * 1000.0 + (time >= 0 ? 0.5 : -0.5), -kLimit, kLimit));
    }
    // Division and remainder truncate toward zero, so both parts keep the sign: -65 s gives -1 and
    // -5, printed as "-01:-05".
    const std::int64_t minutes = ms / 60000 % 60;
    const std::int64_t seconds = ms / 1000 % 60;
    return std::string(preFix) + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

void SKUtils::SetTimeText(engine::Text* text, std::string_view preFix, double time) {
    if (text) SetText(text, TimeText(preFix, time));
}

std::string SKUtils::GetDateToday() {
    return DateDigits(WorldClock().Now());
}

std::string SKUtils::GetDateTodayAddDay(int day) {
    return DateDigits(WorldClock().Now().AddDays(day));
}

// --- random draws

bool SKUtils::Random(float probability) {
    // The draw is a whole number and the comparison inclusive: 30 accepts 0 to 30, which is 31
    // draws in 100, and a negative probability never succeeds.
    return static_cast<float>(Rng().Range(0, 100)) <= probability;
}

// --- slow motion

void SKUtils::TimeSlow(float from, float tweentime, float delay, bool kill) {
    // Without this, an earlier tween still running would go on writing the same time scale
    // alongside the new one.
    if (kill) engine::Tweens::Kill(kTimeSlowId, false);
    engine::Tweens::To<float>([] { return engine::Time::Get().timeScale(); },
                              [](float scale) {
                                  engine::Time& time = engine::Time::Get();
                                  time.SetTimeScale(scale);
                                  // Both values must move together: at scale 0.25 the step becomes
                                  // 0.005 s, while a fixed 0.02 s would leave physics stepping
                                  // only 12.5 times per real second.
                                  time.SetFixedDeltaTime(kFixedStepAtScaleOne * scale);
                              },
                              from, tweentime)
        .SetEase(engine::Ease::Linear)
        .SetDelay(delay)
        .SetId(kTimeSlowId)
        .SetUpdate(true);
}

// --- haptics

void SKUtils::TapticImpact(TapticImpactType type) {
    // A refused call returns before SetCountdown, so it does not lengthen the wait. An accepted
    // one starts the countdown even if the vibration switch then suppresses the impact.
    if (GamePlayerPrefs::IsCountdown(kTapticCountdown, 5)) return;
    Haptics::Current().TapticImpact(type);
    GamePlayerPrefs::SetCountdown(kTapticCountdown, kTapticInterval);
}

// --- guard

bool SKUtils::ContainsNaN(const glm::vec2& v, const std::string& tips) {
    // One bad component is enough. Infinities are not NaN and pass unreported.
    return ShowNaN(std::isnan(v.x) || std::isnan(v.y), tips);
}

bool SKUtils::ContainsNaN(const glm::vec3& v, const std::string& tips) {
    return ShowNaN(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z), tips);
}

bool SKUtils::ContainsNaN(const glm::quat& q, const std::string& tips) {
    return ShowNaN(std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w), tips);
}

void SKUtils::SetTipsPresenter(engine::World& world, TipsPresenter presenter) {
    world.Service<PresenterSlot>().present = std::move(presenter);
}

// --- geometry

glm::vec3 SKUtils::GetVerticalDir(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    const float length = glm::length(d);
    // Too short to have a direction: no direction, as the engine's normalisation gives.
    const glm::vec3 n = length > 1e-5f ? d / length : glm::vec3(0.0f);
    // A clockwise quarter turn seen with x right and y up: a = (0, 2, 0) and b at the origin
    // normalise to (0, 1, 0) and give (1, 0, 0).
    return {n.y, -n.x, n.z};
}

float SKUtils::AngleMin(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 from = a - b;
    const glm::vec3 to = c - b;
    float angle = 0;
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    // Guards against dividing by zero when b coincides with a or c. The clamp keeps rounding from
    // pushing the cosine past 1, where acos would return NaN.
    if (denominator >= 1e-15f)
        angle = glm::degrees(std::acos(std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f)));
    // With b at the origin, a = (0, 1, 0) and c = (1, 0, 0), the direction is (-1, 0, 0) and b - c
    // is (-1, 0, 0), so side is 1 and the result +90. Moving c to (-1, 0, 0) gives -90.
    const float side = glm::dot(b - c, GetVerticalDir(b, a));
    if (side < 0) return -angle;
    if (side > 0) return angle;
    // Reached when side is exactly zero, which includes c lying on the ray towards a and b
    // coinciding with either point.
    return 180.0f;
}

std::array<glm::vec3, 4> SKUtils::GetCameraBorder(const engine::Camera& camera, float distance, float scale,
                                                  float top, float down, float left, float right) {
    const engine::Transform& t = *camera.transform();
    // Half the height, from half the vertical field of view: distance 10, scale 1 and 60 degrees
    // give about 5.77. The width follows from it, so scale widens both, while the plane itself
    // stays at the unscaled distance.
    const float h = distance * scale * std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    const float w = h * camera.aspect();
    const glm::vec3 p = t.position();
    const glm::vec3 r = t.right();
    const glm::vec3 u = t.up();
    const glm::vec3 centre = p + distance * t.forward();
    std::array<glm::vec3, 4> c{
        centre - w * r + h * u,  // top left
        centre + w * r + h * u,  // top right
        centre - w * r - h * u,  // bottom left
        centre + w * r - h * u,  // bottom right
    };
    top = std::clamp(top, 0.0f, 1.0f);
    down = std::clamp(down, 0.0f, 1.0f);
    left = std::clamp(left, 0.0f, 1.0f);
    right = std::clamp(right, 0.0f, 1.0f);
    auto lerp = [](float from, float to, float f) { return from + (to - from) * f; };
    // Top and bottom pair up by column, left and right by row.
    c[0].y = lerp(c[0].y, c[2].y, top);
    c[1].y = lerp(c[1].y, c[3].y, top);
    // Must follow the top edge, whose moved value it reads: with y from 10 down to 0, top 0.2 and
    // down 0.5 put the top at 8 and the bottom at 4.
    c[2].y = lerp(c[0].y, c[2].y, down);
    c[3].y = lerp(c[1].y, c[3].y, down);
    c[0].x = lerp(c[0].x, c[1].x, left);
    c[2].x = lerp(c[2].x, c[3].x, left);
    // Uses the left edge already moved: x from -4 to 4 with left 0.25 and right 0.5 gives -2 and
    // then 1. Corner z values are not adjusted, so for a tilted camera the narrowed corners can
    // leave the view plane.
    c[1].x = lerp(c[0].x, c[1].x, right);
    c[3].x = lerp(c[2].x, c[3].x, right);
    return c;
}

}  // namespace game
