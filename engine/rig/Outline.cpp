/*
 * Passes the outline's color and width through a FieldArchive, after the base component's own
 * fields.
 */
#include "engine/rig/Outline.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(Outline);

void Outline::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("color", m_color);
    a.Field("width", m_width);
}

}  // namespace engine
