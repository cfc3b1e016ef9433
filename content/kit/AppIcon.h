#pragma once

#include "content/kit/Image.h"

namespace kit {

// The program's icon for desktop launchers: a giant's head and shoulders against the city sky, seen
// through a sniper scope, on a rounded tile. Square, `size` pixels a side, transparent outside the tile.
Image AppIcon(int size = 256);

}  // namespace kit
