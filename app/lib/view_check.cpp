#include "app/lib/view_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/portal/portal.h"
#include "engine/portal/portal_mapping.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "ozk_vantrel/pm_flipper.h"

namespace app {

using engine::Vector3;

namespace {

constexpr int kPlayerLayer = 8;
constexpr int kHeelLayer = 9;
constexpr int kPickupLayer = 12;
// How far beyond an opening's plane a body passing in may be hidden by the opening's picture.
constexpr float kVanishDepth = 2.0f;  // a body's length

// Where the segment a→b enters the unit box of a transform (a primitive Box mesh), if it does.
bool SegmentHitsBox(const engine::Transform& box, Vector3 a, Vector3 b) {
  const Vector3 p = box.InverseTransformPoint(a);
  const Vector3 q = box.InverseTransformPoint(b);
  float t0 = 0, t1 = 1;
  const float from[3] = {p.x, p.y, p.z};
  const float to[3] = {q.x, q.y, q.z};
  for (int i = 0; i < 3; ++i) {
    const float d = to[i] - from[i];
    if (std::fabs(d) < 1e-9f) {
      if (from[i] < -0.5f || from[i] > 0.5f) return false;
      continue;
    }
    float ta = (-0.5f - from[i]) / d, tb = (0.5f - from[i]) / d;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

// Whether the segment a→b, carried on by `beyond` metres past b, passes through an opening of the
// portal (its entry plane's rectangle).
bool SegmentCrossesOpening(const engine::Portal& portal, Vector3 a, Vector3 b, float beyond = 0) {
  const engine::Transform& plane = portal.EntryPlane().transform();
  const Vector3 p = engine::PortalLocal(plane, a);
  const Vector3 q = engine::PortalLocal(plane, b);
  if (p.z == q.z) return false;
  const float t = p.z / (p.z - q.z);
  const float length = Vector3::Distance(a, b);
  if (t < 0 || t > 1 + (length > 0 ? beyond / length : 0)) return false;
  const float x = p.x + (q.x - p.x) * t, y = p.y + (q.y - p.y) * t;
  const engine::Vector2 half{portal.SurfaceSize().x * 0.5f, portal.SurfaceSize().y * 0.5f};
  return std::fabs(x) <= half.x && std::fabs(y) <= half.y;
}

bool ShowsView(const engine::Portal& portal) {
  return portal.showView && portal.IsOpen() && portal.partner && !portal.partner->IsDestroying() &&
         portal.IsActiveAndEnabled();
}

std::vector<engine::Portal*> Portals() {
  std::vector<engine::Portal*> out;
  for (engine::Component* c : engine::Engine::Current().LiveComponents())
    if (auto* p = dynamic_cast<engine::Portal*>(c); p && !p->IsDestroying() && p->gameObject().ActiveInHierarchy())
      out.push_back(p);
  return out;
}

bool BehindFrame(const std::vector<engine::Portal*>& portals, Vector3 eye, Vector3 point) {
  for (engine::Portal* portal : portals)
    for (engine::MeshRenderer* r : portal->gameObject().GetComponentsInChildren<engine::MeshRenderer>())
      if (r->mesh == engine::MeshKind::Box && r->IsActiveAndEnabled() && SegmentHitsBox(r->transform(), eye, point))
        return true;
  return false;
}

bool InsideView(const engine::Camera& camera, Vector3 world, const ViewCheckOptions& o) {
  const Vector3 s = camera.WorldToScreenPoint(world, o.screenWidth, o.screenHeight);
  if (s.z <= camera.nearClipPlane) return false;
  const float mx = o.margin * static_cast<float>(o.screenWidth), my = o.margin * static_cast<float>(o.screenHeight);
  return s.x >= mx && s.x <= static_cast<float>(o.screenWidth) - mx && s.y >= my &&
         s.y <= static_cast<float>(o.screenHeight) - my;
}

// The first solid surface on the body's ballistic path within the horizon.
bool PredictLanding(const engine::Rigidbody& body, Vector3 from, double horizon, Vector3& landing) {
  const engine::LayerMask solid(~((1u << kPlayerLayer) | (1u << kHeelLayer) | (1u << kPickupLayer)));
  const Vector3 g = engine::Physics::Gravity();
  Vector3 p = from, v = body.Velocity();
  constexpr float kStep = 0.05f;
  for (double t = 0; t < horizon; t += kStep) {
    const Vector3 next = p + v * kStep + g * (0.5f * kStep * kStep);
    const Vector3 d = next - p;
    const float len = d.Magnitude();
    engine::RaycastHit hit;
    if (len > 1e-6f && engine::Physics::Raycast(p, d / len, len, hit, solid, false)) {
      landing = hit.point;
      return true;
    }
    p = next;
    v = v + g * kStep;
  }
  return false;
}

}  // namespace

const char* ToString(Sight sight) {
  switch (sight) {
    case Sight::Seen: return "seen";
    case Sight::OutsideView: return "outside the view";
    case Sight::TooNear: return "too near the camera";
    case Sight::BehindFrame: return "behind a portal frame";
    case Sight::BehindOpening: return "behind an opening that shows another place";
  }
  return "?";
}

Sight SeePoint(Vector3 world, const ViewCheckOptions& o) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return Sight::OutsideView;
  const Vector3 eye = camera->transform().Position();
  const std::vector<engine::Portal*> portals = Portals();
  bool hiddenByOpening = false;
  for (engine::Portal* portal : portals)
    if (ShowsView(*portal) && SegmentCrossesOpening(*portal, eye, world)) {
      // A body on its way in vanishes into the opening: that is what passing looks like.
      const float depth = std::fabs(engine::PortalLocal(portal->EntryPlane().transform(), world).z);
      if (depth > kVanishDepth) hiddenByOpening = true;
    }
  const bool direct = InsideView(*camera, world, o);
  const bool framed = direct && !hiddenByOpening && BehindFrame(portals, eye, world);
  if (direct && !hiddenByOpening && !framed) return Sight::Seen;
  // Seen through an opening: the point's place mapped back through the pair lies in the view,
  // behind the opening that shows it.
  for (engine::Portal* portal : portals) {
    if (!ShowsView(*portal)) continue;
    const engine::Transform& entry = portal->EntryPlane().transform();
    const engine::Transform& exit = portal->ExitPlane().transform();
    const Vector3 mapped = engine::PortalMapPoint(entry, engine::PortalLocal(exit, world));
    // A body just out of the exit shows at the opening itself.
    if (InsideView(*camera, mapped, o) && SegmentCrossesOpening(*portal, eye, mapped, kVanishDepth)) return Sight::Seen;
  }
  if (!direct) return Sight::OutsideView;
  return framed ? Sight::BehindFrame : Sight::BehindOpening;
}

void ViewCheck::Note(const std::string& rule, double time, double frameLength, const std::string& detail) {
  seenThisFrame_.push_back(rule);
  for (auto& [name, index] : open_)
    if (name == rule) {
      stretches_[index].length = time - stretches_[index].start;
      return;
    }
  stretches_.push_back({rule, time - frameLength, frameLength, detail});
  open_.emplace_back(rule, stretches_.size() - 1);
}

void ViewCheck::CloseOpen(double) {
  // A rule not broken in this frame ends its stretch.
  open_.erase(std::remove_if(open_.begin(), open_.end(),
                             [&](const auto& o) {
                               return std::find(seenThisFrame_.begin(), seenThisFrame_.end(), o.first) ==
                                      seenThisFrame_.end();
                             }),
              open_.end());
  seenThisFrame_.clear();
}

void ViewCheck::AfterFrame(engine::Engine& engine, double time, bool levelLoaded) {
  const double frameLength = std::max(1e-6, time - lastTime_);
  lastTime_ = time;
  if (levelLoaded) {
    deathAt_ = -1;
    cutAt_ = -1;
    haveCamera_ = false;
    open_.clear();
    seenThisFrame_.clear();
    return;
  }
  auto* flipper = engine::FindObjectOfType<Ozk::Vantrel::PMFlipper>();
  if (!flipper) return;
  ++frames_;
  for (const auto& e : engine.frameRecord().events)
    if (e.event == "OnDeath" && deathAt_ < 0) deathAt_ = time;
  const bool dead = deathAt_ >= 0;
  const engine::Transform& root = flipper->transform();
  const engine::Transform* head = root.Find("Ragdoll/Head");
  // Dead, the limp body must stay in view for its first second; after that it may go.
  if (!dead || time - deathAt_ < options_.deathFreedom) {
    // The limp body is judged against the whole picture: it is seen up to the very edge.
    ViewCheckOptions o = options_;
    if (dead) o.margin = 0;
    auto check = [&](const char* what, Vector3 p) {
      const Sight s = SeePoint(p, o);
      if (s == Sight::Seen) return;
      char where[96] = "";
      if (const engine::Camera* camera = engine::Camera::main()) {
        const Vector3 q = camera->WorldToScreenPoint(p, options_.screenWidth, options_.screenHeight);
        std::snprintf(where, sizeof where, " (first at %.0f, %.0f px, %.1f m ahead)", q.x, q.y, q.z);
      }
      Note(std::string(what) + (dead ? " (dead)" : "") + ": " + ToString(s), time, frameLength, where);
    };
    check("root", root.Position());
    // The limp body's head may swing past the edge of the picture while the body stays in it.
    if (head && !dead) check("head", head->Position());
    if (const engine::Camera* camera = engine::Camera::main();
        !dead && camera && Vector3::Distance(camera->transform().Position(), root.Position()) < options_.minDistance)
      Note("root: too near the camera", time, frameLength);
  }
  // The interface must leave the landing free.
  const engine::Rigidbody* body = flipper->gameObject().GetComponent<engine::Rigidbody>();
  const engine::Camera* camera = engine::Camera::main();
  // The character's own account of the frame: on its heels, sliding.
  const nlohmann::json& extras = engine.frameRecord().extras;
  auto flag = [&](const char* key) {
    auto p = extras.find("player");
    if (p == extras.end() || !p->is_object()) return false;
    auto v = p->find(key);
    return v != p->end() && v->is_boolean() && v->get<bool>();
  };
  // A camera that jumps (its own pass through a portal) cuts from the picture in the opening to
  // its own view; it does not turn while it flies in, so for a moment after the cut the place
  // below may still be coming into view.
  if (camera) {
    const Vector3 c = camera->transform().Position();
    if (haveCamera_ && Vector3::Distance(c, lastCamera_) > options_.cutDistance) cutAt_ = time;
    lastCamera_ = c;
    haveCamera_ = true;
  }
  const bool justCut = cutAt_ >= 0 && time - cutAt_ < options_.landingAfterCut;
  if (!dead && !justCut && body && camera && !flag("attached") && !flag("sliding")) {
    Vector3 landing;
    // The heels meet the surface first: follow the lower heel's bottom along the body's path.
    Vector3 from = root.Position();
    for (const char* heel : {"Body/Skeleton/Hips/LeftUpLeg/LeftLeg/LeftFoot/LeftHeel/Bottom",
                             "Body/Skeleton/Hips/RightUpLeg/RightLeg/RightFoot/RightHeel/Bottom"})
      if (const engine::Transform* h = root.Find(heel); h && h->Position().y < from.y) from = h->Position();
    if (PredictLanding(*body, from, options_.landingHorizon, landing)) {
      const Vector3 s = camera->WorldToScreenPoint(landing, options_.screenWidth, options_.screenHeight);
      for (engine::Component* c : engine.LiveComponents()) {
        auto* button = dynamic_cast<engine::Button*>(c);
        if (!button || button->IsDestroying()) continue;
        const engine::Image* image = button->gameObject().GetComponent<engine::Image>();
        if (!image || !image->IsShown()) continue;
        const engine::Rect r = image->ScreenRect(options_.screenWidth, options_.screenHeight);
        const float m = options_.landingMargin;
        if (s.z > 0 && s.x >= r.x - m && s.x <= r.x + r.width + m && s.y >= r.y - m && s.y <= r.y + r.height + m) {
          Note("landing under the button " + button->gameObject().Name(), time, frameLength);
          break;
        }
      }
    }
  }
  CloseOpen(time);
}

double ViewCheck::Longest() const {
  double longest = 0;
  for (const auto& s : stretches_) longest = std::max(longest, s.length);
  return longest;
}

std::string ViewCheck::Report(size_t maxLines) const {
  std::string out;
  char line[320];
  for (size_t i = 0; i < stretches_.size() && i < maxLines; ++i) {
    std::snprintf(line, sizeof line, "  %s at %.2f s for %.2f s%s\n", stretches_[i].rule.c_str(), stretches_[i].start,
                  stretches_[i].length, stretches_[i].detail.c_str());
    out += line;
  }
  if (stretches_.size() > maxLines) out += "  ... " + std::to_string(stretches_.size() - maxLines) + " more\n";
  return out;
}

}  // namespace app
