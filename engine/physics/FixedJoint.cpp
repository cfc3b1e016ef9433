#include "engine/physics/FixedJoint.h"

#include "engine/resources/ComponentRegistry.h"

namespace engine {

COLOSSUS_COMPONENT(FixedJoint);

}  // namespace engine
