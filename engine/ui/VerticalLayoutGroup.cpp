#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/resources/ComponentRegistry.h"

namespace engine {

COLOSSUS_COMPONENT(VerticalLayoutGroup);

}  // namespace engine
