/*
 * Holds compile-time colour constants grouped by where they are used, with nothing that runs.
 * Named shades come first, and several arrays then gather them into sets that can be indexed, so a
 * shade and its array entry stay equal when the value is edited. Some names, such as kFog and
 * kSkyTop, exist in more than one group with different values, so code has to say which group it
 * means.
 */
#pragma once

#include "content/kit/Colour.h"

// The palettes of the art direction, by use. Builders take colours from here (never their own hex),
// so levels and screens made by different builders cannot drift apart.
namespace kit::palette {

namespace city {
inline constexpr Colour kSkyTop{0x8EC9F0};
inline constexpr Colour kSkyHorizon{0xE4F2FB};
inline constexpr Colour kFog{0xCFE3EE};
// Building walls: warm greys and pastels.
inline constexpr Colour kWallSand{0xD9CBB8};
// Also the body colour of the rocket in sprites::AmmoIcon, so a change here reaches that icon too.
inline constexpr Colour kWallBlueGrey{0xB8C4CC};
inline constexpr Colour kWallCream{0xE8DCC0};
inline constexpr Colour kWallRose{0xC9A99A};
// Refers to the shades above instead of repeating their values. Anything that picks a wall by
// index gets another colour if the order changes.
inline constexpr Colour kWalls[] = {kWallSand, kWallBlueGrey, kWallCream, kWallRose};
inline constexpr Colour kWindow{0x5B7C99};
inline constexpr Colour kWindowLit{0xFFE7A0};
inline constexpr Colour kRoof{0x7A7F87};
inline constexpr Colour kRoad{0x4A4F55};
inline constexpr Colour kRoadMarking{0xE9E4D0};
inline constexpr Colour kPavement{0xA7A9A8};
inline constexpr Colour kTreeLight{0x5FA35A};
inline constexpr Colour kTreeDark{0x3F7D46};
}  // namespace city

namespace harbour {
inline constexpr Colour kSeaDeep{0x2E7DA6};
inline constexpr Colour kSeaShore{0x5FB3D4};
inline constexpr Colour kFoam{0xE8F4F8};
inline constexpr Colour kPlanks{0x8B6A4A};
inline constexpr Colour kCrane{0xE0A526};
// Shared with the icon drawings in Sprites.cpp: the rocket tips and the detonator's button use
// this red.
inline constexpr Colour kContainerRed{0xC4473A};
inline constexpr Colour kContainerBlue{0x2F6FB5};
inline constexpr Colour kContainerGreen{0x3E9A5A};
inline constexpr Colour kContainerOchre{0xD9A13B};
inline constexpr Colour kContainers[] = {kContainerRed, kContainerBlue, kContainerGreen, kContainerOchre};
inline constexpr Colour kWarehouse{0xB9B2A6};
inline constexpr Colour kFog{0xD6E6EE};
}  // namespace harbour

namespace desert {
inline constexpr Colour kSand{0xE3C08A};
inline constexpr Colour kDuneShade{0xC9A16A};
inline constexpr Colour kRock{0xB57F50};
inline constexpr Colour kCanyonWall{0x9C5B3B};
inline constexpr Colour kAdobe{0xD9A77A};
inline constexpr Colour kDoor{0x8C5A3C};
inline constexpr Colour kPalm{0x6E9E4B};
inline constexpr Colour kSkyTop{0xF6D8A8};
inline constexpr Colour kSkyHorizon{0xFBEBD0};
}  // namespace desert

namespace character {
// The giants' four skin families.
inline constexpr Colour kSkinSlate{0x6C7A89};
inline constexpr Colour kSkinMoss{0x5E7D4E};
inline constexpr Colour kSkinClay{0xA0604A};
inline constexpr Colour kSkinViolet{0x6D5A8C};
inline constexpr Colour kGiantSkins[] = {kSkinSlate, kSkinMoss, kSkinClay, kSkinViolet};
inline constexpr Colour kArmour{0x6B6F78};
inline constexpr Colour kArmourEdge{0x9AA0AA};
// Eyes and glow; the "_Opacity" glow multiplies it.
inline constexpr Colour kGlow{0xFF4A2E};
// The coin icon derives its edge (0.7) and its ring and star (0.8) from this value by scaling, so
// one edit shifts them together.
inline constexpr Colour kGold{0xF5C542};
inline constexpr Colour kGoldHighlight{0xFFF1A8};
inline constexpr Colour kDeath{0x1A1A1A};
// The cap a severed part shows (and the inside of body shards).
inline constexpr Colour kSeveredCap{0x7A2E2E};
// Small humans.
inline constexpr Colour kHumanSkins[] = {Colour{0xF1C7A5}, Colour{0xC68E6A}, Colour{0x8D5A3B}};
// Entry 0 is also the red of the bow's, arrow's and spear's trimmings in Sprites.cpp; reordering
// the list recolours them.
inline constexpr Colour kClothes[] = {Colour{0xE94B3C}, Colour{0xF2C230}, Colour{0x3C8DDE}, Colour{0xFFFFFF}};
}  // namespace character

namespace effects {
inline constexpr Colour kSparkHot{0xFFD36B};
inline constexpr Colour kSparkCool{0xFF7A1F};
inline constexpr Colour kSmoke{0x8A8F96};
inline constexpr Colour kExplosionCore{0xFFB347};
inline constexpr Colour kFlame{0xFF5A1F};
// Equal to character::kGold but written out separately, so the two match only while both are
// edited together.
inline constexpr Colour kCoin{0xF5C542};
inline constexpr Colour kLaserCore{0xFF3B2F};
inline constexpr Colour kLaserGlow{0xFFD0C8};
}  // namespace effects

namespace ui {
// Also the colour of the outline grown around the weapon, ammunition and coin icons.
inline constexpr Colour kTextOutline{0x1B2230};
inline constexpr Colour kButtonPrimary{0xFFB400};
inline constexpr Colour kButtonPrimaryText{0x4A2A00};
inline constexpr Colour kButtonVideo{0x3FBF5F};
inline constexpr Colour kButtonSecondary{0x3FA9F5};
inline constexpr Colour kButtonDisabled{0x9AA3AD};
inline constexpr Colour kPanel{0x1F2A3A};
// sprites::Panel applies this alpha to the fill only; the border is drawn opaque.
inline constexpr float kPanelOpacity = 0.92f;
inline constexpr Colour kPanelBorder{0x3C4B61};
inline constexpr Colour kRibbon{0xFFB400};
inline constexpr Colour kDim{0x000000};
inline constexpr float kDimOpacity = 0.55f;
inline constexpr Colour kRewardAmount{0xFFD84A};
inline constexpr Colour kWhite{0xFFFFFF};
}  // namespace ui

}  // namespace kit::palette
