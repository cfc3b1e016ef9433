// The "UI/Game" sprite atlas: the art kit's picture of every sprite the UI framework, the screens and
// the tables name, packed into the texture "UI/GameAtlas". A name the kit draws nothing for is a build
// error, never a filler square.

#include <string>
#include <vector>

#include "content/builders/BuilderRegistry.h"
#include "content/kit/Sprites.h"

namespace {

// Icons are drawn at 128 pixels, the art direction's smallest atlas size.
constexpr int kIconSize = 128;

const std::vector<std::string>& SpriteNames() {
    static const std::vector<std::string> names = {
        // tips banners (the sprite is named by the tip key, "@" included)
        "@HeadShot",
        "@EyeShot",
        "@armshot",
        "@legshot",
        "@wingshot",
        "@Penetrate",
        // the marks beside the banner: head shot, critical hit, two giants at once
        "tip_head",
        "tip_crit",
        "tip_double",
        // settings and service buttons
        "btn_PrivacySetting",
        "btn_PrivacySetting_cn",
        // sign-in calendar
        "jinbi",
        "bg_icon1",
        "bg_icon2",
        // workshop rows and the level-up offer
        "icon_tile",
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
        // reward icons: ammunition ("icon_" + BulletPrefab) and sign-in weapons ("icon_" + RewardKey)
        "icon_bullet_0",
        "icon_bullet_1",
        "icon_bullet_2",
        "icon_bullet_3",
        "icon_bullet_4",
        "icon_bullet_5",
        "icon_bullet_6",
        "icon_bullet_7",
        "icon_bullet_8",
        "icon_bullet_9",
        "icon_bullet_10",
        "icon_bullet_11",
        "icon_gold98k",
        "icon_tomahawk",
        // the reward weapons' buttons in play, and the gold of price buttons and counters
        "icon_rpg",
        "icon_det",
        "icon_gold",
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

}  // namespace

COLOSSUS_CONTENT_BUILDER(UiGameAtlas) {
    kit::AtlasPacker packer(2048);
    kit::PackGameAtlas(ctx, packer, SpriteNames(), kIconSize);
    packer.Write(ctx, "UI/Game", "UI/GameAtlas");
}
