/*
 * Checks that queued, scripted and SDL input all end up as one pointer whose state is fixed once
 * per frame. PointerQueue takes timed events and Latch turns them into the state of a given frame.
 * The other tests go through the world's Input service: they feed gestures or SDL events, advance
 * a frame with Steps, then read the pointer. Describe turns each state into a short text, so a
 * whole sequence can be compared as a list.
 */
#include <SDL2/SDL.h>

#include "engine/input/Input.h"
#include "engine/input/PointerQueue.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputSource.h"
#include "support/Harness.h"

using namespace engine;

namespace {

using Kind = PointerQueue::Kind;

// Coordinates are cut to whole numbers, and a flag that is off adds no text, so a bare position
// means an idle pointer.
std::string Describe(const Pointer& p) {
    std::string s =
        std::to_string(static_cast<int>(p.position.x)) + "," + std::to_string(static_cast<int>(p.position.y));
    if (p.pressedThisFrame) s += " pressed";
    if (p.held) s += " held";
    if (p.releasedThisFrame) s += " released";
    return s;
}

TEST(PointerQueueTest, OnePointerAndAPressIsNeverReleasedInItsOwnFrame) {
    // The last argument of Push is the frame of the event. The first three all belong to frame 1
    // but are spread over frames 1 to 3, as a press and a release, or a release and the next
    // press, never share a frame. Without this a quick tap could be missed by code that reads the
    // pointer once per frame.
    PointerQueue q;
    q.Push(Kind::Press, {10, 20}, 1);
    q.Push(Kind::Release, {12, 20}, 1);  // a quick tap inside one frame
    q.Push(Kind::Press, {50, 50}, 1);    // and another one
    q.Push(Kind::Move, {60, 60}, 4);
    q.Push(Kind::Press, {70, 70}, 4);  // a second finger while held: ignored
    q.Push(Kind::Release, {80, 80}, 5);
    q.Push(Kind::Release, {90, 90}, 5);  // nothing is held any more: ignored
    std::vector<std::string> frames;
    for (std::uint64_t f = 1; f <= 5; ++f)
        frames.push_back(Describe(q.Latch(f)));
    EXPECT_EQ(frames, (std::vector<std::string>{"10,20 pressed held", "12,20 released", "50,50 pressed held",
                                                "60,60 held", "80,80 released"}));
    EXPECT_EQ(Describe(q.Latch(5)), "80,80 released") << "a frame is latched once";
    // The next frame keeps the position but drops the release flag, which lasts for one frame.
    EXPECT_EQ(Describe(q.Latch(6)), "80,80");
    EXPECT_FALSE(q.pending());
}

class ScriptedInputTest : public testing_support::WorldTest {};

TEST_F(ScriptedInputTest, GesturesQueueAheadAndPlayOneStepPerFrame) {
    ScriptedInput& s = world.Service<Input>().Scripted();
    // Three moves of 10 follow the press, and the release has a frame of its own, so the drag
    // takes five frames and the tap two: seven in all.
    s.Drag({0, 0}, {30, 0}, 3);
    s.Tap({5, 5});  // after the drag, never inside it
    std::vector<std::string> frames;
    for (int i = 0; i < 7; ++i) {
        Steps(1);
        frames.push_back(Describe(world.Service<Input>().pointer()));
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"0,0 pressed held", "10,0 held", "20,0 held", "30,0 held",
                                                "30,0 released", "5,5 pressed held", "5,5 released"}));
    // The jump from (30, 0) to (5, 5) came with the tap's press a frame earlier; its release
    // happens in place.
    EXPECT_EQ(world.Service<Input>().pointer().delta, glm::vec2(0.0f));
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    // SDL_Event is a union, so the fields filled in must be those of the event's type: motion for
    // moves, button for presses and releases.
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the pixels of a
    // mouse event.
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST_F(ScriptedInputTest, SdlEventsBecomeOnePointerWithYUp) {
    auto sdl = std::make_shared<SdlInputSource>(800, 600);
    world.Service<Input>().SetSource(sdl);
    EXPECT_TRUE(sdl->Handle(Mouse(SDL_MOUSEMOTION, 100, 100)));
    Steps(1);
    // SDL counts y down from the top and the pointer counts it up from the bottom, so 100 in a
    // window 600 high becomes 500.
    EXPECT_EQ(Describe(world.Service<Input>().pointer()), "100,500");
    EXPECT_TRUE(world.Service<Input>().pointer().hovering) << "a mouse hovers";

    sdl->Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    sdl->Handle(Mouse(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_TOUCH_MOUSEID));  // made from a touch: ignored
    Steps(1);
    EXPECT_EQ(Describe(world.Service<Input>().pointer()), "100,500 pressed held");
    sdl->Handle(Mouse(SDL_MOUSEBUTTONUP, 110, 100));
    Steps(1);
    EXPECT_EQ(Describe(world.Service<Input>().pointer()), "110,500 released");

    // Fingers: the first one is the pointer; a second is ignored until the first lifts.
    sdl->Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    // Handle returns false for an event it doesn't use. The accepted finger at (0.5, 0.25) maps to
    // x 400 and y 600 - 150 = 450.
    EXPECT_FALSE(sdl->Handle(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)));
    Steps(1);
    EXPECT_EQ(Describe(world.Service<Input>().pointer()), "400,450 pressed held");
    EXPECT_FALSE(sdl->Handle(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f)));
    sdl->Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    Steps(1);
    EXPECT_EQ(Describe(world.Service<Input>().pointer()), "400,300 held");
    // Lifting the ignored finger must not end the press, which belongs to finger 7 until that one
    // lifts.
    EXPECT_FALSE(sdl->Handle(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f)));
    sdl->Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    Steps(1);
    EXPECT_EQ(Describe(world.Service<Input>().pointer()), "400,300 released");
}

}  // namespace
