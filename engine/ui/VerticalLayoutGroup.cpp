/*
 * Puts VerticalLayoutGroup in the component registry; the layout comes from LayoutGroup.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

COLOSSUS_COMPONENT(VerticalLayoutGroup);

}  // namespace engine
