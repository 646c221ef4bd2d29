// A real window on a private X server (Xvfb) with Mesa's software GL: the frame reaches the
// window, and mouse events from SDL drive the engine's pointer through the SDL backend.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/input/input_state.h"
#include "engine/ui/button.h"
#include "engine/window/sdl_input.h"
#include "media_fixture.h"
#include "xvfb_display.h"

namespace engine::test {
namespace {

TEST(WindowTest, AFramePresentedToAnX11WindowShowsTheSceneAndSdlClicksReachAButton) {
  XvfbDisplay x;
  ASSERT_EQ(x.error(), "");
  GLWindowOptions o;
  o.width = 240;
  o.height = 320;
  o.vsync = false;
  std::string error;
  auto window = GLWindow::Create(o, &error);
  ASSERT_TRUE(window) << error;
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  {
    EngineOptions eo;
    eo.echoLog = false;
    Engine eng(eo);
    RegisterRenderComponents(eng.registry());
    RegisterInterfaceComponents(eng.registry());
    RegisterAudioComponents(eng.registry());
    const int w = window->DrawableWidth(), h = window->DrawableHeight();
    engine::InputState::Of(eng).SetScreenSize(w, h);
    eng.scenes().LoadJson(nlohmann::json::parse(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera",
       "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#4080c0"}]},
      {"name": "Box", "position": [0, 0, 4], "components": [{"type": "MeshRenderer", "materials": [{"color": "#ff0000", "unlit": true}]}]},
      {"name": "Target"},
      {"name": "UI", "components": [{"type": "Canvas", "scaleFactor": 1}], "children": [
        {"name": "B", "components": [{"type": "Image", "size": [60, 40], "anchor": [0, 0], "pivot": [0, 0], "color": "#00ff00"},
          {"type": "Button", "onClick": [{"target": "/Target", "component": "GameObject", "method": "SetActive", "arg": false}]}]}]}
    ]})"), "window.json", -1);
    RenderSystem& render = eng.Subsystem<RenderSystem>();
    render.SetPresentSize(w, h);

    // Clicks at (20, 300) in window coordinates: 20 px from the left, 20 px from the bottom.
    SdlInput input;
    auto pump = [&] {
      SDL_PumpEvents();
      SDL_Event ev;
      while (SDL_PollEvent(&ev)) input.Feed(ev, engine::InputState::Of(eng), o.width, o.height, w, h);
      eng.RunFrame(1.0 / 60);
      window->Swap();
    };
    // The X server's own pointer moves first (its motion events would otherwise come later and
    // put the pointer back where the server has it).
    SDL_WarpMouseInWindow(window->Handle(), 20, o.height - 20);
    pump();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 20;
    e.button.y = o.height - 20;
    SDL_PushEvent(&e);
    pump();
    EXPECT_TRUE(engine::InputState::Of(eng).GetMouseButton(0));
    EXPECT_NEAR(engine::InputState::Of(eng).MousePosition().x, 20.0f * w / o.width, 1);
    EXPECT_NEAR(engine::InputState::Of(eng).MousePosition().y, 20.0f * h / o.height, 1);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    pump();
    EXPECT_FALSE(eng.scenes().Active().Find("Target")->ActiveSelf());

    // What the window shows: read from its own framebuffer after the copy.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    render.DrawFrame();
    render.Render();
    unsigned char centre[4] = {}, corner[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(w / 2, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    glReadPixels(w - 1, h - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    EXPECT_GT(centre[0], 240);
    EXPECT_LT(centre[1], 15);
    EXPECT_NEAR(corner[0], 64, 3);
    EXPECT_NEAR(corner[1], 128, 3);
    EXPECT_NEAR(corner[2], 192, 3);

    // Presented into a narrower rectangle in the middle (a page whose whole screen takes taps):
    // the picture is squeezed into it and the bars beside it are black. (One window a process:
    // SDL keeps its X connection, so this stays in the same test.)
    const int left = w / 4;
    render.SetPresentRect(left, 0, w / 2, h, w, h);
    render.Render();
    unsigned char bar[4] = {}, middle[4] = {}, edge[4] = {};
    glReadPixels(left / 2, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bar);
    glReadPixels(w / 2, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle);
    glReadPixels(left + 2, h - 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, edge);
    EXPECT_EQ(bar[0] + bar[1] + bar[2], 0) << "the bar beside the picture";
    EXPECT_GT(middle[0], 240);
    EXPECT_NEAR(edge[0], 64, 3) << "the picture's own corner, inside the rectangle";
    EXPECT_NEAR(edge[2], 192, 3);
    render.ReleaseGpu();
  }
}

}  // namespace
}  // namespace engine::test
