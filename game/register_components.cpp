#include "game/register_components.h"

#include "engine/scene/component_registry.h"
#include "game/camera_script.h"
#include "game/fps.h"
#include "game/frame_rate.h"
#include "game/force_on_start.h"
#include "game/game_object_by_button.h"
#include "game/heel_upgrade.h"
#include "game/last_scene_saver.h"
#include "game/load_saved_scene.h"
#include "game/slide.h"
#include "game/splitter.h"
#include "game/tarnix.h"
#include "game/trampoline.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  registry.Add<LoadSavedScene>("LoadSavedScene");
  registry.Add<LastSceneSaver>("LastSceneSaver");
  registry.Add<tarnix>("tarnix");
  registry.Add<FrameRate>("FrameRate");
  registry.Add<Fps>("Fps");
  registry.Add<HeelUpgrade>("HeelUpgrade");
  registry.Add<Slide>("Slide");
  registry.Add<ForceOnStart>("ForceOnStart");
  registry.Add<CameraScript>("CameraScript");
  registry.Add<Splitter>("Splitter");
  registry.Add<Trampoline>("Trampoline");
  registry.Add<GameObjectByButton>("GameObjectByButton");
}
