#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/PoolManager.h"
#include "game/ui/UiFrameworkFixture.h"

using namespace engine;

namespace {

class UILocaliserTest : public ui_framework_test::UiFrameworkTest {};

TEST_F(UILocaliserTest, NewPooledObjectsTakeTheirAtTextsAndImagesFromTheStringTable) {
    game::StringTemplate::SetSerializeCsv("@title%^%Hello\\nworld%-%@pic%^%jinbi");
    WriteFile("UI/Prefabs/Labels.prefab", R"({"name": "Labels", "children": [
        {"name": "@title", "active": false, "components": [{"type": "Text", "fields": {"text": "template"}}]},
        {"name": "@unknown", "components": [{"type": "Text", "fields": {"text": "kept"}}]},
        {"name": "plain", "components": [{"type": "Text", "fields": {"text": "plain"}}]},
        {"name": "@pic", "components": [{"type": "Image"}]}]})");
    ui();  // making the manager installs the localisation
    GameObject* go = game::PoolManager::Instance()->CreatePool("UI/Prefabs/Labels");
    ASSERT_NE(go, nullptr);
    auto text = [&](const char* name) {
        return go->transform()->Find(name)->gameObject()->GetComponent<Text>()->text;
    };
    EXPECT_EQ(text("@title"), "Hello\nworld") << "inactive ones included, through the shared text setter";
    EXPECT_EQ(text("@unknown"), "kept");
    EXPECT_EQ(text("plain"), "plain");
    auto sprite = go->transform()->Find("@pic")->gameObject()->GetComponent<Image>()->GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "jinbi");
}

}  // namespace
