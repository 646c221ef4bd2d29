// Health: a plain value (not a component) that a component holds as a field: an amount out of a
// capacity, announcing every assignment. Amount stores what it is given, without clamping, and
// raises OnChange with it also when the value did not change. A copy has the values but neither
// the handlers nor the identity of the original.
#pragma once

#include <memory>
#include <string>

#include "engine/events/code_event.h"
#include "engine/scene/field_codec.h"

namespace Ozk::Utils {

class Health {
 public:
  Health() = default;
  Health(const Health& o) : capacity(o.capacity), amount(o.amount) {}
  Health& operator=(const Health& o) {
    capacity = o.capacity;
    amount = o.amount;
    return *this;
  }

  engine::CodeEvent<float> OnChange;
  float capacity = 100;

  float Amount() const { return amount; }
  void SetAmount(float value) {
    amount = value;
    OnChange.Invoke(value);
  }

  // Scene files write a health as {"capacity": 100, "amount": 100}; either may be left out.
  static void Describe(engine::StructFields<Health>& s) {
    s.Field("capacity", &Health::capacity).Field("amount", &Health::amount);
  }

  // Watched by what shows this health, so that it reads as gone once the health is.
  std::weak_ptr<const Health*> Lifetime() const { return token_; }

 private:
  float amount = 100;
  std::shared_ptr<const Health*> token_ = std::make_shared<const Health*>(this);

};

}  // namespace Ozk::Utils
