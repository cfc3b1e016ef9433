/*
 * Pins down the order in which a World calls component hooks, by having a Recorder component write
 * each call to a journal and comparing that with an expected list. The fixture owns the journal
 * and publishes it through a global pointer, because components are built by the engine and cannot
 * be handed one. A test builds objects, runs frames with Steps, and calls Take to read and empty
 * the journal, so each expectation covers only what happened since the previous Take. The pause,
 * focus and quit tests use small local Host components instead.
 */
#include <functional>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/resources/Template.h"
#include "engine/core/SceneManager.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Null outside a running LifecycleTest, in which case Recorder logs nothing.
std::vector<std::string>* g_journal = nullptr;

// Writes "<object>.<hook>" for every lifecycle call, and runs optional actions from its hooks.
class Recorder : public Component {
public:
    // Each action runs after its hook has been logged, so whatever the action triggers appears
    // later in the journal than the hook itself.
    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onDestroy;
    // Set in Awake: the first sibling object's name that was visible then.
    std::string sawSibling;

    void Fields(FieldArchive& a) override { a.Field("sawSibling", sawSibling); }

protected:
    void Log(const char* hook) {
        if (g_journal) g_journal->push_back(gameObject()->name() + "." + hook);
    }
    void Awake() override {
        Log("awake");
        // Looks at the parent's last child, which is the object itself when it comes last. With no
        // parent, or as an only child, sawSibling stays empty.
        if (Transform* parent = transform()->parent(); parent && parent->childCount() > 1)
            sawSibling = parent->GetChild(parent->childCount() - 1)->gameObject()->name();
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Log("enable"); }
    void Start() override {
        Log("start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override { Log("fixed"); }
    void Update() override {
        Log("update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Log("late"); }
    void OnDisable() override { Log("disable"); }
    void OnDestroy() override {
        Log("destroy");
        if (onDestroy) onDestroy(*this);
    }
};
// Lets template JSON create the component by the type name "Recorder", as the template test below
// does.
COLOSSUS_COMPONENT(Recorder);

class LifecycleTest : public testing_support::WorldTest {
protected:
    std::vector<std::string> journal;
    void SetUp() override { g_journal = &journal; }
    // Members of the derived fixture are destroyed before those of its base, so the journal goes
    // before the world. Clearing the pointer keeps hooks that run while the world is torn down
    // from writing to a dead vector.
    void TearDown() override { g_journal = nullptr; }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(LifecycleTest, HooksRunInTheDocumentedOrder) {
    GameObject* a = Make("a");
    a->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent when the object is active, while Start waits for
    // the next frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.awake", "a.enable"}));

    // 0.02 s frames with a 0.02 s fixed step: exactly one fixed step per frame.
    Steps(1, 0.02);
    // Start comes before the first fixed step, so FixedUpdate can rely on what Start set up.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.start", "a.fixed", "a.update", "a.late"}));
    Steps(1, 0.02);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.fixed", "a.update", "a.late"}));

    world.Destroy(a);
    EXPECT_TRUE(Take().empty()) << "destruction is deferred to the end of the frame";
    Steps(1, 0.02);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.disable", "a.destroy"}))
        << "an object asked to be destroyed gets no further per-frame calls";
}

TEST_F(LifecycleTest, ObjectsMadeDuringUpdateStartNextFrameAndDestroyedOnesStopAtOnce) {
    GameObject* spawner = Make("spawner");
    auto* r = spawner->AddComponent<Recorder>();
    GameObject* victim = Make("victim");
    victim->AddComponent<Recorder>();
    Ref<GameObject> victimRef(victim);
    int frames = 0;
    r->onUpdate = [&](Recorder&) {
        // Acts in the first frame only. Otherwise each update would spawn another child and pass
        // the freed victim to Destroy again.
        if (++frames != 1) return;
        world.CreateGameObject("child")->AddComponent<Recorder>();
        world.Destroy(victim);
    };
    // Drops the awake and enable entries from the setup.
    Take();
    Steps(1, 0.001);  // too short for a fixed step
    // The victim comes after the spawner in update order and was marked during this very pass.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"spawner.start", "victim.start", "spawner.update", "child.awake",
                                        "child.enable", "spawner.late", "victim.disable", "victim.destroy"}));
    EXPECT_FALSE(victimRef);
    Steps(1, 0.001);
    // Each phase finishes for all objects before the next begins, so both updates come before
    // either late call.
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.start", "spawner.update", "child.update",
                                                "spawner.late", "child.late"}));
}

TEST_F(LifecycleTest, ActivationPropagatesAndAwakeWaitsForTheFirstActivation) {
    GameObject* parent = Make("parent");
    // The parent must be inactive before the child is made, or AddComponent would awaken the
    // Recorder at once.
    parent->SetActive(false);
    GameObject* child = Make("child", parent->transform());
    child->AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty()) << "a component under an inactive parent is not awoken";
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.awake", "child.enable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.disable"}));
    Steps(2);
    EXPECT_TRUE(Take().empty()) << "inactive objects are neither started nor updated";
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.enable"})) << "Awake runs once only";
    Steps(1, 0.001);
    // The component was disabled before its first frame, so its Start was still pending and runs
    // now, ahead of the first update.
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.start", "child.update", "child.late"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButObjectStaysActive) {
    GameObject* a = Make("a");
    auto* r = a->AddComponent<Recorder>();
    // Gets Start out of the way, so the entries after re-enabling show that it is not run a second
    // time.
    Steps(1, 0.001);
    Take();
    r->SetEnabled(false);
    Steps(1, 0.001);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.disable"}));
    r->SetEnabled(true);
    Steps(1, 0.001);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.enable", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, DestroyingAParentTakesTheSubtreeParentFirst) {
    GameObject* root = Make("root");
    GameObject* kid = Make("kid", root->transform());
    GameObject* grandkid = Make("grandkid", kid->transform());
    for (GameObject* go : {root, kid, grandkid})
        go->AddComponent<Recorder>();
    Ref<GameObject> g(grandkid);
    Take();
    world.Destroy(root);
    EXPECT_TRUE(g) << "still there during the frame";
    // The mark reaches the whole subtree inside the Destroy call, although the objects are freed
    // only at the end of the frame.
    EXPECT_TRUE(grandkid->IsDestroying());
    Steps(1, 0.001);
    // The whole subtree is disabled before any part of it is destroyed, so an OnDestroy never runs
    // while a descendant is still enabled. No start entries appear because the objects were marked
    // before their first frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"root.disable", "kid.disable", "grandkid.disable",
                                                "root.destroy", "kid.destroy", "grandkid.destroy"}));
    EXPECT_FALSE(g);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyDuringOnDestroyAndDelayedDestroyAreSafe) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    a->AddComponent<Recorder>()->onDestroy = [&](Recorder&) { world.Destroy(b); };
    b->AddComponent<Recorder>();
    Steps(1, 0.001);
    Take();
    world.Destroy(a);
    Steps(1, 0.001);
    // b is asked to go only at the end of the frame, from a's OnDestroy, and goes in the same frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.update", "b.late", "a.disable", "a.destroy", "b.disable",
                                                "b.destroy"}));

    GameObject* later = Make("later");
    Ref<GameObject> ref(later);
    world.Destroy(later, 0.5);
    // 29 frames are about 0.483 s and 31 are about 0.517 s. Frame 30 lands on the 0.5 s limit,
    // where rounding could decide either way, so nothing is checked there.
    Steps(29, 1.0 / 60);
    EXPECT_TRUE(ref);
    Steps(2, 1.0 / 60);
    EXPECT_FALSE(ref) << "gone at the end of the first frame past the delay";
}

TEST_F(LifecycleTest, TemplateCopiesAreWholeBeforeTheFirstAwake) {
    auto tmpl = Template::FromJson(nlohmann::json::parse(R"({
        "name": "rig",
        "children": [
            {"name": "first", "components": [{"type": "Recorder"}]},
            {"name": "last"}
        ]})"),
                                   "test/rig");
    GameObject* copy = world.Instantiate(*tmpl);
    ASSERT_NE(copy, nullptr);
    auto* r = copy->transform()->Find("first")->gameObject()->GetComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    // If each object were awoken as it was copied, "first" would still be an only child in its
    // Awake and sawSibling would be empty.
    EXPECT_EQ(r->sawSibling, "last") << "a sibling made after it in the template exists in Awake";
}

TEST_F(LifecycleTest, PauseFocusAndQuitReachEveryComponent) {
    struct Host : Component {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    auto* h = Make("h")->AddComponent<Host>();
    world.SetApplicationPaused(true);
    world.SetApplicationFocused(false);
    world.SetApplicationPaused(false);
    auto seen = h->seen;  // Quit frees the object
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "blur", "resume"}));
    Ref<Host> ref(h);
    world.Quit();
    EXPECT_FALSE(ref);
}

}  // namespace

namespace {

// Quitting is leaving: the leave hooks run as a phone's home button would run them, before the quit
// hook, and only those not already delivered.
TEST(QuitTest, AQuitRunsTheFocusLossAndPauseHooksNotAlreadyDelivered) {
    struct Host : Component {
        // Points to a vector outside the component, because Quit frees the object and the entries
        // must still be readable afterwards. The hooks use it unchecked, so it has to be set
        // before the first pause, focus or quit call.
        std::vector<std::string>* seen = nullptr;
        void OnApplicationPause(bool p) override { seen->push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { seen->push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { seen->push_back("quit"); }
    };
    const struct {
        const char* name;
        bool blurred, paused;
        std::vector<std::string> atQuit;
    } cases[] = {
        {"in play", false, false, {"blur", "pause", "quit"}},
        {"focus already lost", true, false, {"pause", "quit"}},
        {"already paused", false, true, {"blur", "quit"}},
        {"both", true, true, {"quit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the world so that it outlives it. Each case gets its own World, since
        // quitting frees the objects and the focus and pause state must start fresh.
        std::vector<std::string> seen;
        World world;
        world.MakeCurrent();
        Scene* scene = world.scenes().CreateScene("s");
        world.scenes().SetActiveScene(scene);
        auto* h = world.CreateGameObject("h", scene)->AddComponent<Host>();
        h->seen = &seen;
        if (c.blurred) world.SetApplicationFocused(false);
        if (c.paused) world.SetApplicationPaused(true);
        // Removes the blur or pause entry delivered just above, leaving only what Quit itself
        // sends. With focus already lost, that is pause and then quit.
        seen.clear();
        world.Quit();
        EXPECT_EQ(seen, c.atQuit);
    }
}

TEST_F(LifecycleTest, AComponentFreedBeforeItsStartIsNeverStarted) {
    GameObject* a = Make("a");
    a->AddComponent<Recorder>();
    // Frees the object during the call instead of at the end of the frame, while its Start is
    // still pending. The next frame must have forgotten the component, or it would call into freed
    // memory.
    world.DestroyImmediate(a);
    Take();
    Steps(1);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
