#pragma once

// Sizes of things in units (1 unit = 1 metre), the camera's working distances and the budgets of the
// art direction. Builders size their pieces from these so that a car, a door and a giant agree.
namespace kit::scale {

inline constexpr float kHumanHeight = 1.8f;
inline constexpr float kCarLength = 4.5f, kCarWidth = 1.8f, kCarHeight = 1.5f;
inline constexpr float kBusLength = 11.0f, kBusWidth = 2.5f, kBusHeight = 3.0f;
inline constexpr float kStorey = 3.2f;
inline constexpr float kBuildingMinHeight = 8.0f, kBuildingMaxHeight = 40.0f;
inline constexpr float kFootprintMin = 8.0f, kFootprintMax = 25.0f;
inline constexpr float kGiantMinHeight = 12.0f, kGiantMaxHeight = 25.0f;
inline constexpr float kApeMinShoulder = 10.0f, kApeMaxShoulder = 14.0f;
inline constexpr float kSirenMinHeight = 15.0f, kSirenMaxHeight = 20.0f;
inline constexpr float kFlyerMinWingspan = 18.0f, kFlyerMaxWingspan = 24.0f;
// The "zhishengji" helicopter; giants carry it between 0.1 and 1 of this.
inline constexpr float kHelicopterLength = 12.0f;
inline constexpr float kPlaneLength = 14.0f;
inline constexpr float kLaneWidth = 3.5f;
inline constexpr float kPavementWidth = 3.0f;

// Camera: the player's platform height, where the action happens, and the fog ends.
inline constexpr float kPlayerMinHeight = 25.0f, kPlayerMaxHeight = 40.0f;
inline constexpr float kActionNear = 30.0f, kActionFar = 110.0f;
inline constexpr float kCityFogEnd = 130.0f;
inline constexpr float kHarbourFogEnd = 500.0f;

// Budgets at quality 1.
inline constexpr int kLevelTriangles = 60000;
inline constexpr int kLevelDrawCalls = 150;
inline constexpr int kTextureMaxSize = 512;
inline constexpr int kAtlasMaxSize = 2048;
inline constexpr int kGiantMinTriangles = 1500, kGiantMaxTriangles = 4000;
inline constexpr int kHumanMaxTriangles = 300;
inline constexpr int kShardMin = 20, kShardMax = 80;
// The smallest shard volume the fracture tool makes.
inline constexpr float kShardMinVolume = 0.001f;

// Screens, at the 1080 × 1920 reference resolution, in pixels.
inline constexpr float kReferenceWidth = 1080.0f, kReferenceHeight = 1920.0f;
inline constexpr float kButtonRadius = 28.0f;
inline constexpr float kButtonDropEdge = 6.0f;
inline constexpr float kButtonMinHeight = 140.0f;
inline constexpr float kPanelBorder = 4.0f;
inline constexpr float kTextOutline = 2.0f;
inline constexpr int kIconMinSize = 128, kIconMaxSize = 256;

}  // namespace kit::scale
