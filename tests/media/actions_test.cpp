// The media module's scene-wired actions, driven through their registered methods the way a
// scene's events call them: showing an object for a while, fading an image, emitting particles.
#include <gtest/gtest.h>

#include "engine/render/particle_burst.h"
#include "engine/ui/image.h"
#include "engine/ui/show_hide.h"
#include "media_fixture.h"

namespace engine::test {
namespace {

// Each test gets a fresh engine and scene from SetUp, starts an action through Call, then steps
// time with Run and reads the components' state. The object paths and durations in the scene text
// are what the tests' numbers rest on.
class ActionsTest : public MediaFixture {
 public:
  void SetUp() override {
    StartEngine(400, 300, /*withWindow=*/false);
    Load(R"({"objects": [
      {"name": "Banner", "active": false},
      {"name": "Actions", "components": [{"type": "ShowHide", "target": "/Banner", "seconds": 0.5}]},
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Flash", "components": [{"type": "Image", "color": [1, 1, 1, 0]},
                                          {"type": "ImageFade", "from": 1, "to": 0, "duration": 0.5}]}]},
      {"name": "Dust", "position": [0, 1, 0], "components": [{"type": "ParticleBurst", "count": 12, "lifetime": 0.5, "gravity": 10}]}
    ]})");
    // The scene's first frame is over before a test makes its call, so it does not count towards
    // the times measured.
    engine->RunFrame(0.01);
  }
  // The path must exist, as the result is dereferenced unchecked. Inactive objects are found too:
  // Banner is looked up while hidden.
  GameObject& Find(const char* path) { return *engine->scenes().Active().Find(path); }
  // Calls a registered method by name, as a listener resolved from a scene file would.
  void Call(const char* path, const char* type, const char* method) {
    // A failed assertion here leaves Call but not the test that called it. Methods that take
    // parameters are refused, because the call below passes none.
    Object* target = codec::FindComponentByName(Find(path), type);
    ASSERT_TRUE(target) << path;
    const MethodInfo* m = engine->registry().Find(type)->FindMethod(method);
    ASSERT_TRUE(m && m->params.empty()) << method;
    m->Call(*target);
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.45 / 0.01 may come out just under 45, and
    // truncation alone would then run 44.
    for (int i = 0; i < static_cast<int>(seconds / 0.01 + 0.5); ++i) engine->RunFrame(0.01);
  }
};

TEST_F(ActionsTest, ShowBrieflyShowsForItsSecondsAndALaterShowKeepsTheObjectShown) {
  Call("Actions", "ShowHide", "ShowBriefly");
  EXPECT_TRUE(Find("Banner").ActiveSelf());
  // The banner is checked on both sides of its 0.5 s: still shown after 0.45 s, hidden after 0.55
  // s.
  Run(0.45);
  EXPECT_TRUE(Find("Banner").ActiveSelf());
  Run(0.1);
  EXPECT_FALSE(Find("Banner").ActiveSelf());

  Call("Actions", "ShowHide", "ShowBriefly");
  Run(0.2);
  Call("Actions", "ShowHide", "Show");
  // The hide from ShowBriefly would fall due 0.3 s into this second.
  Run(1.0);
  EXPECT_TRUE(Find("Banner").ActiveSelf()) << "the earlier hide must not fire after a Show";
  Call("Actions", "ShowHide", "Toggle");
  EXPECT_FALSE(Find("Banner").ActiveSelf());
}

TEST_F(ActionsTest, ATargetThatIsGoneIsNotReplacedByTheActionsOwnObject) {
  Destroy(&Find("Banner"));
  // Lets two frames pass so that the destroyed banner is gone before the call.
  Run(0.02);
  // The call meets a missing reference and stops there; the owner stays shown.
  EXPECT_THROW(Call("Actions", "ShowHide", "Hide"), MissingReferenceError);
  EXPECT_TRUE(Find("Actions").ActiveSelf());
}

TEST_F(ActionsTest, ImageFadeRunsTheAlphaFromItsStartToItsEnd) {
  Image* img = Find("UI/Flash").GetComponent<Image>();
  Call("UI/Flash", "ImageFade", "Play");
  // The scene gives the image alpha 0, so reading 1 before a frame has run shows that Play itself
  // sets the start value.
  EXPECT_FLOAT_EQ(img->color.a, 1.0f);
  // Half of the 0.5 s fade; the wide limits ask for a value in between, not for an exact curve.
  Run(0.25);
  EXPECT_GT(img->color.a, 0.2f);
  EXPECT_LT(img->color.a, 0.8f);
  Run(0.4);
  EXPECT_FLOAT_EQ(img->color.a, 0.0f);
  EXPECT_FLOAT_EQ(img->color.r, 1.0f);
}

TEST_F(ActionsTest, AParticleBurstFallsAndIsGoneAfterItsLifetime) {
  ParticleBurst* b = Find("Dust").GetComponent<ParticleBurst>();
  Call("Dust", "ParticleBurst", "Emit");
  ASSERT_EQ(b->Particles().size(), 12u);
  std::vector<Particle> before = b->Particles();
  Run(0.2);
  // 0.7 × 0.5 is 0.35 s, so after 0.2 s no particle has expired and index i still means the same
  // particle in both lists.
  ASSERT_EQ(b->Particles().size(), 12u) << "the shortest life is 0.7 × lifetime";
  for (size_t i = 0; i < before.size(); ++i) {
    // Gravity 10 over 0.2 s takes 2 off the vertical speed and leaves the horizontal one alone.
    EXPECT_NEAR(b->Particles()[i].velocity.y, before[i].velocity.y - 10 * 0.2f, 1e-3f);
    EXPECT_NEAR(b->Particles()[i].velocity.x, before[i].velocity.x, 1e-5f);
  }
  // 0.7 s have then passed, more than the longest life of 1.3 × 0.5 = 0.65 s.
  Run(0.5);  // the longest life is 1.3 × lifetime
  EXPECT_TRUE(b->Particles().empty());
}

}  // namespace
}  // namespace engine::test
