// DontDestroyOnLoad: keeps its scene object across scene loads. With _noOtherVersion set, only
// the first copy to start survives: the class has one slot, shared by every object that carries
// it, and a later copy destroys its own object while the claimant lives.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/component_registry.h"

namespace Ozk::Utils {

class DontDestroyOnLoad : public engine::Component {
 public:
  // The copy that claimed the slot; absent again once its object is destroyed.
  static engine::Ref<DontDestroyOnLoad> instance;

  // At start: claim the slot or give way (with _noOtherVersion), then become persistent.
  void Start() override;

  static void Describe(engine::ComponentType<DontDestroyOnLoad>& t) {
    t.Field("_noOtherVersion", &DontDestroyOnLoad::_noOtherVersion);
  }

 private:
  bool _noOtherVersion = false;
};

}  // namespace Ozk::Utils
