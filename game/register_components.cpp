#include "game/register_components.h"

#include "engine/scene/component_registry.h"
#include "game/fps.h"
#include "game/frame_rate.h"
#include "game/heel_upgrade.h"
#include "game/last_scene_saver.h"
#include "game/load_saved_scene.h"
<<<<<<< HEAD
#include "game/splitter.h"
=======
#include "game/slide.h"
>>>>>>> char
#include "game/tarnix.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  registry.Add<LoadSavedScene>("LoadSavedScene");
  registry.Add<LastSceneSaver>("LastSceneSaver");
  registry.Add<tarnix>("tarnix");
  registry.Add<FrameRate>("FrameRate");
  registry.Add<Fps>("Fps");
<<<<<<< HEAD
  registry.Add<Splitter>("Splitter");
=======
  registry.Add<HeelUpgrade>("HeelUpgrade");
  registry.Add<Slide>("Slide");
>>>>>>> char
}
