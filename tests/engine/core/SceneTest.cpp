/*
 * Checks how scenes are loaded, replaced, added and unloaded, and which objects outlive a change.
 * The SceneTest fixture registers three scenes whose builders each create one named root, so
 * finding that name tells whether the scene's content is there. Timing is the main thread:
 * LoadScene acts at once between frames but waits for the frame's end when called during one, and
 * asynchronous requests finish in a later frame.
 */
#include <fstream>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "support/Harness.h"

using namespace engine;

namespace {

class SceneTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        // Builds a scene builder. It keeps only the pointer to the name, which is fine for the
        // string literals passed here but not for a temporary string. Passing the scene on puts
        // the object into the one being loaded.
        auto make = [](const char* objectName) {
            return [objectName](World& w, Scene& s) { w.CreateGameObject(objectName, &s); };
        };
        world.scenes().RegisterScene("Menu", make("menuRoot"));
        world.scenes().RegisterScene("Level", make("levelRoot"));
        world.scenes().RegisterScene("Overlay", make("overlayRoot"));
    }
    // Keeps the manager's order, which the expectations compare as well.
    std::vector<std::string> Loaded() {
        std::vector<std::string> names;
        for (Scene* s : world.scenes().loadedScenes())
            names.push_back(s->name());
        return names;
    }
};

TEST_F(SceneTest, SingleLoadsReplaceScenesButKeepSurvivors) {
    ASSERT_TRUE(world.scenes().LoadScene("Menu"));
    EXPECT_EQ(world.scenes().ActiveSceneName(), "Menu");
    GameObject* keeper = world.CreateGameObject("keeper");
    GameObject* child = world.CreateGameObject("child");
    child->transform()->SetParent(keeper->transform());
    world.DontDestroyOnLoad(child);  // moves its root
    EXPECT_TRUE(keeper->survivesSceneLoads());
    // The load below frees this object, so only a Ref can be asked about it afterwards.
    Ref<GameObject> menuRoot(world.Find("menuRoot"));
    ASSERT_TRUE(menuRoot);

    ASSERT_TRUE(world.scenes().LoadScene("Level"));
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Level"}));
    EXPECT_EQ(world.scenes().ActiveSceneName(), "Level");
    EXPECT_FALSE(menuRoot);
    // Finding the child by its path shows that it survived together with its parent and is still
    // attached to it.
    EXPECT_NE(world.Find("keeper/child"), nullptr);
    EXPECT_NE(world.Find("levelRoot"), nullptr);
}

TEST_F(SceneTest, LoadsDuringAFrameWaitForItsEnd) {
    world.scenes().LoadScene("Menu");
    struct Loader : Component {
        void Update() override {
            // A true result means that the request was accepted, not that the scene is loaded. It
            // also stops later frames from asking again.
            if (!asked) asked = World::Current().scenes().LoadScene("Level");
        }
        bool asked = false;
    };
    auto* loader = world.CreateGameObject("loader")->AddComponent<Loader>();
    // The load removes the other objects of the old scene, and the test still reads the loader
    // afterwards.
    world.DontDestroyOnLoad(loader->gameObject());
    Steps(1);
    EXPECT_TRUE(loader->asked);
    EXPECT_EQ(world.scenes().ActiveSceneName(), "Level");
    EXPECT_EQ(world.Find("menuRoot"), nullptr);
}

TEST_F(SceneTest, AdditiveAndAsynchronousLoadsAndUnloads) {
    world.scenes().LoadScene("Menu");
    auto op = world.scenes().LoadSceneAsync("Overlay", LoadSceneMode::Additive);
    int completions = 0;
    op->OnCompleted([&](AsyncOperation& o) {
        ++completions;
        EXPECT_TRUE(o.succeeded());
    });
    EXPECT_FALSE(op->isDone()) << "an asynchronous load completes on a later frame";
    EXPECT_EQ(completions, 0);
    Steps(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Menu", "Overlay"}));
    EXPECT_EQ(world.scenes().ActiveSceneName(), "Menu") << "additive scenes do not become active";

    // Asked for during a frame, it is not done by the end of that frame.
    std::shared_ptr<AsyncOperation> unload;
    struct Asker : Component {
        // Swapped for null before it is called, so the request is made in one frame only.
        std::function<void()> once;
        void Update() override {
            if (once) std::exchange(once, nullptr)();
        }
    };
    auto* asker = world.CreateGameObject("asker")->AddComponent<Asker>();
    // The first step runs this during its update and so only begins the unload; the second step
    // completes it.
    asker->once = [&] { unload = world.scenes().UnloadSceneAsync("Overlay"); };
    Steps(1);
    ASSERT_TRUE(unload);
    EXPECT_FALSE(unload->isDone());
    Steps(1);
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Menu"}));
    EXPECT_EQ(world.Find("overlayRoot"), nullptr);

    auto single = world.scenes().LoadSceneAsync("Level");
    Steps(2);
    EXPECT_TRUE(single->succeeded());
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Level"}));
}

TEST_F(SceneTest, UnknownScenesAreReportedAndChangeNothing) {
    testing_support::LogCapture log;
    world.scenes().LoadScene("Menu");
    EXPECT_FALSE(world.scenes().LoadScene("Nowhere"));
    EXPECT_TRUE(log.Contains("scene 'Nowhere' does not exist"));
    auto op = world.scenes().LoadSceneAsync("Nowhere");
    // A failed load still counts as done, so callers have to look at succeeded() and not only at
    // isDone().
    Steps(2);
    EXPECT_TRUE(op->isDone()) << "waiters are released";
    EXPECT_FALSE(op->succeeded());
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Menu"}));
    EXPECT_FALSE(world.scenes().LoadScene("../../etc/passwd"));
}

TEST_F(SceneTest, ScenesLoadFromResourceFilesWithSceneWideReferences) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Scenes");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // scene is loaded.
    std::ofstream(dir.path() / "Scenes" / "Town.scene") << R"({"objects": [
        {"name": "Camera", "transform": {"position": [0, 10, -5]}},
        {"name": "Town", "children": [{"name": "Street"}]}
    ]})";
    world.resources().SetRoot(dir.path());
    // No builder is registered as "Town", so the name leads to Scenes/Town.scene under the root
    // set above.
    ASSERT_TRUE(world.scenes().LoadScene("Town"));
    EXPECT_EQ(world.scenes().ActiveSceneName(), "Town");
    GameObject* cam = world.Find("Camera");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->transform()->position(), glm::vec3(0, 10, -5));
    // "Town" in this path is the root object from the file, which merely shares the scene's name.
    EXPECT_NE(world.Find("Town/Street"), nullptr);
}

}  // namespace
