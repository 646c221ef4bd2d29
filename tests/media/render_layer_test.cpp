// The render system's layers (engine/render/render_layer.h), drawn by a module above render: screen
// layers by their order and under the immediate-mode labels, in the labels' batch; world layers with
// the particles. The labels need no layer at all.
#include <gtest/gtest.h>

#include "engine/core/gui.h"
#include "engine/render/render_layer.h"
#include "media_fixture.h"

namespace engine::test {
namespace {

class RenderLayerTest : public MediaFixture {};

// A full-screen label of the 720 × 1280 reference screen, yellow.
class FullLabel : public Component {
 public:
  void OnGUI() override {
    GUIStyle s;
    s.textColor = Color{1, 1, 0, 1};
    s.fontSize = 200;
    GUI::Label(Rect{0, 0, 720, 1280}, "W", s);
  }
};

// A screen layer painting one rectangle in pixels from the top-left.
class Panel : public Component, public RenderLayer {
 public:
  engine::Rect rect{0, 0, 0, 0};
  Color color{1, 0, 0, 1};
  int order = 0;
  bool OnScreen() const override { return true; }
  int ScreenOrder() const override { return order; }
  void DrawScreen(OverlayPainter& p) override { p.Rect(rect, rect, color, 0, "", 0, 1, 1, 0); }
};

// A world layer: a quad of side 2 m facing the camera at 4 m.
class Sheet : public Component, public RenderLayer {
 public:
  Color color{0, 0, 1, 1};
  bool InWorld() const override { return true; }
  void AddWorldQuads(WorldQuadSink& sink) const override {
    sink.Quad({-1, -1, 4}, {1, -1, 4}, {1, 1, 4}, {-1, 1, 4}, color);
  }
};

constexpr const char* kBlackCamera = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera",
   "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#000000", "fogDistance": 0}]}
]})";

template <class T>
T& Add(Engine& e, const char* name) {
  GameObject& o = e.scenes().Active().CreateObject(name);
  T& c = o.AddComponent<T>();
  e.Awaken(o);
  return c;
}

int YellowPixels(const MediaFixture& f) {
  int n = 0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (Pixel p = f.At(x, y); p.r > 200 && p.g > 200 && p.b < 40) ++n;
  return n;
}

TEST_F(RenderLayerTest, LabelsDrawWithoutAnyLayerAndOverEveryScreenLayerInTheSameCall) {
  StartEngine(180, 320);
  Load(kBlackCamera);
  Add<FullLabel>(*engine, "Label");
  const int labelOnly = FrameAndDraw().LastFrameStats().drawCalls;
  const int yellowAlone = YellowPixels(*this);
  EXPECT_GT(yellowAlone, 50);

  // Red panels under the whole screen: the label's ink stays yellow on top of them, and the
  // white-textured panels join the glyphs' run (no call more).
  Panel& low = Add<Panel>(*engine, "Low");
  low.rect = {0, 0, 180, 320};
  Panel& high = Add<Panel>(*engine, "High");
  high.rect = {0, 0, 180, 160};
  high.color = Color{0, 1, 0, 1};
  high.order = 5;
  low.order = 1;
  RenderSystem& r = FrameAndDraw();
  EXPECT_EQ(r.LastFrameStats().drawCalls, labelOnly);
  EXPECT_EQ(YellowPixels(*this), yellowAlone);
  // Higher order on top, whichever was gathered first: green above, red below.
  EXPECT_TRUE(Near(At(2, 2), 0, 255, 0)) << At(2, 2).r;
  EXPECT_TRUE(Near(At(2, 318), 255, 0, 0));
  high.order = 0;
  FrameAndDraw();
  EXPECT_TRUE(Near(At(2, 2), 255, 0, 0));

  // A disabled layer is not gathered.
  low.SetEnabled(false);
  FrameAndDraw();
  EXPECT_TRUE(Near(At(2, 318), 0, 0, 0));
}

TEST_F(RenderLayerTest, WorldLayersShareTheParticlesCallAndDrawOnlyFromACamera) {
  StartEngine(180, 320);
  Load(kBlackCamera);
  const int empty = FrameAndDraw().LastFrameStats().drawCalls;
  Sheet& a = Add<Sheet>(*engine, "A");
  RenderSystem& r = FrameAndDraw();
  EXPECT_EQ(r.LastFrameStats().drawCalls, empty + 1);
  EXPECT_TRUE(Near(At(width / 2, height / 2), 0, 0, 255));
  Sheet& b = Add<Sheet>(*engine, "B");
  b.color = Color{0, 1, 0, 1};
  FrameAndDraw();
  EXPECT_EQ(r.LastFrameStats().drawCalls, empty + 1);  // both in one call, the later on top
  EXPECT_TRUE(Near(At(width / 2, height / 2), 0, 255, 0));

  // No camera: the quads are not drawn.
  engine->scenes().Active().Find("Cam")->SetActive(false);
  const int withSheets = FrameAndDraw().LastFrameStats().drawCalls;
  EXPECT_FALSE(Near(At(width / 2, height / 2), 0, 255, 0));
  a.gameObject().SetActive(false);
  b.gameObject().SetActive(false);
  EXPECT_EQ(FrameAndDraw().LastFrameStats().drawCalls, withSheets);
}

}  // namespace
}  // namespace engine::test
