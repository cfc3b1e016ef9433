#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/fx/AssetHandle.h"
#include "engine/rig/PostProcessProfile.h"

namespace engine {

// Applies a post-processing profile to the cameras' image while enabled: everywhere when global,
// blended in by `weight`, the volume of highest `priority` winning.
class PostProcessVolume final : public Component {
public:
    // The profile in use: the one set at run time, else the one the data names; null for none.
    std::shared_ptr<PostProcessProfile> profile() const { return m_profile.Get(); }
    void SetProfile(std::shared_ptr<PostProcessProfile> profile) { m_profile.Set(std::move(profile)); }
    const std::string& profilePath() const { return m_profile.path(); }

    bool isGlobal() const { return m_isGlobal; }
    void SetIsGlobal(bool on) { m_isGlobal = on; }
    float weight() const { return m_weight; }
    void SetWeight(float w) { m_weight = w; }
    float priority() const { return m_priority; }
    void SetPriority(float p) { m_priority = p; }

    void Fields(FieldArchive& archive) override;

private:
    AssetHandle<PostProcessProfile> m_profile;
    bool m_isGlobal = true;
    float m_weight = 1.0f;
    float m_priority = 0.0f;
};

}  // namespace engine
