#include "engine/rig/Outline.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(Outline);

void Outline::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("color", m_color);
    a.Field("width", m_width);
}

}  // namespace engine
