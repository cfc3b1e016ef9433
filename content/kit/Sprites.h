#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/kit/Colour.h"
#include "content/kit/Image.h"

namespace content {
class BuildContext;
}

namespace kit {

// The picture with a dark outline: its alpha grown by `width` pixels in `colour`, drawn under it.
Image Outlined(const Image& src, float width, Colour colour);

// Pictures of the screens, drawn in code in the art direction's flat style (one highlight and one
// shadow tone, dark outline where they sit over the 3D view).
namespace sprites {

// A scope picture: a clear round view with cross-hairs, black outside. Common sights have mil-dots;
// unfollow (rocket) sights a range bracket instead. Square, `size` pixels.
enum class SightStyle { Common, Unfollow };
Image Sight(SightStyle style, int size = 512);

// A weapon's side silhouette (muzzle to the right), from its key in the weapon table ("98k", "awm",
// "crossbow", ...); unknown keys get a generic rifle. `tint` replaces the metal colour (black: keep).
Image WeaponIcon(const std::string& weaponKey, int width = 256, int height = 128);
// An ammunition icon from its key ("bullet_0" round, "bullet_1" rocket, ... "bullet_11" thunder).
Image AmmoIcon(const std::string& bulletKey, int size = 128);
// The gold coin ("jinbi", the gold counter).
Image Coin(int size = 128);
// A reward icon for a sign-in / reward key: a weapon, an ammunition or gold.
Image RewardIcon(const std::string& key, int size = 128);

// Buttons of the art direction: a rounded rectangle (radius 28 at the reference resolution) with a
// 6 px darker drop edge below, a top highlight band. Drawn at `height` ≥ 140 and sliced: see kButtonBorder.
enum class ButtonStyle { Primary, Video, Secondary, Disabled };
Image Button(ButtonStyle style, int width = 256, int height = 160);
// Nine-slice borders (left, bottom, right, top) of Button pictures, and of Panel pictures.
inline constexpr glm::vec4 kButtonBorder{40.0f, 46.0f, 40.0f, 40.0f};
// A modal panel background: #1F2A3A at 92 %, a 4 px #3C4B61 border, rounded corners.
Image Panel(int size = 128);
inline constexpr glm::vec4 kPanelBorder{32.0f, 32.0f, 32.0f, 32.0f};
// The title ribbon of panels (#FFB400 with folded ends).
Image Ribbon(int width = 256, int height = 96);
inline constexpr glm::vec4 kRibbonBorder{48.0f, 16.0f, 48.0f, 16.0f};
// The small play triangle of video-reward buttons.
Image PlayIcon(int size = 64);

// The kit's picture for a "UI/Game" atlas sprite name, `size` square: "jinbi", "gold_coin" and
// "icon_gold" (the coin), "icon_video" (play mark), "white" (a plain white block that images tint),
// "icon_" + an ammunition or weapon key (reward icons), and every name of icons::Names() (banners,
// settings, sign-in, workshop, attribute and scene-style icons). An empty image (width 0) for names
// the kit draws no picture for.
Image ForGameAtlas(const std::string& name, int size);
// Nine-slice borders (left, bottom, right, top) of the game-atlas pictures drawn to be stretched: the
// sign-in cards and the row-icon tile keep their rounded corners at any size. Zero for the others.
glm::vec4 GameAtlasBorder(const std::string& name, int size);

}  // namespace sprites

// Packs named pictures into one atlas texture (shelves, in the order added) and writes the texture
// and the ".atlas" the engine's SpriteAtlas reads. Each picture keeps a 2-pixel gutter filled with its
// own edge pixels, so that filtering at a sprite's edge never mixes in a neighbour or a clear border
// (a white block stretched over a panel keeps solid edges).
class AtlasPacker {
public:
    explicit AtlasPacker(int width = 1024);
    // False (and nothing added) for a name already present or an empty picture.
    bool Add(std::string name, Image picture, const glm::vec4& border = glm::vec4(0.0f));
    std::size_t size() const { return m_entries.size(); }
    // Writes "<texturePath>.png" and "<atlasPath>.atlas". The texture's height is the next power of two.
    bool Write(content::BuildContext& ctx, const std::string& atlasPath,
               const std::string& texturePath) const;
    // The packed texture, for tests.
    Image Texture() const;
    bool Contains(const std::string& name) const;

private:
    struct Entry {
        std::string name;
        Image picture;
        glm::vec4 border;
        int x = 0, y = 0;
    };
    int m_width;
    int m_cursorX = 0, m_cursorY = 0, m_shelf = 0;
    std::vector<Entry> m_entries;
};

// Packs the kit's picture (ForGameAtlas) of each name into `packer`. A name the kit draws no picture
// for is refused: nothing is packed for it and the build records an error naming it. Returns the
// number of names refused.
int PackGameAtlas(content::BuildContext& ctx, AtlasPacker& packer, const std::vector<std::string>& names,
                  int size);

}  // namespace kit
