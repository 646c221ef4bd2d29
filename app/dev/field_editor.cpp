/*
 * Turns fields into JSON text and typed text back into live values, using the codecs of the scene
 * loader. An edit is parsed, read into the component by the field's codec, and followed by the
 * reference resolvers that the reading queued. Errors travel inside as exceptions, and the two
 * Apply functions catch them and return their text, with an empty string for success. Component
 * fields are written in place and so need a rollback; object keys are decoded into a local first
 * and do not.
 */
#include "app/dev/field_editor.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/load_context.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_manager.h"

namespace app::dev {

namespace {

// Scene files allow comments; so does what a designer types.
nlohmann::json ParseValue(const std::string& text, engine::LoadContext& ctx) {
  // The last two arguments ask the parser to throw on bad input and to skip comments. No return
  // follows Fail, so this function relies on Fail throwing.
  try {
    return nlohmann::json::parse(text, nullptr, true, true);
  } catch (const nlohmann::json::parse_error& e) {
    ctx.Fail(std::string("not a JSON value: ") + e.what());
  }
}

engine::LoadContext ContextFor(const engine::GameObject& object, const std::string& where) {
  engine::LoadContext ctx;
  ctx.file = object.scene().Path().empty() ? object.scene().Name() : object.scene().Path();
  ctx.where = where;
  // A path is the scene file's: from the scene root, with or without the leading '/'.
  engine::Scene* scene = &const_cast<engine::GameObject&>(object).scene();
  // "/Level/Door" and "Level/Door" look up the same object. The object's own scene is searched
  // first, so it wins over a persistent object with the same path.
  ctx.findObject = [scene](const std::string& path) -> engine::GameObject* {
    std::string p = path;
    if (!p.empty() && p[0] == '/') p.erase(0, 1);
    if (engine::GameObject* found = scene->Find(p)) return found;
    return engine::Engine::Current().scenes().Persistent().Find(p);
  };
  ctx.loadPrototype = [&ctx](const std::string&, const std::string&) -> engine::GameObject& {
    ctx.Fail("a template field is not edited while playing: change the scene file");
  };
  return ctx;
}

void Read(engine::Component& c, const engine::FieldInfo& f, const nlohmann::json& value, engine::LoadContext& ctx) {
  ctx.fieldOwner = &c;
  ctx.fieldName = f.name;
  f.read(c, value, ctx);
  ctx.fieldOwner = nullptr;
  // Goes by index and asks for the size each time, because a resolver may queue more and move the
  // vector's storage. The function is moved out before the call for the same reason.
  for (size_t i = 0; i < ctx.deferred.size(); ++i)
    if (auto run = std::move(ctx.deferred[i].run)) run();
}

}  // namespace

std::string FieldText(const engine::Component& component, const engine::FieldInfo& field) {
  std::string out;
  if (field.write) field.write(component, out);
  return out;
}

std::string ApplyFieldText(engine::Component& component, const engine::ComponentTypeInfo& type,
                           const engine::FieldInfo& field, const std::string& text) {
  if (!field.write) return "\"" + field.name + "\" has no value form to edit (a listener list): change the scene file";
  // Taken before anything is touched, since this text is what the catch block restores.
  const std::string before = FieldText(component, field);
  // Errors name the place in this form: path "Door", type "Rigidbody" and field "mass" give
  // "Door:Rigidbody.mass".
  engine::LoadContext ctx =
      ContextFor(component.gameObject(), component.gameObject().Path() + ":" + type.name + "." + field.name);
  try {
    Read(component, field, ParseValue(text, ctx), ctx);
    // The physics world holds what these made of their values when they were enabled (a shape, a
    // mass, a joint's frames): switched off and on, they are made again from the new value.
    const bool physics = dynamic_cast<engine::Collider*>(&component) || dynamic_cast<engine::Rigidbody*>(&component) ||
                         dynamic_cast<engine::ConfigurableJoint*>(&component);
    // A component that is not active is left as it is: switching it on here would enable something
    // the designer had off.
    if (physics && component.IsActiveAndEnabled()) {
      component.SetEnabled(false);
      component.SetEnabled(true);
    }
    return "";
  } catch (const std::exception& e) {
    // A codec may have written part of a value before it found the fault: the old value again.
    try {
      // A new context, so that resolvers left over from the refused value are not run with the old
      // one. If the restoring fails too, its error is dropped and the first one is returned.
      engine::LoadContext again = ContextFor(component.gameObject(), ctx.where);
      Read(component, field, nlohmann::json::parse(before), again);
    } catch (const std::exception&) {
    }
    return e.what();
  }
}

// Strings pass through the JSON dump to gain quotes and escapes, so the result can be given back
// to ApplyObjectKeyText unchanged. Position, rotation and scale are the local ones, and an unknown
// key gives "".
std::string ObjectKeyText(const engine::GameObject& object, const std::string& key) {
  std::string out;
  const engine::Transform& t = object.transform();
  if (key == "name") return nlohmann::json(object.Name()).dump();
  if (key == "tag") return nlohmann::json(object.Tag()).dump();
  if (key == "layer") return std::to_string(object.Layer());
  if (key == "active") return object.ActiveSelf() ? "true" : "false";
  if (key == "position") engine::FieldCodec<engine::Vector3>::Write(t.LocalPosition(), out);
  if (key == "rotation") engine::FieldCodec<engine::Quaternion>::Write(t.LocalRotation(), out);
  if (key == "scale") engine::FieldCodec<engine::Vector3>::Write(t.LocalScale(), out);
  return out;
}

// Each branch calls its setter only after the codec has accepted the value, so a refused one
// leaves the object alone.
std::string ApplyObjectKeyText(engine::GameObject& object, const std::string& key, const std::string& text) {
  engine::LoadContext ctx = ContextFor(object, object.Path() + "/" + key);
  try {
    const nlohmann::json j = ParseValue(text, ctx);
    if (key == "name") {
      std::string v;
      engine::FieldCodec<std::string>::Read(v, j, ctx);
      object.SetName(v);
    } else if (key == "tag") {
      std::string v;
      engine::FieldCodec<std::string>::Read(v, j, ctx);
      object.SetTag(v);
    } else if (key == "layer") {
      int v = 0;
      engine::FieldCodec<int>::Read(v, j, ctx);
      // The range is checked before the setter: 31 is taken, 32 and -1 are refused.
      if (v < 0 || v > 31) ctx.Fail("expected a layer 0..31, got " + std::to_string(v));
      object.SetLayer(v);
    } else if (key == "active") {
      bool v = false;
      engine::FieldCodec<bool>::Read(v, j, ctx);
      object.SetActive(v);
    } else if (key == "position" || key == "scale") {
      engine::Vector3 v;
      engine::FieldCodec<engine::Vector3>::Read(v, j, ctx);
      key == "position" ? object.transform().SetLocalPosition(v) : object.transform().SetLocalScale(v);
    } else if (key == "rotation") {
      engine::Quaternion q;
      engine::FieldCodec<engine::Quaternion>::Read(q, j, ctx);
      object.transform().SetLocalRotation(q);
    } else {
      // Unlike ObjectKeyText, which answers an unknown key with an empty string, an edit of one is
      // an error.
      ctx.Fail("unknown key \"" + key + "\" of an object");
    }
    return "";
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace app::dev
