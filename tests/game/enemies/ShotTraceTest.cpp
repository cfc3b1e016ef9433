#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/GameLayers.h"
#include "game/enemies/BulletGrenade.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/PropController.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/enemies/PropGiantsBodyTest.h"
#include "game/enemies/PropStatic.h"
#include "game/enemies/ShotTrace.h"
#include "support/Harness.h"

using game::GameLayers;
using game::ShotTrace;
using Kind = game::ShotTrace::Kind;

namespace {

// What stands in the line of fire in one case.
enum class Thing {
    GiantPart,         // a giant's body part, with its character
    TestPart,          // a test dummy's part, with its character
    LoosePart,         // a body part that no character owns
    Grenade,           // a thrown object
    Plain,             // a bare collider
    PenetrableProp,    // a prop a bullet passes through
    SolidProp,         // a prop that stops a bullet
    PropChild,         // a bare collider below a prop
    StaticProp,        // a static prop
};

// Shots along +z from the origin; every object is a unit box on the z axis.
class ShotTraceTest : public testing_support::WorldTest {
protected:
    engine::GameObject* Box(const std::string& name, float z, int layer, bool trigger = false) {
        engine::GameObject* go = Make(name);
        go->transform()->SetPosition(glm::vec3(0, 0, z));
        go->SetLayer(layer);
        go->AddComponent<engine::BoxCollider>()->SetIsTrigger(trigger);
        return go;
    }

    engine::GameObject* Put(Thing thing, float z, int layer) {
        switch (thing) {
            case Thing::GiantPart:
            case Thing::TestPart: {
                // The parts of a character are triggers below it, as the content builds them.
                engine::GameObject* body = Make("character");
                auto* character = body->AddComponent<game::CharacterController>();
                engine::GameObject* go = Box("part", z, layer, true);
                go->transform()->SetParent(body->transform(), true);
                game::PropGiantsBody* part = thing == Thing::TestPart ? go->AddComponent<game::PropGiantsBodyTest>()
                                                                      : go->AddComponent<game::PropGiantsBody>();
                part->sPropCharacter = character;
                return go;
            }
            case Thing::LoosePart: {
                engine::GameObject* go = Box("loose", z, layer, true);
                go->AddComponent<game::PropGiantsBody>();
                return go;
            }
            case Thing::Grenade: {
                engine::GameObject* go = Box("grenade", z, layer);
                go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
                go->AddComponent<game::BulletGrenade>();
                return go;
            }
            case Thing::Plain:
                return Box("plain", z, layer);
            case Thing::PenetrableProp:
            case Thing::SolidProp: {
                engine::GameObject* go = Box("prop", z, layer);
                go->AddComponent<game::PropController>()->b_CanPenetrate = thing == Thing::PenetrableProp;
                return go;
            }
            case Thing::PropChild: {
                engine::GameObject* prop = Make("prop");
                prop->AddComponent<game::PropController>();
                engine::GameObject* go = Box("piece", z, layer);
                go->transform()->SetParent(prop->transform(), true);
                return go;
            }
            case Thing::StaticProp: {
                engine::GameObject* go = Box("static", z, layer);
                go->AddComponent<game::PropStatic>();
                return go;
            }
        }
        return nullptr;
    }

    static ShotTrace Trace(engine::LayerMask shotMask = engine::PhysicsLayers::kAll) {
        return ShotTrace(glm::vec3(0.0f), glm::vec3(0, 0, 1), 0.1f, 200.0f, shotMask);
    }

    static std::vector<std::string> Names(const std::vector<ShotTrace::Hit>& hits) {
        std::vector<std::string> names;
        for (const ShotTrace::Hit& h : hits) names.push_back(h.ray.collider->gameObject()->name());
        return names;
    }
};

TEST_F(ShotTraceTest, EachLayerKindReadsAsItsTargetPassageOrStop) {
    struct Case {
        const char* what;
        Thing thing;
        int layer;
        Kind kind;
        bool onTarget;
        bool part;       // the hit names a body part
        bool character;  // ... and its character
        bool testPart;
        bool staticProp;
    };
    const Case cases[] = {
        {"giant part, body layer", Thing::GiantPart, GameLayers::GiantParts, Kind::Body, true, true, true, false, false},
        {"giant part, second body layer", Thing::GiantPart, GameLayers::GiantPartsSecond, Kind::Body, true, true, true,
         false, false},
        {"test dummy's part", Thing::TestPart, GameLayers::GiantParts, Kind::Body, true, true, true, true, false},
        // A part no character owns is still a prop to the bullet, and still on target.
        {"part without a character", Thing::LoosePart, GameLayers::GiantParts, Kind::Prop, true, true, false, false,
         false},
        // Off the body layers a part is read as the prop it also is.
        {"part off the body layers", Thing::GiantPart, GameLayers::Breakable, Kind::Prop, false, false, false, false,
         false},
        {"grenade", Thing::Grenade, GameLayers::Thrown, Kind::Grenade, false, false, false, false, false},
        {"bare thrown-layer object", Thing::Plain, GameLayers::Thrown, Kind::Passes, false, false, false, false, false},
        {"prop a bullet passes", Thing::PenetrableProp, GameLayers::Breakable, Kind::Prop, false, false, false, false,
         false},
        {"solid prop", Thing::SolidProp, GameLayers::BreakableWhole, Kind::Prop, false, false, false, false, false},
        {"collider below a prop", Thing::PropChild, GameLayers::Breakable, Kind::Prop, false, false, false, false,
         false},
        {"static prop", Thing::StaticProp, GameLayers::Breakable, Kind::Prop, false, false, false, false, true},
        {"severed piece", Thing::Plain, GameLayers::SeveredPieces, Kind::Stops, true, false, false, false, false},
        {"body target", Thing::Plain, GameLayers::BodyTarget, Kind::Stops, true, false, false, false, false},
        {"ground", Thing::Plain, GameLayers::Ground, Kind::Stops, false, false, false, false, false},
        {"other target layer", Thing::Plain, GameLayers::Target13, Kind::Stops, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* go = Put(c.thing, 5.0f, c.layer);
        const std::vector<ShotTrace::Hit> hits = Trace().Schedule(false);
        ASSERT_EQ(hits.size(), 1u);
        const ShotTrace::Hit& hit = hits.front();
        EXPECT_EQ(hit.ray.collider->gameObject(), go);
        EXPECT_EQ(hit.layer, c.layer);
        EXPECT_EQ(hit.kind, c.kind);
        EXPECT_EQ(hit.onTarget, c.onTarget);
        EXPECT_EQ(hit.part != nullptr, c.part);
        EXPECT_EQ(hit.character != nullptr, c.character);
        EXPECT_EQ(hit.testPart, c.testPart);
        EXPECT_EQ(hit.staticProp, c.staticProp);
        EXPECT_EQ(hit.grenade != nullptr, c.kind == Kind::Grenade);
        if (c.kind == Kind::Prop) {
            ASSERT_NE(hit.prop, nullptr);
            EXPECT_EQ(hit.prop->b_CanPenetrate, c.thing == Thing::PenetrableProp);
        } else {
            EXPECT_EQ(hit.prop, nullptr);
        }
        world.DestroyImmediate(go->transform()->root()->gameObject());
    }
}

TEST_F(ShotTraceTest, PredictionAndScheduleCastAgainstTheirOwnMasks) {
    // In the line: a grenade, a prop the bullet passes, a giant, the ground and a building front on a
    // target layer that the penetrating prediction does not look at.
    Put(Thing::Grenade, 3, GameLayers::Thrown);
    Put(Thing::PenetrableProp, 6, GameLayers::Breakable);
    Put(Thing::GiantPart, 9, GameLayers::GiantParts);
    Put(Thing::Plain, 12, GameLayers::Ground);
    Put(Thing::Plain, 15, GameLayers::Target13);
    const ShotTrace trace = Trace(GameLayers::kShotMask);

    EXPECT_EQ(trace.PredictionMask(true), GameLayers::kPenetrateMask);
    EXPECT_EQ(trace.PredictionMask(false), GameLayers::kShotMask);
    EXPECT_EQ(Names(trace.Predict(true, true)), (std::vector<std::string>{"grenade", "part", "plain"}));
    EXPECT_EQ(Names(trace.Predict(true, false)), (std::vector<std::string>{"grenade"}));
    EXPECT_EQ(Names(trace.Predict(false, false)), (std::vector<std::string>{"grenade"}));
    EXPECT_EQ(Names(trace.Schedule(true)), (std::vector<std::string>{"grenade", "prop", "part", "plain", "plain"}));
    EXPECT_EQ(trace.Schedule(true).back().layer, GameLayers::Target13);
    EXPECT_EQ(Names(trace.Schedule(false)), (std::vector<std::string>{"grenade"}));
    ASSERT_TRUE(trace.Nearest().has_value());
    EXPECT_EQ(trace.Nearest()->kind, Kind::Grenade);

    // The schedule and the nearest hit follow the shot mask; the penetrating prediction does not.
    const ShotTrace noThrown = Trace(GameLayers::kShotMask & ~engine::PhysicsLayers::Mask({GameLayers::Thrown}));
    EXPECT_EQ(Names(noThrown.Schedule(false)), (std::vector<std::string>{"prop"}));
    EXPECT_EQ(noThrown.Nearest()->kind, Kind::Prop);
    EXPECT_EQ(Names(noThrown.Predict(false, false)), (std::vector<std::string>{"prop"}));
    EXPECT_EQ(Names(noThrown.Predict(true, true)), (std::vector<std::string>{"grenade", "part", "plain"}));

    // A shot into the empty sky hits nothing.
    const ShotTrace sky(glm::vec3(0.0f), glm::vec3(0, 1, 0), 0.1f, 200.0f, GameLayers::kShotMask);
    EXPECT_TRUE(sky.Predict(true, true).empty());
    EXPECT_TRUE(sky.Schedule(false).empty());
    EXPECT_FALSE(sky.Nearest().has_value());
}

}  // namespace
