#include "ozk_utils/dont_destroy_on_load.h"

#include "engine/core/game_object.h"

namespace Ozk::Utils {

engine::Ref<DontDestroyOnLoad> DontDestroyOnLoad::instance;

void DontDestroyOnLoad::Start() {
  if (_noOtherVersion) {
    if (!instance)
      instance.Reset(this);
    else
      engine::Destroy(&gameObject());
  }
  // Also for a copy that gives way: it is gone at the end of the frame all the same.
  engine::DontDestroyOnLoad(gameObject());
}

}  // namespace Ozk::Utils
