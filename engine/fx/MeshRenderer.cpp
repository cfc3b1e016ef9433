#include "engine/fx/MeshRenderer.h"

#include "engine/resources/ComponentRegistry.h"

namespace engine {

COLOSSUS_COMPONENT(MeshRenderer);

}  // namespace engine
