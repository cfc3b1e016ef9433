/*
 * Passes FixedJoint to the component macro; its behaviour comes from Joint.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

COLOSSUS_COMPONENT(FixedJoint);

}  // namespace engine
