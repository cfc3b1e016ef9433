/*
 * Registers the row layout component; LayoutGroup does the arranging.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

COLOSSUS_COMPONENT(HorizontalLayoutGroup);

}  // namespace engine
