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

  // Watched by what shows this health, so that it reads as gone once the health is.
  std::weak_ptr<const Health*> Lifetime() const { return token_; }

 private:
  float amount = 100;
  std::shared_ptr<const Health*> token_ = std::make_shared<const Health*>(this);

  friend struct engine::FieldCodec<Health>;
};

}  // namespace Ozk::Utils

// Scene files write a health as {"capacity": 100, "amount": 100}; either may be left out.
template <>
struct engine::FieldCodec<Ozk::Utils::Health> {
  static constexpr bool kStaticArgument = false;
  static std::string TypeName() { return "a health"; }
  static void Read(Ozk::Utils::Health& h, const nlohmann::json& j, engine::LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a health {\"capacity\": number, \"amount\": number}, got " + codec::Describe(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "capacity") h.capacity = codec::ReadFloat(*it, ctx);
      else if (it.key() == "amount") h.amount = codec::ReadFloat(*it, ctx);
      else ctx.Fail("unknown health field \"" + it.key() + "\"");
    }
  }
  static void Copy(Ozk::Utils::Health& dst, const Ozk::Utils::Health& src, const CloneMap&) { dst = src; }
  static void Attach(Ozk::Utils::Health&, Component&, const std::string&) {}
};
