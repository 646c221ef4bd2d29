// Portal: one side of a portal pair. Its entry plane (a scene object, by default the portal's own)
// defines the portal by its local frame, scale included: origin on the portal, local z across it,
// local y its up, and the opening a rectangle of surfaceSize in the plane's local xy. The
// partner's entry plane is this portal's exit plane. Only an open portal moves travellers.
//
// Tracking: when a collider enters the trigger volume on the portal's object and the collider's
// own object carries a PortalTraveller, the portal tracks that traveller with that object from
// then on; leaving the volume does not end it, and a new entry adds the traveller once more.
//
// Transit, once per physics step right after the step (PortalSystem calls Transit): for every
// tracked traveller in tracking order, its Position in the entry plane's local frame p, and when
// |p.z| < 1, Teleport with the pose mirrored through the pair (portal_mapping.h). Nothing else is
// checked: a traveller that stays in the band is called again at every step.
//
// The portal also shows the view through the pair on its opening (RemoteView): the scene as a
// camera mirrored through the pair sees it, cut at the exit plane.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/render/remote_view.h"
#include "engine/scene/component_registry.h"

namespace engine {

class PortalTraveller;

class Portal : public Component, public RemoteView {
 public:
  Ref<Portal> partner;
  Ref<GameObject> entryPlane;  // unset: this portal's own object
  bool open = true;
  Vector2 surfaceSize{1, 1};   // the opening, in the entry plane's local units
  bool showView = true;        // draw the view through the pair on the opening

  static void Describe(ComponentType<Portal>& t) {
    t.Field("partner", &Portal::partner);
    t.Field("entryPlane", &Portal::entryPlane);
    t.Field("open", &Portal::open);
    t.Field("surfaceSize", &Portal::surfaceSize);
    t.Field("showView", &Portal::showView);
    t.Method("Open", &Portal::Open);
    t.Method("Close", &Portal::Close);
  }

  void Open() { open = true; }
  void Close() { open = false; }
  bool IsOpen() const { return open; }

  GameObject& EntryPlane() const;
  // The partner's entry plane; throws MissingReferenceError without a partner.
  GameObject& ExitPlane() const;
  // How many travellers are tracked (an object counted once per entry).
  int TrackedCount() const { return static_cast<int>(tracked_.size()); }

  // At creation: joins the physics step's portal pass.
  void Awake() override;
  void OnDestroy() override;
  // After the physics step, when a collider enters the trigger on this object.
  void OnTriggerEnter(Collider& other) override;
  // Once per physics step of an open portal, after the step and its trigger hooks.
  void Transit();

  // RemoteView
  bool RemoteEye(Vector3 cameraPosition, Quaternion cameraRotation, Eye& eye) const override;
  const Transform& SurfaceTransform() const override;
  Vector2 SurfaceSize() const override { return surfaceSize; }

 private:
  struct Tracked {
    Ref<Component> traveller;  // a component that is also a PortalTraveller
    Ref<GameObject> object;
  };
  std::vector<Tracked> tracked_;
};

}  // namespace engine
