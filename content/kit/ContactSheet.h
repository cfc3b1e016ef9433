#pragma once

#include <string>
#include <vector>

#include "content/kit/Image.h"

namespace kit {

// Many pictures on one page, for looking at a set of screenshots at once: a grid of tiles in reading
// order, each picture scaled (area-averaged) to the tile's width with its aspect kept and its caption
// in small block letters under it (cut to the tile's width).
class ContactSheet {
public:
    struct Tile {
        Image picture;
        std::string caption;
    };
    struct Layout {
        int columns = 6;
        int tileWidth = 180;  // pixels
        int gap = 12;
        int captionHeight = 18;
        glm::vec4 background{0.106f, 0.133f, 0.188f, 1.0f};
        glm::vec4 captionColour{1.0f, 1.0f, 1.0f, 1.0f};
    };

    // The page; empty for no tiles or a layout without room (columns or width below 1).
    static Image Compose(const std::vector<Tile>& tiles, const Layout& layout);
    // `source` scaled to `width` × `height` by averaging the source pixels under each target pixel.
    static Image Scale(const Image& source, int width, int height);
    // Printable ASCII in block letters of `scale` pixels a unit (about 7 units tall); other bytes are
    // drawn as '?'. Clipped to the picture.
    static void Print(Image& into, float x, float y, const std::string& text, const glm::vec4& rgba,
                      float scale = 1.5f);
};

}  // namespace kit
