// tarnix: sets up the publisher SDK at start (once per start of the component; nothing is read back).
#pragma once

#include "engine/core/component.h"

class tarnix : public engine::Component {
 public:
  void Start() override;
};
