#include "engine/portal/portal.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/portal/portal_mapping.h"
#include "portal_system.h"
#include "engine/portal/portal_traveller.h"

namespace engine {

namespace {
// The traveller on an object's own components, if any (the first one).
Component* FindTraveller(GameObject& o) {
  for (const auto& c : o.Components())
    if (!c->IsDestroying() && dynamic_cast<PortalTraveller*>(c.get())) return c.get();
  return nullptr;
}
}  // namespace

GameObject& Portal::EntryPlane() const { return entryPlane ? *entryPlane : gameObject(); }

GameObject& Portal::ExitPlane() const { return partner->EntryPlane(); }

void Portal::Awake() {
  PortalSystem::Current().Add(*this);
  if (!partner) Log::Warning("portal " + gameObject().Path() + " has no partner: it moves nothing");
}

void Portal::OnDestroy() {
  if (PortalSystem* s = Engine::Current().FindSubsystem<PortalSystem>()) s->Remove(*this);
}

void Portal::OnTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  if (Component* t = FindTraveller(o)) tracked_.push_back({Ref<Component>(t), Ref<GameObject>(o)});
}

void Portal::Transit() {
  if (!partner) return;
  std::erase_if(tracked_, [](const Tracked& t) { return !t.traveller || !t.object; });
  // By index over a count fixed now: a teleport may bring a traveller into this portal's volume
  // again, which adds it for the next step.
  const size_t count = tracked_.size();
  for (size_t i = 0; i < count && i < tracked_.size(); ++i) {
    Component* c = tracked_[i].traveller.Get();
    if (!c || !tracked_[i].object || !partner) continue;
    auto* traveller = dynamic_cast<PortalTraveller*>(c);
    Transform& entry = EntryPlane().transform();
    const Vector3 p = PortalLocal(entry, traveller->Position());
    if (!(std::fabs(p.z) < 1.0f)) continue;
    GameObject& exitObject = ExitPlane();
    const Transform& exit = exitObject.transform();
    const Vector3 position = PortalMapPoint(exit, p);
    const Quaternion rotation = PortalMapRotation(entry, exit, tracked_[i].object->transform().Rotation());
    GameObject& entryObject = EntryPlane();
    Engine::Current().Guard(*c, "Teleport", [&] { traveller->Teleport(position, rotation, entryObject, exitObject); });
  }
}

bool Portal::RemoteEye(Vector3 cameraPosition, Quaternion cameraRotation, Eye& eye) const {
  if (!showView || !open || !partner || partner->IsDestroying()) return false;
  const Transform& entry = EntryPlane().transform();
  const Transform& exit = ExitPlane().transform();
  const Vector3 p = PortalLocal(entry, cameraPosition);
  eye.position = PortalMapPoint(exit, p);
  eye.rotation = PortalMapRotation(entry, exit, cameraRotation);
  // The camera looks through from its side of the entry plane; beyond the exit plane that is
  // the side with the same sign of local z.
  eye.clipPoint = exit.Position();
  eye.clipNormal = exit.Forward() * (p.z > 0 ? 1.0f : -1.0f);
  return true;
}

const Transform& Portal::SurfaceTransform() const { return EntryPlane().transform(); }

}  // namespace engine
