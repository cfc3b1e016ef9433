/*
 * Turns the scene's enabled outlines and one chosen global volume into the effects of a frame. The
 * volume's profile is read into a full-strength PostEffect, which is then faded from neutral by
 * the volume's weight. Outlines are appended to the output, while the screen effects are replaced,
 * and only when a volume qualifies.
 */
#include "engine/rig/RigEffects.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/FrameEffects.h"
#include "engine/rig/Outline.h"
#include "engine/rig/PostProcessVolume.h"

namespace engine {

namespace {

// A missing key, a non-array or an array shorter than N leaves `out` untouched, so callers keep
// their default; elements past N are ignored.
template <int N>
bool ReadVector(const nlohmann::json& settings, const char* name, glm::vec<N, float>& out) {
    const auto it = settings.find(name);
    if (it == settings.end() || !it->is_array() || it->size() < static_cast<std::size_t>(N)) return false;
    for (int i = 0; i < N; ++i) {
        if (!(*it)[static_cast<std::size_t>(i)].is_number()) return false;
        out[i] = (*it)[static_cast<std::size_t>(i)].get<float>();
    }
    return true;
}

PostEffect FromProfile(const PostProcessProfile& profile) {
    PostEffect e;
    const nlohmann::json& s = profile.settings();
    if (profile.GetBool("vignette.enabled", profile.Has("vignette.intensity"))) {
        e.vignetteIntensity = profile.GetFloat("vignette.intensity", 0.0f);
        e.vignetteSmoothness = profile.GetFloat("vignette.smoothness", e.vignetteSmoothness);
        ReadVector<3>(s, "vignette.color", e.vignetteColor);
        ReadVector<2>(s, "vignette.center", e.vignetteCenter);
    }
    // Any one of the four keys switches grading on by default: a profile with only a contrast gets
    // that contrast, with saturation and exposure at 0.
    const bool grading = profile.Has("colorGrading.colorFilter") || profile.Has("colorGrading.saturation") ||
                         profile.Has("colorGrading.contrast") || profile.Has("colorGrading.postExposure");
    if (profile.GetBool("colorGrading.enabled", grading)) {
        ReadVector<3>(s, "colorGrading.colorFilter", e.colorFilter);
        e.saturation = profile.GetFloat("colorGrading.saturation", 0.0f);
        e.contrast = profile.GetFloat("colorGrading.contrast", 0.0f);
        e.postExposure = profile.GetFloat("colorGrading.postExposure", 0.0f);
    }
    return e;
}

// Vignette colour, center and smoothness are taken whole at any weight; fading the intensity alone
// is enough to fade the vignette.
PostEffect Blend(const PostEffect& full, float w) {
    const PostEffect n;
    PostEffect e = full;
    e.vignetteIntensity = glm::mix(n.vignetteIntensity, full.vignetteIntensity, w);
    e.colorFilter = glm::mix(n.colorFilter, full.colorFilter, w);
    e.saturation = glm::mix(n.saturation, full.saturation, w);
    e.contrast = glm::mix(n.contrast, full.contrast, w);
    e.postExposure = glm::mix(n.postExposure, full.postExposure, w);
    return e;
}

}  // namespace

void RigEffects::Collect(World& world, FrameEffects& out) {
    for (Outline* o : world.FindObjectsOfType<Outline>(false))
        if (o->enabled()) out.outlines.push_back({o->gameObject(), o->color(), o->width()});
    const PostProcessVolume* best = nullptr;
    for (PostProcessVolume* v : world.FindObjectsOfType<PostProcessVolume>(false)) {
        // A volume with zero weight is skipped here, so it cannot hide a lower-priority one that
        // would show.
        if (!v->enabled() || !v->isGlobal() || !v->profile() || v->weight() <= 0.0f) continue;
        // With priorities 1, 3, 3 the `>=` picks the last.
        if (!best || v->priority() >= best->priority()) best = v;
    }
    if (best) out.post = Blend(FromProfile(*best->profile()), glm::clamp(best->weight(), 0.0f, 1.0f));
}

}  // namespace engine
