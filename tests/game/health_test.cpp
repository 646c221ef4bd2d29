// Health and its bar: every assignment announced, the bar shown for its real-time show time after
// the last change and faded out over 1 s of game time, kept level while shown; the bare slider.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "ozk_utils/health.h"
#include "ozk_utils/health_ui.h"
#include "rilv_utils/custom_slider.h"
#include "tests/game/comps_fixture.h"

namespace {

using engine::Image;
using Ozk::Utils::Health;
using Ozk::Utils::HealthUI;

// The hero starts out tilted, so a level bar cannot come about by chance. The slider's fill starts
// at 0.3, which none of the values tested later gives.
const char* kScene = R"({"objects": [
  {"name": "Hero", "rotation": [0, 40, 20], "components": [{"type": "Canvas", "renderMode": "WorldSpace"},
     {"type": "HealthUI", "_sliderIMG": "Hero/Bar", "_sliderBG": "Hero/Back"}],
   "children": [
    {"name": "Back", "position": [0, 2, 0], "components": [{"type": "Image", "size": [1, 0.15], "color": "#202020"}]},
    {"name": "Bar", "position": [0, 2, 0], "components": [{"type": "Image", "size": [1, 0.15], "color": "#30d050"}]}]},
  {"name": "Slider", "components": [{"type": "Canvas"}, {"type": "CustomSlider", "_filler": "Slider/Fill"}],
   "children": [{"name": "Fill", "components": [{"type": "Image", "fillAmount": 0.3}]}]}
]})";

class HealthTest : public compstest::CompsTest {
 protected:
  // The frame lets the scene's components start before the health is attached. Attaching alone
  // does not show the bar, so each test begins with it invisible.
  void SetUp() override {
    Load(kScene);
    Frame();
    ui().SetHealth(health_);
  }
  HealthUI& ui() { return Get<HealthUI>("Hero"); }
  Image& Bar() { return Get<Image>("Hero/Bar"); }
  Image& Back() { return Get<Image>("Hero/Back"); }
  // Destroyed before the base fixture's members, so the health goes first at the end of a test.
  Health health_;
};

TEST(HealthValue, AssignmentsAreStoredUnclampedAndAlwaysAnnounced) {
  Health h;
  EXPECT_FLOAT_EQ(h.Amount(), 100);
  EXPECT_FLOAT_EQ(h.capacity, 100);
  std::vector<float> seen;
  h.OnChange.Subscribe([&](float v) { seen.push_back(v); });
  // The repeated -20 makes sure that a value equal to the current one is announced too: four
  // assignments, four calls.
  for (float v : {150.0f, -20.0f, -20.0f, 0.0f}) h.SetAmount(v);
  EXPECT_EQ(seen, (std::vector<float>{150, -20, -20, 0}));
  EXPECT_FLOAT_EQ(h.Amount(), 0);
  Health copy = h;
  copy.SetAmount(5);
  EXPECT_EQ(seen.size(), 4u) << "a copy does not take the handlers";
}

TEST_F(HealthTest, TheBarIsInvisibleUntilTheFirstChangeThenShownAndFaded) {
  EXPECT_FLOAT_EQ(Bar().color.a, 0);
  EXPECT_FLOAT_EQ(Back().color.a, 0);
  EXPECT_FLOAT_EQ(Bar().color.g, 0xd0 / 255.0f) << "the colour is kept";
  EXPECT_FALSE(ui().IsVisible());
  struct Case { float amount; float fill; };
  // The fill is the amount over the capacity of 100, clamped: 150 gives 1.5 and so 1, and -20
  // gives 0. The clamping belongs to the bar, as the health keeps the raw amount. No frame runs in
  // between, so the fill has to follow at once.
  for (Case c : std::vector<Case>{{150, 1}, {-20, 0}, {25, 0.25f}}) {
    health_.SetAmount(c.amount);
    EXPECT_FLOAT_EQ(Bar().fillAmount(), c.fill) << c.amount;
  }
  EXPECT_TRUE(ui().IsVisible());
  EXPECT_FLOAT_EQ(Bar().color.a, 1);
  EXPECT_FLOAT_EQ(Back().color.a, 1);
  // The steps land at 1.95 s, 2.55 s and 3.15 s after the last change: just before the 2 s of show
  // time end, about halfway through the 1 s fade, and just after it.
  Run(1.95);
  EXPECT_FLOAT_EQ(Bar().color.a, 1) << "shown for the whole show time";
  Run(0.6);
  EXPECT_LT(Bar().color.a, 1) << "fading";
  EXPECT_GT(Bar().color.a, 0);
  EXPECT_TRUE(ui().IsVisible()) << "still kept level while it fades";
  Run(0.6);
  EXPECT_FLOAT_EQ(Bar().color.a, 0);
  EXPECT_FLOAT_EQ(Back().color.a, 0);
  EXPECT_FALSE(ui().IsVisible());
}

TEST_F(HealthTest, WhileShownTheBarStaysLevelWhateverItsHolderDoes) {
  health_.SetAmount(50);
  Obj("Hero").transform().Rotate(engine::Vector3{0, 0, 70}, engine::Space::World);
  // The bar is put level again in the course of a frame, so a turn of its holder shows until one
  // has run.
  Frame();
  EXPECT_NEAR(engine::Quaternion::Angle(Bar().transform().Rotation(), engine::Quaternion::Identity()), 0, 1e-3);
  EXPECT_NEAR(engine::Quaternion::Angle(Back().transform().Rotation(), engine::Quaternion::Identity()), 0, 1e-3);
}

TEST_F(HealthTest, TheShowTimeIsRealTimeAndTheFadeGameTime) {
  engine::Time::SetTimeScale(0.5f);
  health_.SetAmount(80);
  Run(1.95);
  EXPECT_FLOAT_EQ(Bar().color.a, 1);
  Run(1.2);  // the fade is half done after 2 s of real time
  // At half speed the fade takes 2 s of real time, from 2 s to 4 s. At 3.15 s a fade on real time
  // would already be over, so an alpha above 0 tells the two clocks apart.
  EXPECT_GT(Bar().color.a, 0.05f);
  Run(1.0);
  EXPECT_FLOAT_EQ(Bar().color.a, 0);
  EXPECT_FALSE(ui().IsVisible());
}

TEST_F(HealthTest, EachChangeShowsTheBarForTheFullShowTimeAgain) {
  health_.SetAmount(90);
  Run(1.5);
  health_.SetAmount(90);  // the same value still counts as a change
  // The first change alone would have had the bar faded out by 3 s, so full alpha at 3.4 s means
  // that the second change replaced its timer.
  Run(1.9);
  EXPECT_FLOAT_EQ(Bar().color.a, 1) << "3.4 s after the first change, 1.9 s after the second";
  Run(0.5);
  EXPECT_LT(Bar().color.a, 1);
  health_.SetAmount(70);  // during the fade: shown again, and the fade stops
  // Read without a frame in between: the alpha is back at once. The full value 1.9 s later shows
  // that the interrupted fade did not go on underneath.
  EXPECT_FLOAT_EQ(Bar().color.a, 1);
  Run(1.9);
  EXPECT_FLOAT_EQ(Bar().color.a, 1);
  EXPECT_FLOAT_EQ(Back().color.a, 1);
  EXPECT_TRUE(ui().IsVisible());
  Run(1.3);
  EXPECT_FLOAT_EQ(Bar().color.a, 0);
  EXPECT_FALSE(ui().IsVisible());
}

TEST_F(HealthTest, AHealthThatIsGoneOrNeverAttachedIsAMissingReference) {
  hwtest::LogCapture log;
  {
    // Lives only to the end of this block, while the bar attached to it lives on. The bar has to
    // notice that and throw instead of reading a dead object.
    Health local;
    HealthUI& other = engine::GameObject::Create("Other").AddComponent<HealthUI>();
    EXPECT_THROW(other.SetValue(5), engine::MissingReferenceError);
    other.SetHealth(local);
  }
  EXPECT_THROW(engine::GameObject::Find("Other")->GetComponent<HealthUI>()->SetValue(5), engine::MissingReferenceError);
  // A bar destroyed before its health: changes reach nothing.
  engine::Destroy(&ui().gameObject());
  // The destruction takes effect in this frame. The assignment after it must then find no handler
  // that still leads to the bar.
  Frame();
  health_.SetAmount(1);
  Frame();
}

TEST_F(HealthTest, TheSliderFillsToItsClampedValue) {
  auto& slider = Get<Rilv::Utils::CustomSlider>("Slider");
  // The slider takes the fraction itself, with no capacity to divide by: 0.4 passes through, 1.7
  // is cut to 1 and -2 raised to 0.
  for (auto [value, fill] : std::vector<std::pair<float, float>>{{1.7f, 1}, {0.4f, 0.4f}, {-2, 0}}) {
    slider.SetValue(value);
    EXPECT_FLOAT_EQ(Get<Image>("Slider/Fill").fillAmount(), fill) << value;
  }
}

}  // namespace
