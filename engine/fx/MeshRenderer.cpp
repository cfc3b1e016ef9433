/*
 * Registers the component; its field handling is wholly the base class's.
 */
#include "engine/fx/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

COLOSSUS_COMPONENT(MeshRenderer);

}  // namespace engine
