// Drawing through a real GL context (Mesa's software renderer): meshes in front of a camera,
// the sky, filled images and texts, checked on the pixels of the frame.
#include <gtest/gtest.h>

#include "engine/core/gui.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "media_fixture.h"

namespace engine::test {
namespace {

class RenderTest : public MediaFixture {};

// Background #4080c0 = (64, 128, 192).
constexpr const char* kCameraAndBox = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0, 0, 0],
   "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#4080c0", "fogDistance": 0}]},
  {"name": "Sun", "rotation": {"euler": [50, -30, 0]}, "components": [{"type": "Light"}]},
  {"name": "Box", "position": [0, 0, 4], "rotation": {"euler": [20, 30, 0]},
   "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["#ff0000"]}]}
]})";

class RenderBothDialectsTest : public MediaFixture, public ::testing::WithParamInterface<bool> {};

// Desktop GL 3.3 core, and GLES 3.0 as the phone and web builds will have it.
TEST_P(RenderBothDialectsTest, RedBoxInFrontOfTheCameraIsRedAtTheCentreAndTheSkyShowsAtTheCorners) {
  StartEngine(180, 320, true, GetParam());
  ASSERT_EQ(window->IsGles(), GetParam());
  Load(kCameraAndBox);
  RenderSystem& r = FrameAndDraw();
  ASSERT_EQ(width, 180);
  ASSERT_EQ(height, 320);
  const Pixel c = At(width / 2, height / 2);
  EXPECT_GT(c.r, 150);
  EXPECT_LT(c.g, 60);
  EXPECT_LT(c.b, 60);
  for (auto [x, y] : {std::pair{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}})
    EXPECT_TRUE(Near(At(x, y), 64, 128, 192)) << x << "," << y;
  // Sky, shadow map and the box.
  EXPECT_GE(r.LastFrameStats().drawCalls, 2);
}

INSTANTIATE_TEST_SUITE_P(Dialects, RenderBothDialectsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles3" : "Desktop33"; });

TEST_F(RenderTest, ABoxBehindTheCameraOrDisabledIsNotDrawn) {
  StartEngine();
  Load(R"({"objects": [
    {"name": "Cam", "tag": "MainCamera",
     "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#4080c0"}]},
    {"name": "Behind", "position": [0, 0, -4], "components": [{"type": "MeshRenderer", "materials": ["#ff0000"]}]},
    {"name": "Off", "active": false, "position": [0, 0, 4], "components": [{"type": "MeshRenderer", "materials": ["#ff0000"]}]}
  ]})");
  FrameAndDraw();
  EXPECT_TRUE(Near(At(width / 2, height / 2), 64, 128, 192));
}

TEST_F(RenderTest, TheSkyGradientRunsFromTheTopColourToTheHorizonColour) {
  StartEngine();
  Load(R"({"objects": [{"name": "Cam", "tag": "MainCamera",
    "components": [{"type": "Camera", "skyTopColor": "#0000ff", "backgroundColor": "#ffffff"}]}]})");
  FrameAndDraw();
  const Pixel top = At(width / 2, 0), bottom = At(width / 2, height - 1);
  EXPECT_LT(top.r, 10);
  EXPECT_GT(top.b, 245);
  EXPECT_GT(bottom.r, 245);
  EXPECT_GT(bottom.g, 245);
}

// A 200 × 100 green image at the screen's centre on a canvas of 1 pixel per unit.
TEST_F(RenderTest, AnImageFilledToOneHalfCoversTheLeftHalfOfItsWidth) {
  StartEngine(400, 300);
  Load(R"({"objects": [
    {"name": "Cam", "tag": "MainCamera",
     "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#000000"}]},
    {"name": "UI", "components": [{"type": "Canvas", "scaleFactor": 1}], "children": [
      {"name": "Bar", "components": [{"type": "Image", "size": [200, 100], "color": "#00ff00", "fillAmount": 0.5}]},
      {"name": "Over", "components": [{"type": "Image", "size": [10, 10], "anchoredPosition": [0, 120], "fillAmount": 1.7}]}]}
  ]})");
  EXPECT_EQ(engine->scenes().Active().Find("UI/Over")->GetComponent<Image>()->fillAmount(), 1.0f);
  FrameAndDraw();
  // The image spans x 100..300, y 100..200.
  int green = 0;
  for (int x = 100; x < 300; ++x) green += At(x, 150).g > 200 ? 1 : 0;
  EXPECT_EQ(green, 100);
  EXPECT_GT(At(101, 150).g, 200);
  EXPECT_GT(At(198, 150).g, 200);
  EXPECT_LT(At(202, 150).g, 10);
  EXPECT_LT(At(298, 150).g, 10);

  // Fractions outside 0..1 are clamped by the image.
  Image* img = engine->scenes().Active().Find("UI/Bar")->GetComponent<Image>();
  img->SetFillAmount(1.7f);
  EXPECT_EQ(img->fillAmount(), 1.0f);
  img->SetFillAmount(-0.2f);
  EXPECT_EQ(img->fillAmount(), 0.0f);
  FrameAndDraw();
  EXPECT_LT(At(150, 150).g, 10);
}

class LabelDrawer : public Component {
 public:
  void OnGUI() override {
    GUIStyle s;
    s.textColor = Color{1, 1, 0, 1};
    s.fontSize = 20;
    GUI::Label(Rect{5, 10, 100, 25}, "FPS :60", s);
  }
};

TEST_F(RenderTest, TextsAndLabelsPutInkInsideTheirRectanglesOnly) {
  StartEngine(360, 640);
  Load(R"({"objects": [
    {"name": "Cam", "tag": "MainCamera",
     "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#000000"}]},
    {"name": "UI", "components": [{"type": "Canvas", "scaleFactor": 1}], "children": [
      {"name": "Level", "components": [{"type": "Text", "text": "LEVEL 12", "fontSize": 40, "size": [300, 60],
        "anchoredPosition": [0, -80], "color": "#ffffff"}]}]}
  ]})");
  // The text's rectangle: centre (180, 320 + 80) from the top-left, 300 × 60.
  FrameAndDraw();
  auto [in, out] = InkInsideOutside(30, 370, 330, 430);
  EXPECT_GT(in, 300);
  EXPECT_EQ(out, 0);

  // The immediate-mode label at (5, 10) 100 × 25 of the 720 × 1280 reference screen, in its
  // style's colour: on this half-size screen, at (2.5, 5), 50 × 12.5, in a 10-pixel font.
  engine->scenes().Active().Find("UI/Level")->SetActive(false);
  engine->scenes().Active().CreateObject("Label").AddComponent<LabelDrawer>();
  engine->Awaken(*engine->scenes().Active().Find("Label"));
  FrameAndDraw();
  auto [labelIn, labelOut] = InkInsideOutside(2, 5, 53, 18);
  EXPECT_GT(labelIn, 20);
  EXPECT_EQ(labelOut, 0);
  bool yellow = false;
  for (int y = 5; y < 18 && !yellow; ++y)
    for (int x = 2; x < 53; ++x)
      if (Pixel p = At(x, y); p.r > 200 && p.g > 200 && p.b < 40) yellow = true;
  EXPECT_TRUE(yellow);
}

// A striped quad filling the view: shifting the texture by half a stripe period swaps light and
// dark bands at a fixed pixel, as a splitter's random offset does.
TEST_F(RenderTest, AMaterialsTextureOffsetShiftsItsTexture) {
  StartEngine(200, 200);
  Load(R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Wall", "position": [0, 0, 1], "scale": [4, 4, 1],
     "components": [{"type": "MeshRenderer", "mesh": "Quad", "castShadows": false,
                     "materials": [{"color": "#ffffff", "unlit": true, "mainTexture": "builtin:checker"}]}]}
  ]})");
  // (143, 57) sees the middle of a checker square: 1/16 of the texture right of and above the
  // centre, which lies on a corner of four squares.
  FrameAndDraw();
  const Pixel before = At(143, 57);
  auto& m = engine->scenes().Active().Find("Wall")->GetComponent<MeshRenderer>()->materials[0];
  m.mainTextureOffset = {0.25f, 0};  // one checker square of the four across
  FrameAndDraw();
  const Pixel after = At(143, 57);
  EXPECT_GT(std::abs(before.r - after.r), 40) << before.r << " vs " << after.r;
  m.mainTextureOffset = {0.5f, 0};  // two squares: the same pattern again
  FrameAndDraw();
  EXPECT_NEAR(At(143, 57).r, before.r, 3);
}

// A mesh from code with two sub-meshes, one material each: both halves throw a shadow, while a
// third material drawn again over the last sub-mesh adds none.
TEST_F(RenderTest, EverySubMeshOfAMeshFromCodeCastsAShadowAndARepeatedMaterialDoesNot) {
  StartEngine();
  Load(R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Sun", "rotation": {"euler": [50, -30, 0]}, "components": [{"type": "Light"}]},
    {"name": "Strip", "position": [0, 0, 4],
     "components": [{"type": "MeshRenderer", "materials": ["#ff0000", "#00ff00"]}]}
  ]})");
  auto* r = engine->scenes().Active().Find("Strip")->GetComponent<MeshRenderer>();
  // Two quads side by side, facing the camera: indices 0..5 and 6..11.
  r->SetMesh({{-1, -0.5f, 0}, {0, -0.5f, 0}, {0, 0.5f, 0}, {-1, 0.5f, 0},
              {0, -0.5f, 0}, {1, -0.5f, 0}, {1, 0.5f, 0}, {0, 0.5f, 0}},
             {}, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, {}, {SubMesh{0, 6}, SubMesh{6, 6}});
  EXPECT_EQ(FrameAndDraw().LastFrameStats().shadowDrawCalls, 2);
  r->materials.push_back(Material{});
  EXPECT_EQ(FrameAndDraw().LastFrameStats().shadowDrawCalls, 2);
}

// Casters of one mesh share a shadow call, 32 at a time: a caster well past the first 32 still
// throws its shadow. Forty small boxes and then one more stand behind the camera, the sun shining
// past them onto a wall ahead; the last one's shadow falls on the middle of the screen.
TEST_F(RenderTest, CastersOfOneMeshAreDrawnTogetherAndTheLastOfManyStillCastsItsShadow) {
  StartEngine();
  std::string objects = R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Sun", "components": [{"type": "Light"}]})";
  for (int i = 0; i < 40; ++i)
    objects += R"(, {"name": "Filler)" + std::to_string(i) + R"(", "position": [)" + std::to_string(-2 + 0.1 * i) +
               R"(, -3, -1], "scale": [0.2, 0.2, 0.2], "components": [{"type": "MeshRenderer", "materials": ["#ffffff"]}]})";
  objects += R"(, {"name": "Last", "position": [0, 0, -1], "components": [{"type": "MeshRenderer", "materials": ["#ffffff"]}]},
    {"name": "Wall", "position": [0, 0, 10], "scale": [40, 40, 1],
     "components": [{"type": "MeshRenderer", "materials": ["#ffffff"]}]})";
  Load(R"({"objects": [)" + objects + "]}");
  const FrameStats s = FrameAndDraw().LastFrameStats();
  EXPECT_EQ(s.shadowDrawCalls, 2);  // 42 boxes: 32, then 10
  const Pixel shadowed = At(width / 2, height / 2), lit = At(width / 2, height / 4);
  EXPECT_LT(shadowed.r + shadowed.g + shadowed.b + 60, lit.r + lit.g + lit.b)
      << int(shadowed.r) << " against " << int(lit.r);
}

// Neighbouring renderers of one mesh and material share a colour call, 16 at a time, and a box
// past the first 16 is still drawn where it stands: twenty red boxes in a row across the view.
TEST_F(RenderTest, NeighboursOfOneMeshAndMaterialShareAColourCallAndEveryOneIsDrawn) {
  StartEngine();
  std::string objects = R"({"name": "Cam", "tag": "MainCamera",
     "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#4080c0", "fogDistance": 0}]})";
  for (int i = 0; i < 20; ++i)
    objects += R"(, {"name": "Box)" + std::to_string(i) + R"(", "position": [)" + std::to_string(-1.9 + 0.2 * i) +
               R"(, 0, 6], "scale": [0.15, 0.15, 0.15], "components": [{"type": "MeshRenderer", "materials": ["#ff0000"]}]})";
  Load(R"({"objects": [)" + objects + "]}");
  const FrameStats s = FrameAndDraw().LastFrameStats();
  EXPECT_EQ(s.drawCalls - s.shadowDrawCalls, 1 + 2);  // the sky, then 16 and 4 boxes
  // The view is 1.95 m either side at 6 m: beyond 1.22 m right of the centre stand only the
  // 17th to 20th boxes (from 1.3 m), drawn by the second call.
  const int from = width / 2 + static_cast<int>(1.22 / 1.95 * (width / 2));
  int red = 0;
  for (int x = from; x < width; ++x) {
    const Pixel p = At(x, height / 2);
    red += p.r > 150 && p.b < 80 ? 1 : 0;
  }
  EXPECT_GE(red, 6);
}

}  // namespace
}  // namespace engine::test
