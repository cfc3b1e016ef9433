// The "UI/Game" sprite atlas: one generated picture per sprite the UI framework and the screens name
// directly, packed into the texture "UI/GameAtlas".

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/builders/BuilderRegistry.h"
#include "content/builders/PngWriter.h"

namespace {

constexpr int kCell = 64;
constexpr int kColumns = 8;

const std::vector<std::string>& SpriteNames() {
    static const std::vector<std::string> names = {
        // tips banners (the sprite is named by the tip key, "@" included)
        "@HeadShot",
        "@EyeShot",
        "@armshot",
        "@legshot",
        "@wingshot",
        "@Penetrate",
        // settings and service buttons
        "btn_PrivacySetting",
        "btn_PrivacySetting_cn",
        // sign-in calendar
        "jinbi",
        "bg_icon1",
        "bg_icon2",
        // workshop rows and the level-up offer
        "level_Muffler",
        "level_Damage",
        "level_Stability",
        "level_Crit",
        "level_Reload",
        "icon_RangeLevel",
        "icon_ViewLevel",
        "icon_ProfitLevel",
        "icon_ads_RangeLevel",
        "icon_ads_ViewLevel",
        "icon_ads_ProfitLevel",
        // gold coin of the flights, white for tinting
        "gold_coin",
        "white",
        // scene-style icons of the kill bar, and the video mark of reward buttons
        "icon_style_city",
        "icon_style_harbor",
        "icon_style_desert",
        "icon_video",
        // the settings column
        "icon_setting",
        "icon_sound_on",
        "icon_sound_off",
        "icon_music_on",
        "icon_music_off",
        "icon_vibrate_on",
        "icon_vibrate_off",
        "icon_service",
        "icon_feedback",
        "icon_moregame",
    };
    return names;
}

// A distinct, saturated colour per index (golden-angle hues).
void Hue(int index, std::uint8_t rgb[3]) {
    const float h = std::fmod(static_cast<float>(index) * 137.508f, 360.0f) / 60.0f;
    const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0:
            r = 1, g = x;
            break;
        case 1:
            r = x, g = 1;
            break;
        case 2:
            g = 1, b = x;
            break;
        case 3:
            g = x, b = 1;
            break;
        case 4:
            r = x, b = 1;
            break;
        default:
            r = 1, b = x;
            break;
    }
    rgb[0] = static_cast<std::uint8_t>(55 + r * 200);
    rgb[1] = static_cast<std::uint8_t>(55 + g * 200);
    rgb[2] = static_cast<std::uint8_t>(55 + b * 200);
}

}  // namespace

COLOSSUS_CONTENT_BUILDER(UiGameAtlas) {
    const auto& names = SpriteNames();
    const int rows = (static_cast<int>(names.size()) + kColumns - 1) / kColumns;
    const int width = kColumns * kCell;
    const int height = rows * kCell;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 0);
    nlohmann::json sprites = nlohmann::json::array();
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        const int cx = (i % kColumns) * kCell;
        const int cy = (i / kColumns) * kCell;
        std::uint8_t rgb[3];
        Hue(i, rgb);
        if (names[static_cast<std::size_t>(i)] == "white") rgb[0] = rgb[1] = rgb[2] = 255;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                // A 3-pixel dark frame round a filled square, so neighbouring sprites never bleed.
                const bool frame = x < 3 || y < 3 || x >= kCell - 3 || y >= kCell - 3;
                std::uint8_t* p = &pixels[static_cast<std::size_t>(((cy + y) * width + cx + x) * 4)];
                for (int c = 0; c < 3; ++c)
                    p[c] = frame ? static_cast<std::uint8_t>(rgb[c] / 3) : rgb[c];
                p[3] = 255;
            }
        }
        sprites.push_back({{"name", names[static_cast<std::size_t>(i)]}, {"rect", {cx, cy, kCell, kCell}}});
    }
    ctx.WriteBytes("UI/GameAtlas.png", content::PngWriter::Encode(width, height, pixels));
    ctx.WriteJson("UI/Game.atlas", {{"texture", "UI/GameAtlas"}, {"sprites", sprites}});
}
