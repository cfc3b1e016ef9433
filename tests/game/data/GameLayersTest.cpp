/*
 * Holds the layer numbers in the code against the content's layer file, and the two ray masks
 * against bit lists written out by hand. A mismatch would make objects collide or be hit on the
 * wrong layer without any compile error.
 */
#include "game/data/GameLayers.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The named layers of the code are the layers the content's layer file names, number for number.
TEST(GameLayersTest, EveryNamedLayerIsTheContentFilesLayerOfThatName) {
    const auto file = std::filesystem::path(COLOSSUS_TEST_FIXTURES) / ".." / ".." / "content" / "PhysicsLayers.json";
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    const nlohmann::json json = nlohmann::json::parse(in);
    std::map<std::string, int> byName;
    // The file maps number to name, with the numbers as JSON string keys. The map is turned round
    // here so that it can be compared by name.
    for (const auto& [number, name] : json.at("layers").items()) byName[name.get<std::string>()] = std::stoi(number);

    using game::GameLayers;
    // Names must match the file letter for letter, including the space in "Ignore Raycast". The
    // whole maps are compared, so a new layer has to be added here, in GameLayers and in the file.
    const std::map<std::string, int> named = {
        {"Default", GameLayers::Default},
        {"TransparentFX", GameLayers::TransparentFX},
        {"Ignore Raycast", GameLayers::IgnoreRaycast},
        {"PlayerWeapon", GameLayers::PlayerWeapon},
        {"Water", GameLayers::Water},
        {"UI", GameLayers::UI},
        {"Thrown", GameLayers::Thrown},
        {"WeaponMount", GameLayers::WeaponMount},
        {"GiantPartsSecond", GameLayers::GiantPartsSecond},
        {"GiantParts", GameLayers::GiantParts},
        {"Target13", GameLayers::Target13},
        {"Target14", GameLayers::Target14},
        {"Target15", GameLayers::Target15},
        {"Target16", GameLayers::Target16},
        {"Target17", GameLayers::Target17},
        {"Ground", GameLayers::Ground},
        {"Breakable", GameLayers::Breakable},
        {"SeveredPieces", GameLayers::SeveredPieces},
        {"BreakableWhole", GameLayers::BreakableWhole},
        {"BodyTarget", GameLayers::BodyTarget},
        {"SmallHumans", GameLayers::SmallHumans},
    };
    EXPECT_EQ(named, byName) << "a layer added, renamed or renumbered on one side only";
}

TEST(GameLayersTest, TheMasksHoldExactlyTheirLayers) {
    using game::GameLayers;
    struct Case {
        const char* name;
        engine::LayerMask mask;
        engine::LayerMask expected;
    };
    // Bit n stands for layer n. The numbers are literal so that a renumbered constant fails here
    // too. The scoped shot holds all the layers of the prediction plus 13 to 17, 19 and 22.
    for (const Case& c : {
             Case{"penetrating prediction", GameLayers::kPenetrateMask,
                  (1 << 9) | (1 << 11) | (1 << 12) | (1 << 18) | (1 << 21) | (1 << 23)},
             Case{"scoped shot", GameLayers::kShotMask,
                  (1 << 9) | (1 << 11) | (1 << 12) | (1 << 13) | (1 << 14) | (1 << 15) | (1 << 16) | (1 << 17) |
                      (1 << 18) | (1 << 19) | (1 << 21) | (1 << 22) | (1 << 23)},
         })
        EXPECT_EQ(c.mask, c.expected) << c.name;
}

}  // namespace
