#include <cstdlib>
#include <string>

#include <SDL2/SDL.h>

#include "engine/platform/Window.h"
#include "engine/resources/Texture.h"
#include "game/player/PlayerView.h"
#include "game/player/PlayerFixture.h"
#include "support/Harness.h"
#include "support/Process.h"
#include "support/XvfbDisplay.h"

namespace {

using testing_support::RunProcess;

// Mesa hands out its newest ES for a 3.0 request; held at 3.0, any use of a later feature fails.
class Gles30 {
public:
    Gles30() { setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1); }
    ~Gles30() { unsetenv("MESA_GLES_VERSION_OVERRIDE"); }
};

// The mean absolute difference of the colour channels (0..255) over one rectangle of two pictures.
double RegionDifference(const engine::Texture& a, const engine::Texture& b, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = a.PixelAt(x, y), q = b.PixelAt(x, y);
            for (int shift : {24, 16, 8})
                sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
        }
    return sum / (3.0 * (x1 - x0) * (y1 - y0));
}

// The same seeded start drawn through desktop OpenGL and through OpenGL ES 3.0: the same picture,
// region by region (the scene, the sky, the buttons and texts at the top and bottom).
TEST(GlesWindowTest, TheEsContextDrawsTheSameFrameAsTheDesktopOne) {
    testing_support::XvfbDisplay display(1280, 1024);
    if (!display.ok()) GTEST_SKIP() << "no private X server: " << display.error();
    Gles30 hold;
    testing_support::TempDir dir;
    const auto desktop = dir.path() / "desktop.png";
    const auto es = dir.path() / "es.png";
    const std::vector<std::string> common = {"--frames", "40", "--window", "270x480", "--seed", "5",
                                             "--clock", "2026-01-01 12:00:00"};
    auto args = [&](const std::filesystem::path& shot, const char* data, bool gles) {
        std::vector<std::string> a = common;
        a.insert(a.end(), {"--data-dir", (dir.path() / data).string(), "--screenshot", shot.string()});
        if (gles) a.push_back("--gles");
        return a;
    };
    auto d = RunProcess(COLOSSUS_BINARY, args(desktop, "d1", false));
    ASSERT_EQ(d.status, 0) << d.err;
    auto e = RunProcess(COLOSSUS_BINARY, args(es, "d2", true));
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_NE(e.out.find("colossus: drawing through OpenGL ES 3.0"), std::string::npos) << e.out;
    std::string error;
    auto a = engine::Texture::LoadFile(desktop, "desktop", error);
    ASSERT_TRUE(a) << error;
    auto b = engine::Texture::LoadFile(es, "es", error);
    ASSERT_TRUE(b) << error;
    ASSERT_EQ(a->width(), b->width());
    ASSERT_EQ(a->height(), b->height());
    constexpr int kColumns = 3, kRows = 6;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const int x0 = a->width() * column / kColumns, x1 = a->width() * (column + 1) / kColumns;
            const int y0 = a->height() * row / kRows, y1 = a->height() * (row + 1) / kRows;
            // Window runs step by the wall clock, so moving things may be a frame apart; a missing
            // pass, a shader that failed or a wrong colour space differs by far more.
            EXPECT_LT(RegionDifference(*a, *b, x0, y0, x1, y1), 10.0) << "region " << column << "," << row;
        }
}

// Finger events from the host travel through the window's event loop into the aim panel: the first
// finger's press raises the scope, its drag aims, its release fires; a second finger on the glass
// meanwhile changes nothing.
class FingerWindowTest : public player_test::PlayerTest {};

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1.0f;
    return e;
}

TEST_F(FingerWindowTest, AFingerPlaysAShotThroughTheEsWindowAndASecondFingerIsIgnored) {
    testing_support::XvfbDisplay display(1280, 1024);
    if (!display.ok()) GTEST_SKIP() << "no private X server: " << display.error();
    Gles30 hold;
    std::string error;
    auto window = engine::Window::Open("fingers", 270, 480, &error, engine::GlApi::Es3);
    ASSERT_TRUE(window) << error;
    EXPECT_NE(window->glVersion().find("OpenGL ES 3.0"), std::string::npos) << window->glVersion();
    game::PlayerView* view = MakeRig();
    window->AttachTo(world);
    game::BulletController* fired = nullptr;
    view->ED_OnShotGetBullet.Add([&](game::BulletController* b) { fired = b; });
    auto push = [&](std::initializer_list<SDL_Event> events, double seconds) {
        for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        window->Poll();
        Run(seconds);
    };
    push({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.35f), Finger(SDL_FINGERDOWN, 8, 0.2f, 0.2f)}, 0.4);
    push({Finger(SDL_FINGERMOTION, 7, 0.52f, 0.33f), Finger(SDL_FINGERMOTION, 8, 0.9f, 0.9f)}, 0.2);
    push({Finger(SDL_FINGERUP, 8, 0.9f, 0.9f)}, 0.2);
    EXPECT_EQ(fired, nullptr) << "the second finger's release fired";
    push({Finger(SDL_FINGERUP, 7, 0.52f, 0.33f)}, 0.3);
    EXPECT_NE(fired, nullptr) << "the first finger's release did not fire";
}

}  // namespace
