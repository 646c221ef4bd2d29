// Copying objects at run time: a copy of the hierarchy with its components' serialised fields,
// references inside the copied hierarchy remapped to the copy.
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace engine {

namespace {

// Links a component to its copy so that fields can be copied after the whole tree exists. Owns
// neither.
struct Pair {
  const Component* original;
  Component* copy;
};

// Copies the object, then its components, then its children, recording each original and copy in
// map. Field values are not copied here: a field may refer to an object further down that has no
// copy yet. Objects and components being destroyed below the top are left out and get no map
// entry.
GameObject& CopyTree(const GameObject& original, Scene& scene, Transform* parent, CloneMap& map, std::vector<Pair>& pairs) {
  GameObject& copy = scene.CreateObject(original.Name());
  if (parent) copy.transform().SetParent(parent, false);
  copy.SetTag(original.Tag());
  copy.SetLayer(original.Layer());
  copy.InitActive(original.ActiveSelf());
  const Transform& t = original.transform();
  copy.transform().SetLocalPosition(t.LocalPosition());
  copy.transform().SetLocalRotation(t.LocalRotation());
  copy.transform().SetLocalScale(t.LocalScale());
  map.Add(&original, &copy);
  for (auto& c : original.Components()) {
    if (c->IsDestroying()) continue;
    const ComponentTypeInfo* info = c->TypeInfo();
    if (!info || !info->create)
      throw std::logic_error("cannot copy \"" + original.Path() + "\": a component of an unregistered type");
    auto owned = info->create();
    // The raw pointer is taken before Attach receives ownership, as map and pairs still need it.
    Component* nc = owned.get();
    nc->SetEnabledSilently(c->Enabled());
    copy.Attach(std::move(owned));
    map.Add(c.get(), nc);
    pairs.push_back({c.get(), nc});
  }
  for (Transform* child : t.Children()) {
    if (child->gameObject().IsDestroying()) continue;
    CopyTree(child->gameObject(), scene, &copy.transform(), map, pairs);
  }
  return copy;
}

GameObject& DoInstantiate(const GameObject& original, Transform* parent, const Vector3* position, const Quaternion* rotation) {
  Engine& e = Engine::Current();
  Scene& scene = parent ? parent->gameObject().scene() : e.scenes().Active();
  CloneMap map;
  std::vector<Pair> pairs;
  GameObject* copy = nullptr;
  {
    // Built unawake: the hooks run once the copy is complete and in place.
    e.BeginBuild();
    // Ends the build even when CopyTree throws for an unregistered type. The enclosing block
    // closes it before Awaken is called.
    struct End {
      Engine& e;
      ~End() { e.EndBuild(); }
    } end{e};
    // Built without the parent, which may lie inside the original: a copy attached there at once
    // would join the children still being walked.
    copy = &CopyTree(original, scene, nullptr, map, pairs);
    // Only the top object is renamed; its descendants keep their names.
    copy->SetName(original.Name() + "(Clone)");
    // Runs once map is complete, so references in either direction within the tree can be
    // remapped.
    for (const Pair& p : pairs)
      for (const FieldInfo& f : p.original->TypeInfo()->fields) f.copy(*p.copy, *p.original, map);
    if (parent) copy->transform().SetParent(parent, false);
    // Placed after parenting, so that attaching to the parent cannot shift the requested position.
    // Null leaves the copied local values.
    if (position) copy->transform().SetPosition(*position);
    if (rotation) copy->transform().SetRotation(*rotation);
  }
  e.Awaken(*copy);
  return *copy;
}

}  // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  return DoInstantiate(original, parent, nullptr, nullptr);
}

GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  return DoInstantiate(original, parent, &position, &rotation);
}

}  // namespace engine
