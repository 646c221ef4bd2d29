// The view through a portal pair, drawn through a real GL context (Mesa's software renderer
// behind SDL's offscreen driver): the opening shows what lies beyond the exit, cut at the exit
// plane, and nothing of what stands behind the entry. Writes portal-view-test.png into the build
// folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/portal/portal.h"
#include "engine/render/image_file.h"
#include "engine/render/render_system.h"
#include "engine/window/gl_window.h"
#include "tests/support/offscreen_window.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

// The camera looks at portal A straight on. A blue wall stands right behind A; the exit B is far
// away, with a red marker beyond it and a green box between B and the camera mirrored through
// the pair (which the exit plane must cut away).
const char* const kScene = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0, 1.5, -6],
   "components": [{"type": "Camera", "fieldOfView": 50}]},
  {"name": "Sun", "rotation": {"euler": [50, -30, 0]}, "components": [{"type": "Light"}]},
  {"name": "A", "position": [0, 1.5, 0], "scale": [3, 3, 1],
   "components": [{"type": "Portal", "partner": "B"}]},
  {"name": "B", "position": [60, 1.5, 0], "rotation": {"euler": [0, 90, 0]}, "scale": [3, 3, 1],
   "components": [{"type": "Portal", "partner": "A"}]},
  {"name": "Wall", "position": [0, 1.5, 4], "scale": [12, 12, 0.5],
   "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [{"color": "#2040ff", "unlit": true}]}]},
  {"name": "Marker", "position": [56, 1.5, 0], "scale": [1, 6, 6],
   "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [{"color": "#ff2020", "unlit": true}]}]},
  {"name": "Between", "position": [63, 1.5, 0], "scale": [0.5, 0.5, 0.5],
   "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [{"color": "#20ff20", "unlit": true}]}]}]})";

struct Counts {
  int red = 0, blue = 0, green = 0;
};

Counts CountIn(const std::vector<std::uint8_t>& px, int w, int x0, int y0, int x1, int y1) {
  Counts c;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = &px[size_t((y * w + x) * 4)];
      if (p[0] > 180 && p[1] < 80 && p[2] < 80) ++c.red;
      if (p[2] > 180 && p[0] < 80 && p[1] < 110) ++c.blue;
      if (p[1] > 180 && p[0] < 80 && p[2] < 80) ++c.green;
    }
  return c;
}

TEST(PortalViewRender, TheOpeningShowsWhatLiesBeyondTheExit) {
  const int w = 320, h = 320;
  std::string error;
  std::unique_ptr<GLWindow> window = hwtest::OpenOffscreenWindow(w, h, &error);
  ASSERT_TRUE(window) << error;
  {
    hwtest::TestEngine e;
    engine::InputState::Of(*e).SetScreenSize(w, h);
    e.LoadSceneText(kScene);
    e.Frames(1);
    RenderSystem& r = e->Subsystem<RenderSystem>();

    // The opening covers the middle of the frame; its centre square is well inside it.
    ASSERT_TRUE(r.DrawFrame());
    std::vector<std::uint8_t> px = r.ReadPixels();
    const Counts inside = CountIn(px, w, w / 2 - 30, h / 2 - 30, w / 2 + 30, h / 2 + 30);
    EXPECT_GT(inside.red, 3000) << "the marker beyond the exit shows in the opening";
    EXPECT_EQ(inside.blue, 0) << "the wall behind the entry does not";
    EXPECT_EQ(inside.green, 0) << "what stands on the camera's side of the exit is cut away";
    // Around the opening the real scene behind the entry shows.
    const Counts outside = CountIn(px, w, 0, 0, w, 20);
    EXPECT_GT(outside.blue, 1000);
    EXPECT_EQ(outside.red, 0);
    EXPECT_EQ(r.LastFrameStats().remoteViews, 1);
    const char* dir = std::getenv("HW_BINARY_DIR");
    const std::string out = dir ? std::string(dir) : std::filesystem::temp_directory_path().string();
    EXPECT_TRUE(WritePng(out + "/portal-view-test.png", w, h, px));

    // A closed portal shows no view: the wall behind it is seen instead.
    GameObject::Find("A")->GetComponent<Portal>()->Close();
    ASSERT_TRUE(r.DrawFrame());
    px = r.ReadPixels();
    const Counts closed = CountIn(px, w, w / 2 - 30, h / 2 - 30, w / 2 + 30, h / 2 + 30);
    EXPECT_EQ(closed.red, 0);
    EXPECT_GT(closed.blue, 3000);
    EXPECT_EQ(r.LastFrameStats().remoteViews, 0);
    r.ReleaseGpu();
  }
  window.reset();
}

// A box standing behind the entry is painted over by the opening wherever it would show when it
// lies wholly beyond the entry's plane and inside the opening on screen: it is then not drawn at
// all, and the frame is the same to the byte as without it. Straddling the opening's edge, or on
// the camera's side of the plane, it is drawn.
TEST(PortalViewRender, WhatTheOpeningPaintsOverIsNotDrawn) {
  const int w = 320, h = 320;
  std::string error;
  std::unique_ptr<GLWindow> window = hwtest::OpenOffscreenWindow(w, h, &error);
  ASSERT_TRUE(window) << error;
  {
    hwtest::TestEngine e;
    engine::InputState::Of(*e).SetScreenSize(w, h);
    // The far plane keeps the box out of the view through the pair (it lies 60 m beyond the exit
    // there), so that only the main view's calls change.
    std::string scene = kScene;
    scene.replace(scene.find(R"("fieldOfView": 50)"), 17, R"("fieldOfView": 50, "farClipPlane": 40)");
    scene.insert(scene.rfind(']'), R"(, {"name": "Box", "position": [0, 1.5, 2], "scale": [0.5, 0.5, 0.5],
      "components": [{"type": "MeshRenderer", "mesh": "Box", "castShadows": false,
                      "materials": [{"color": "#ffff20", "unlit": true}]}]})");
    e.LoadSceneText(scene);
    e.Frames(1);
    RenderSystem& r = e->Subsystem<RenderSystem>();
    GameObject* box = GameObject::Find("Box");
    ASSERT_NE(box, nullptr);
    box->SetActive(false);
    ASSERT_TRUE(r.DrawFrame());
    const std::vector<std::uint8_t> without = r.ReadPixels();
    const int callsWithout = r.LastFrameStats().drawCalls;
    ASSERT_EQ(r.LastFrameStats().remoteViews, 1);
    box->SetActive(true);
    struct Case {
      const char* where;
      Vector3 position;
      bool drawn;
    };
    const Case cases[] = {
        {"behind the entry, inside the opening", {0, 1.5f, 2}, false},
        {"behind the entry, near a corner of the opening but inside", {0.9f, 2.3f, 0.6f}, false},
        {"behind the entry, across the opening's edge", {1.5f, 1.5f, 2}, true},
        {"behind the entry, just touching its plane", {0, 1.5f, 0.3f}, true},
        {"on the camera's side of the entry", {0, 1.5f, -1}, true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.where);
      box->transform().SetPosition(c.position);
      ASSERT_TRUE(r.DrawFrame());
      EXPECT_EQ(r.LastFrameStats().drawCalls, callsWithout + (c.drawn ? 1 : 0));
      if (!c.drawn) {
        EXPECT_TRUE(r.ReadPixels() == without) << "the frame changed";
      }
    }
    r.ReleaseGpu();
  }
  window.reset();
}

}  // namespace
