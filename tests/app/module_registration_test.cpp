// Each engine module registers its own components, and only those.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/register_components.h"
#include "engine/core/engine.h"
#include "engine/physics/register_components.h"
#include "engine/ragdoll/register_components.h"
#include "engine/render/register_components.h"
#include "engine/scene/component_registry.h"
#include "engine/spline/register_components.h"
#include "engine/tween/register_components.h"
#include "engine/ui/register_components.h"
#include "app/lib/component_catalogue.h"

namespace {

// Runs one module's registration function per table row on an engine of its own and compares the
// registry's names with the row's list. The names found are also gathered, and a last engine
// filled by RegisterAllComponents must know each of them. A component moved between modules needs
// its name moved between rows here.
TEST(ModuleRegistration, EachModuleRegistersTheComponentsItOwns) {
  struct Module {
    const char* name;
    std::function<void(engine::ComponentRegistry&)> add;
    std::vector<std::string> types;
  } modules[] = {
      {"audio", engine::RegisterAudioComponents, {"AudioSource"}},
      {"ui", engine::RegisterInterfaceComponents, {"Button", "Canvas", "Image", "ImageFade", "ShowHide", "Text"}},
      {"render", engine::RegisterRenderComponents, {"Camera", "DrawInterpolation", "Light", "MeshRenderer", "ParticleBurst"}},
      {"ragdoll", engine::RegisterRagdollComponents, {"Animator", "Puppet"}},
      {"spline", engine::RegisterSplineComponents, {"SlideMesh", "Spline", "SplinePositioner"}},
      {"physics", engine::RegisterPhysicsComponents,
       {"BoxCollider", "CapsuleCollider", "ConfigurableJoint", "MeshCollider", "PhysicsSettings", "Rigidbody", "SphereCollider"}},
      {"tween", engine::RegisterTweenComponents, {"TweenMove", "TweenRotate", "TweenScale"}},
  };
  engine::EngineOptions quiet;
  quiet.echoLog = false;
  std::vector<std::string> all;
  for (auto& m : modules) {
    // A new engine for each row keeps the lists apart: with a shared registry the ui row would
    // also see AudioSource from the audio row.
    engine::Engine e(quiet);
    m.add(e.registry());
    std::vector<std::string> names = e.registry().Names();
    std::erase(names, "GameObject");  // the registry's own pseudo type
    // The vectors are compared in order, so a row must list its types in the order Names() gives
    // them.
    EXPECT_EQ(names, m.types) << m.name;
    all.insert(all.end(), names.begin(), names.end());
  }
  // Together they are every engine type of the game's catalogue.
  engine::Engine e(quiet);
  RegisterAllComponents(e.registry());
  // Checks one direction only: the catalogue may hold further types.
  for (const std::string& t : all) EXPECT_NE(e.registry().Find(t), nullptr) << t;
}

}  // namespace
