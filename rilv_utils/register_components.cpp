/*
 * Gives scene files the names of the utility components, each added once to the registry passed
 * in. EndZone and TFPS declare no Describe of their own, since their settings are constants.
 */
#include "rilv_utils/register_components.h"

#include "engine/scene/component_registry.h"
#include "rilv_utils/camera_follower_xz.h"
#include "rilv_utils/custom_slider.h"
#include "rilv_utils/destroy_after.h"
#include "rilv_utils/end_zone.h"
#include "rilv_utils/level_manager.h"
#include "rilv_utils/on_collision_event.h"
#include "rilv_utils/physical_object.h"
#include "rilv_utils/plexa_event_trigger.h"
#include "rilv_utils/target_fps.h"
#include "rilv_utils/tfps.h"
#include "rilv_utils/time_manager.h"
#include "rilv_utils/tween_copy_position.h"

void RegisterRilvUtilsComponents(engine::ComponentRegistry& registry) {
  using namespace Rilv::Utils;
  // A scene can place its own manager, which takes over in Awake; otherwise
  // TimeManager::Instance() creates one on first use.
  registry.Add<TimeManager>("TimeManager");
  registry.Add<LevelManager>("LevelManager");
  registry.Add<EndZone>("EndZone");
  registry.Add<TargetFPS>("TargetFPS");
  registry.Add<TFPS>("TFPS");
  registry.Add<CustomSlider>("CustomSlider");
  registry.Add<TweenCopyPosition>("TweenCopyPosition");
  registry.Add<OnCollisionEvent>("OnCollisionEvent");
  registry.Add<PlexaEventTrigger>("PlexaEventTrigger");
  registry.Add<DestroyAfter>("DestroyAfter");
  // Usable by itself as well as a base: alone it just looks up its rigid body.
  registry.Add<PhysicalObject>("PhysicalObject");
  registry.Add<CameraFollowerXZ>("CameraFollowerXZ");
}
