#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/resources/ComponentRegistry.h"

namespace engine {

COLOSSUS_COMPONENT(HorizontalLayoutGroup);

}  // namespace engine
