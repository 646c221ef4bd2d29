/*
 * Pairs game script classes with the name strings under which the registry knows them. The headers
 * are included because Add takes each class as a template argument.
 */
#include "game/register_components.h"

#include "engine/scene/component_registry.h"
#include "game/camera_script.h"
#include "game/death_reason.h"
#include "game/demos/health_target.h"
#include "game/demos/key_event.h"
#include "game/demos/runner_steering.h"
#include "game/demos/tap_to_key.h"
#include "game/force_on_start.h"
#include "game/fps.h"
#include "game/frame_rate.h"
#include "game/game_object_by_button.h"
#include "game/heel_upgrade.h"
#include "game/last_scene_saver.h"
#include "game/load_saved_scene.h"
#include "game/pool_manager.h"
#include "game/runner.h"
#include "game/simple_rotator.h"
#include "game/slide.h"
#include "game/splitter.h"
#include "game/tarnix.h"
#include "game/trampoline.h"

// The names are plain literals that happen to match the classes, so renaming a class leaves its
// string, and whatever refers to it, unchanged.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
  registry.Add<LoadSavedScene>("LoadSavedScene");
  registry.Add<LastSceneSaver>("LastSceneSaver");
  registry.Add<tarnix>("tarnix");
  registry.Add<FrameRate>("FrameRate");
  registry.Add<Fps>("Fps");
  registry.Add<SimpleRotator>("SimpleRotator");
  registry.Add<Runner>("Runner");
  // PoolManager describes two Reuse overloads under one name, told apart by their signatures.
  registry.Add<PoolManager>("PoolManager");
  // Helpers of the demo scenes (assets/scenes/demos/).
  registry.Add<KeyEvent>("KeyEvent");
  registry.Add<TapToKey>("TapToKey");
  registry.Add<HealthTarget>("HealthTarget");
  registry.Add<RunnerSteering>("RunnerSteering");
  registry.Add<HeelUpgrade>("HeelUpgrade");
  registry.Add<Slide>("Slide");
  registry.Add<ForceOnStart>("ForceOnStart");
  registry.Add<CameraScript>("CameraScript");
  registry.Add<Splitter>("Splitter");
  registry.Add<Trampoline>("Trampoline");
  registry.Add<GameObjectByButton>("GameObjectByButton");
  // The Describe of DeathReason is defined in its own .cpp, since its header only forward-declares
  // ComponentType.
  registry.Add<DeathReason>("DeathReason");
}
