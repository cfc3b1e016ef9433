#pragma once

// The component model lives in the core; this path stays for the many sources that name it here.
#include "engine/core/ComponentRegistry.h"
