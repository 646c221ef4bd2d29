// A small fixture for the media tests: an engine with the media components registered, a hidden
// GL window (SDL's offscreen driver under CTest) and helpers to load a scene from JSON text and
// read pixels of the drawn frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/audio/register_components.h"
#include "engine/input/input_state.h"
#include "engine/render/register_components.h"
#include "engine/ui/register_components.h"
#include "engine/render/render_system.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/window/gl_window.h"
#include "tests/support/offscreen_window.h"
#include "tests/support/test_engine.h"

namespace engine::test {

struct Pixel {
  int r, g, b, a;
};

class MediaFixture : public ::testing::Test {
 public:
  // w × h: the screen the frame is drawn at (small, for the software renderer's sake).
  void StartEngine(int w = 180, int h = 320, bool withWindow = true, bool gles = false) {
    if (withWindow) {
      std::string error;
      window = hwtest::OpenOffscreenWindow(w, h, &error, gles);
      ASSERT_TRUE(window) << error;
    }
    engine = std::make_unique<Engine>(hwtest::TestEngine::Quiet());
    RegisterRenderComponents(engine->registry());
    RegisterInterfaceComponents(engine->registry());
    RegisterAudioComponents(engine->registry());
    engine::InputState::Of(*engine).SetScreenSize(w, h);
  }
  void TearDown() override {
    engine.reset();  // GL objects go while the context is still current
    window.reset();
  }
  void Load(const std::string& jsonText) {
    engine->scenes().LoadJson(nlohmann::json::parse(jsonText), "test.json", -1);
  }
  // One frame, then a drawn frame; returns the renderer.
  RenderSystem& FrameAndDraw() {
    engine->RunFrame(1.0 / 60);
    RenderSystem& r = engine->Subsystem<RenderSystem>();
    EXPECT_TRUE(r.DrawFrame());
    pixels = r.ReadPixels();
    width = r.FrameWidth();
    height = r.FrameHeight();
    return r;
  }
  // (x, y) from the top-left.
  Pixel At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  // Non-dark pixels inside and outside a rectangle (top-left origin, end exclusive).
  std::pair<int, int> InkInsideOutside(int x0, int y0, int x1, int y1) const {
    int in = 0, out = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        Pixel p = At(x, y);
        if (p.r + p.g + p.b < 60) continue;
        (x >= x0 && x < x1 && y >= y0 && y < y1 ? in : out)++;
      }
    return {in, out};
  }
  static bool Near(Pixel p, int r, int g, int b, int tolerance = 3) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
  }

  std::unique_ptr<GLWindow> window;
  std::unique_ptr<Engine> engine;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
};

}  // namespace engine::test
