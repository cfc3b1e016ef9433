#pragma once

#include <string_view>

// The kit's shared materials (written by the KitMaterials builder). Geometry carries its colours as
// vertex colours, so a whole level draws with a handful of materials: share these instead of making
// one per object. Each is white unless said, so vertex colours show as they are.
namespace kit::materials {

// Lit (directional light + hemisphere ambient), vertex colours, no texture: almost everything.
inline constexpr std::string_view kVertexLit = "Entities/Materials/Kit/VertexLit";
// Unlit, vertex colours: far silhouettes, sky dome, effects.
inline constexpr std::string_view kVertexUnlit = "Entities/Materials/Kit/VertexUnlit";
// Lit, vertex colours times the city texture atlas (facades, roads, ground): see CityTextures.h.
inline constexpr std::string_view kCity = "Entities/Materials/Kit/City";
// Lit, sea texture, vertex colours.
inline constexpr std::string_view kWater = "Entities/Materials/Kit/Water";
// The giants' eyes and glow: unlit #FF4A2E with "_Opacity" 1 (the game scales it).
inline constexpr std::string_view kGlow = "Entities/Materials/Kit/Glow";
// Gold parts, lit #F5C542.
inline constexpr std::string_view kGold = "Entities/Materials/Kit/Gold";
// The black death material.
inline constexpr std::string_view kDeath = "Entities/Materials/Kit/Death";
// Transparent, unlit, vertex colours with "_Opacity": see-through props, glass.
inline constexpr std::string_view kSeeThrough = "Entities/Materials/Kit/SeeThrough";
// The sky gradient picture on an unlit material (a dome or a backdrop quad).
inline constexpr std::string_view kSky = "Entities/Materials/Kit/Sky";

// Effects: particles drawn with the soft pictures of ParticleSprites.h (unlit; the particle colour
// tints the picture). Smoke and dust puffs and debris blend; sparks, flashes and coins add light.
inline constexpr std::string_view kFxPuff = "Entities/Materials/Kit/FxPuff";
inline constexpr std::string_view kFxSpark = "Entities/Materials/Kit/FxSpark";
inline constexpr std::string_view kFxDebris = "Entities/Materials/Kit/FxDebris";
inline constexpr std::string_view kFxFlash = "Entities/Materials/Kit/FxFlash";
inline constexpr std::string_view kFxCoin = "Entities/Materials/Kit/FxCoin";

// Shader names the materials use.
inline constexpr std::string_view kShaderLit = "Standard";
inline constexpr std::string_view kShaderUnlit = "Unlit";
inline constexpr std::string_view kShaderTransparent = "Unlit/Transparent";
inline constexpr std::string_view kShaderParticle = "Particles/Alpha Blended";
inline constexpr std::string_view kShaderParticleAdd = "Particles/Additive";

}  // namespace kit::materials
