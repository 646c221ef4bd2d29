// LoadContext: what a field reader needs while a scene or template is being built: where it is
// (for error messages), and a way to resolve references once the whole scene exists.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_error.h"

namespace engine {

class GameObject;
class Object;

class LoadContext {
 public:
  using Resolver = std::function<void()>;

  // The file being read and the JSON pointer of the value at hand.
  std::string file;
  std::string where;

  [[noreturn]] void Fail(const std::string& what) const { throw SceneError(file, where, what); }
  [[noreturn]] void Fail(const std::string& at, const std::string& what) const { throw SceneError(file, at, what); }

  // Resolves an object path: "/A/B" from the scene root, "A/B" or "." relative to the root of
  // the file being read (the scene, or the template's own top object). nullptr when not found.
  std::function<GameObject*(const std::string& path)> findObject;
  // Loads a template file as a prototype object (not part of the scene) and returns it.
  std::function<GameObject&(const std::string& templatePath, const std::string& where)> loadPrototype;

  // Checking a template on its own: references from the scene root ("/...") name objects of the
  // scenes that will use it, so they are left unresolved instead of failing.
  bool standaloneTemplate = false;

  // The component field being read (set by the builder). What a reading leaves to resolve is
  // filed under it, so that reading the field again (a template instance's "set") replaces it:
  // the earlier reading's references would otherwise land on top of the override, or into a list
  // the override has reallocated.
  const void* fieldOwner = nullptr;
  std::string fieldName;

  struct Deferred {
    const void* fieldOwner;
    std::string fieldName;
    Resolver run;  // empty once superseded
  };
  // Runs after every object of the scene exists (references, event listeners).
  void Defer(Resolver r) { Add({fieldOwner, fieldName, std::move(r)}); }
  // Forgets what earlier readings of a field left to resolve. Looked up by owner: every field read
  // asks, so a scan of the whole list would cost the square of the scene's size.
  void DropDeferred(const void* owner, const std::string& name) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    for (size_t i : it->second)
      if (deferred[i].fieldName == name) deferred[i].run = nullptr;
  }
  // Takes over what another file's reading left to resolve (a template's, into the scene's).
  void TakeDeferred(LoadContext& inner) {
    for (Deferred& d : inner.deferred) Add(std::move(d));
    inner.deferred.clear();
    inner.byOwner_.clear();
  }
  std::vector<Deferred> deferred;

 private:
  void Add(Deferred d) {
    if (d.fieldOwner) byOwner_[d.fieldOwner].push_back(deferred.size());
    deferred.push_back(std::move(d));
  }
  std::unordered_map<const void*, std::vector<size_t>> byOwner_;
};

// Maps originals to their copies while a hierarchy is copied, so that references inside it point
// to the copy.
class CloneMap {
 public:
  void Add(const Object* original, Object* copy) { map_[original] = copy; }
  Object* Find(const Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

}  // namespace engine
