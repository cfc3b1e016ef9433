#pragma once

#include <string>
#include <vector>

#include "content/kit/Image.h"

namespace kit {

// The flat icons of the screens: each shape in one base colour with a highlight tone along its
// upper-left rim and a shadow tone along its lower-right rim, under a dark outline where the icon sits
// over the 3D view or a coloured button.
namespace icons {

// The shot banners' badges, by tip key with the "@": "@HeadShot", "@EyeShot", "@armshot",
// "@legshot", "@wingshot", "@Penetrate".
Image ShotBadge(const std::string& tipKey, int size = 128);
// The small marks beside a shot banner: "tip_head" (a head shot), "tip_crit" (a critical hit),
// "tip_double" (one round through two giants).
Image TipMark(const std::string& name, int size = 128);
// The settings gear, the symbols of the settings column ("icon_service", "icon_feedback",
// "icon_moregame", "btn_PrivacySetting", "btn_PrivacySetting_cn"), and the toggle faces
// ("icon_sound_on" ... "icon_vibrate_off": a whole button with its symbol, crossed out when off).
Image Settings(const std::string& name, int size = 128);
// The sign-in cell backgrounds "bg_icon1" (gold days) and "bg_icon2" (other days): light cards, so
// that the cell's colour tints them.
// "icon_tile" is the plain light tile behind a row icon, tinted by the row's state.
Image SignInCard(const std::string& name, int size = 128);
// The workshop rows "level_Muffler", "level_Damage", "level_Stability", "level_Crit", "level_Reload".
Image WeaponLevel(const std::string& name, int size = 128);
// The attribute rows "icon_RangeLevel", "icon_ViewLevel", "icon_ProfitLevel"; with `video` the
// level-up offer's version, which carries the play mark of video rewards.
Image Attribute(const std::string& attribute, bool video, int size = 128);
// The scene-style signs "icon_style_city", "icon_style_harbor", "icon_style_desert".
Image SceneStyle(const std::string& name, int size = 128);

// Every name the functions above draw.
const std::vector<std::string>& Names();
// The picture for one of Names(); an empty image (width 0) for any other name.
Image ByName(const std::string& name, int size = 128);

}  // namespace icons

}  // namespace kit
