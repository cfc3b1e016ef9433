/*
 * Checks that objects made by the pool have texts and images filled from the string table when
 * their names begin with "@". Install connects this to one world, and CreatePool then triggers it
 * for each new object. The second test switches the current world back and forth, because the pool
 * manager and the localisation both go by the current one.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/PoolManager.h"
#include "game/ui/UILocaliser.h"
#include "game/ui/UiFrameworkFixture.h"

using namespace engine;

namespace {

class UILocaliserTest : public ui_framework_test::UiFrameworkTest {};

TEST_F(UILocaliserTest, NewPooledObjectsTakeTheirAtTextsAndImagesFromTheStringTable) {
    // In the table "%^%" parts a key from its value and "%-%" parts the rows. The value holds a
    // backslash and an "n", which has to come out as a real line break.
    game::StringTemplate::SetSerializeCsv("@title%^%Hello\\nworld%-%@pic%^%jinbi");
    // One child for each case: a known key on an inactive object, a key without a row, a name
    // without "@", and an image.
    WriteFile("UI/Prefabs/Labels.prefab", R"({"name": "Labels", "children": [
        {"name": "@title", "active": false, "components": [{"type": "Text", "fields": {"text": "template"}}]},
        {"name": "@unknown", "components": [{"type": "Text", "fields": {"text": "kept"}}]},
        {"name": "plain", "components": [{"type": "Text", "fields": {"text": "plain"}}]},
        {"name": "@pic", "components": [{"type": "Image"}]}]})");
    // Comes before CreatePool, since objects are localised when they are created.
    game::UILocaliser::Install(world);
    ASSERT_EQ(world.FindObjectOfType<game::UIManager>(true), nullptr) << "no UI manager is needed";
    GameObject* go = game::PoolManager::Instance()->CreatePool("UI/Prefabs/Labels");
    ASSERT_NE(go, nullptr);
    auto text = [&](const char* name) {
        return go->transform()->Find(name)->gameObject()->GetComponent<Text>()->text;
    };
    EXPECT_EQ(text("@title"), "Hello\nworld") << "inactive ones included, through the shared text setter";
    // A key without a row leaves the template's text alone, so the raw key never reaches the
    // screen.
    EXPECT_EQ(text("@unknown"), "kept");
    EXPECT_EQ(text("plain"), "plain");
    auto sprite = go->transform()->Find("@pic")->gameObject()->GetComponent<Image>()->GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "jinbi");
}

TEST_F(UILocaliserTest, TheLocalisationBelongsToTheWorldThatInstalledIt) {
    game::StringTemplate::SetSerializeCsv("@title%^%Hello");
    WriteFile("UI/Prefabs/Label.prefab", R"({"name": "Label", "children": [
        {"name": "@title", "components": [{"type": "Text", "fields": {"text": "template"}}]}]})");
    game::UILocaliser::Install(world);
    // A failed creation reads as "(none)", which turns it into a plain mismatch instead of a null
    // access.
    auto title = [](GameObject* go) {
        return go ? go->transform()->Find("@title")->gameObject()->GetComponent<Text>()->text : "(none)";
    };
    {
        // A second world in the same process: nothing installed there, so its pool leaves the
        // template's text, even while this world's pool localises.
        World other;
        // Both worlds load from the same root; the prefab is then identical and only the
        // installation differs. Constructing the world has already made it current.
        other.resources().SetRoot(world.resources().root());
        EXPECT_EQ(title(game::PoolManager::Instance()->CreatePool("UI/Prefabs/Label")), "template");
        // The pool manager is fetched anew after each switch, as Instance() answers for the
        // current world.
        world.MakeCurrent();
        EXPECT_EQ(title(game::PoolManager::Instance()->CreatePool("UI/Prefabs/Label")), "Hello");
        // The second world is current again when it is destroyed at the end of this block, so the
        // first has to be restored explicitly afterwards and must still localise.
        other.MakeCurrent();
    }
    world.MakeCurrent();
    EXPECT_EQ(title(game::PoolManager::Instance()->CreatePool("UI/Prefabs/Label")), "Hello");
}

}  // namespace
