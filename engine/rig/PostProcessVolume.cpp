/*
 * Lists the volume's settings for saving and loading, adding them to the fields that the base
 * component archives first.
 */
#include "engine/rig/PostProcessVolume.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(PostProcessVolume);

void PostProcessVolume::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("profile", m_profile);
    a.Field("isGlobal", m_isGlobal);
    a.Field("weight", m_weight);
    a.Field("priority", m_priority);
}

}  // namespace engine
