/*
 * Places each edit in the scene text by changing only the bytes of its value. PatchOne parses the
 * text twice: nlohmann::json gives the values, and SpanParser gives the byte range of each value.
 * It walks both trees side by side along the object path, then picks the object's key, the
 * component's entry or the instance's "set" list, and makes one Splice there. PatchSceneText feeds
 * the result of each edit into the next, so the offsets are worked out afresh every time.
 */
#include "app/dev/scene_file_patch.h"

#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace app::dev {

namespace {

// Where each value of a JSON text (comments allowed) lies, to change it in place.
struct Span {
  size_t begin = 0, end = 0;  // [begin, end) of the value
  char kind = 'v';            // 'o' object, 'a' array, 'v' anything else
  // An object's keys and their values side by side: a pair holding a Span inside Span's own
  // definition needs the type complete, which libc++ and clang's checks refuse.
  std::vector<std::string> memberKeys;
  // Entry i belongs to memberKeys[i]; the parser pushes both together.
  std::vector<Span> memberValues;
  std::vector<Span> items;
  // Null when the key is absent, and also for arrays and plain values, whose key list is empty.
  // The pointer is into this Span and lives only as long as it.
  const Span* Member(const std::string& key) const {
    for (size_t i = 0; i < memberKeys.size(); ++i)
      if (memberKeys[i] == key) return &memberValues[i];
    return nullptr;
  }
};

// Follows the structure only and is lenient about plain values; PatchOne has nlohmann::json parse
// the same text first, and that throws on bad syntax. The text is held by reference and must
// outlive the parser.
class SpanParser {
 public:
  explicit SpanParser(const std::string& t) : t_(t) {}
  Span Parse() {
    Span s = Value();
    Skip();
    if (i_ != t_.size()) Fail("text after the value");
    return s;
  }

 private:
  [[noreturn]] void Fail(const char* what) const {
    throw std::runtime_error(std::string("the scene file cannot be read for writing: ") + what + " at byte " +
                             std::to_string(i_));
  }
  void Skip() {
    // Loops because blanks and comments can follow each other in any number.
    for (;;) {
      while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
      if (t_.compare(i_, 2, "//") == 0) {
        while (i_ < t_.size() && t_[i_] != '\n') ++i_;
      } else if (t_.compare(i_, 2, "/*") == 0) {
        const size_t close = t_.find("*/", i_ + 2);
        if (close == std::string::npos) Fail("an unclosed comment");
        i_ = close + 2;
      } else {
        return;
      }
    }
  }
  std::string String() {
    // Expects i_ on the opening quote and leaves it after the closing one. A backslash steps over
    // two characters, so an escaped quote does not end the string; that step can pass the end of
    // the text, hence the >= below.
    const size_t start = i_;
    ++i_;
    while (i_ < t_.size() && t_[i_] != '"') i_ += t_[i_] == '\\' ? 2 : 1;
    if (i_ >= t_.size()) Fail("an unclosed string");
    ++i_;
    // Decoded by the JSON library, so a key written with escapes still compares equal to its plain
    // form.
    return nlohmann::json::parse(t_.substr(start, i_ - start)).get<std::string>();
  }
  // Leaves i_ right after the value. Blanks and comments that follow stay outside [begin, end), so
  // replacing the value keeps them.
  Span Value() {
    Skip();
    if (i_ >= t_.size()) Fail("the end of the text");
    Span s;
    s.begin = i_;
    const char c = t_[i_];
    if (c == '{' || c == '[') {
      s.kind = c == '{' ? 'o' : 'a';
      ++i_;
      Skip();
      const char close = c == '{' ? '}' : ']';
      if (i_ < t_.size() && t_[i_] == close) {
        ++i_;
      } else {
        for (;;) {
          if (s.kind == 'o') {
            Skip();
            if (i_ >= t_.size() || t_[i_] != '"') Fail("a key");
            std::string key = String();
            Skip();
            if (i_ >= t_.size() || t_[i_] != ':') Fail("a colon");
            ++i_;
            // The value is parsed into a local before either push, which keeps the two lists the
            // same length.
            Span value = Value();
            s.memberKeys.push_back(std::move(key));
            s.memberValues.push_back(std::move(value));
          } else {
            s.items.push_back(Value());
          }
          Skip();
          if (i_ < t_.size() && t_[i_] == ',') {
            ++i_;
            continue;
          }
          if (i_ < t_.size() && t_[i_] == close) {
            ++i_;
            break;
          }
          Fail("a comma or the end of a list");
        }
      }
    } else if (c == '"') {
      // Called only to move i_ past the string; the text itself is not needed.
      String();
    } else {
      while (i_ < t_.size() && std::string_view(",}] \t\r\n/").find(t_[i_]) == std::string_view::npos) ++i_;
      if (i_ == s.begin) Fail("a value");
    }
    s.end = i_;
    return s;
  }
  const std::string& t_;
  size_t i_ = 0;
};

// Replaces length bytes from at; a length of 0 inserts.
struct Splice {
  size_t at, length;
  std::string with;
};

std::string Quote(const std::string& s) { return nlohmann::json(s).dump(); }

// The change that gives obj the member key: value (replaced, or added after the last member).
Splice SetMember(const Span& obj, const std::string& key, const std::string& value) {
  // With key a and value 2, {"a": 1} becomes {"a": 2}; with key b it becomes {"a": 1, "b": 2}.
  if (const Span* v = obj.Member(key)) return {v->begin, v->end - v->begin, value};
  if (obj.memberValues.empty()) return {obj.begin + 1, 0, Quote(key) + ": " + value};
  // Inserted right at the end of the last value, before any comment behind it; placed after a //
  // comment, the new member would become part of that comment.
  return {obj.memberValues.back().end, 0, ", " + Quote(key) + ": " + value};
}

Splice AppendItem(const Span& arr, const std::string& item) {
  if (arr.items.empty()) return {arr.begin + 1, 0, item};
  return {arr.items.back().end, 0, ", " + item};
}

std::string Apply(std::string text, const Splice& s) { return text.replace(s.at, s.length, s.with); }

// The name an object of a file has once built: its own "name", else its template's, else the
// loader's default.
std::string NameOf(const nlohmann::json& j, const std::function<std::string(const std::string&)>& readTemplate,
                   int depth = 0) {
  if (j.contains("name") && j["name"].is_string()) return j["name"].get<std::string>();
  // The depth limit ends a chain of templates that leads back to itself. A template that cannot be
  // read or parsed falls through to the default name too.
  if (depth < 32 && j.contains("template") && j["template"].is_string()) {
    try {
      return NameOf(nlohmann::json::parse(readTemplate(j["template"].get<std::string>()), nullptr, true, true),
                    readTemplate, depth + 1);
    } catch (const std::exception&) {
    }
  }
  return "GameObject";
}

// Empty parts are dropped: "/Level//Pad" gives Level and Pad.
std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) parts.push_back(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

std::string PatchOne(const std::string& text, const SceneEdit& e,
                     const std::function<std::string(const std::string&)>& readTemplate) {
  // Both parses see the same text, so item k of a span list and element k of the JSON array are
  // the same object.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, true, true);
  const Span root = SpanParser(text).Parse();
  const std::vector<std::string> parts = Split(e.objectPath);
  if (parts.empty()) throw std::runtime_error("no object path");
  const Span* list = root.Member("objects");
  const nlohmann::json* jlist = doc.contains("objects") ? &doc["objects"] : nullptr;
  const Span* node = nullptr;
  const nlohmann::json* jnode = nullptr;
  size_t used = 0;
  std::string inside;  // the rest of the path within a template instance
  while (used < parts.size()) {
    // No usable list at this level. Under a template instance the rest of the path must lie in the
    // template; otherwise the object is not in the file.
    if (!list || !jlist || list->kind != 'a' || list->items.size() != jlist->size()) {
      if (jnode && jnode->contains("template")) {
        // For "Level/Pad/Lamp", where Pad is an instance without children of its own, used is 2
        // here and inside becomes "Lamp".
        for (size_t k = used; k < parts.size(); ++k) inside += (inside.empty() ? "" : "/") + parts[k];
        break;
      }
      throw std::runtime_error("\"" + e.objectPath + "\" is not an object of the scene file");
    }
    const Span* found = nullptr;
    const nlohmann::json* jfound = nullptr;
    for (size_t k = 0; k < list->items.size(); ++k)
      if (NameOf((*jlist)[k], readTemplate) == parts[used]) {
        found = &list->items[k];
        jfound = &(*jlist)[k];
        break;
      }
    if (!found) {
      // The instance lists children of its own, but not this name, so the name is looked for in
      // the template as above.
      if (jnode && jnode->contains("template")) {
        for (size_t k = used; k < parts.size(); ++k) inside += (inside.empty() ? "" : "/") + parts[k];
        break;
      }
      throw std::runtime_error("\"" + e.objectPath + "\" is not an object of the scene file");
    }
    node = found;
    jnode = jfound;
    ++used;
    // Either may be null when there are no children; the next turn of the loop then decides.
    list = node->Member("children");
    jlist = jnode->contains("children") ? &(*jnode)["children"] : nullptr;
  }
  // jnode is set here: parts is not empty, and the first turn either finds an object or throws.
  const bool instance = jnode->contains("template");

  // The object's own key, on the object of the file.
  if (e.type.empty() && inside.empty()) return Apply(text, SetMember(*node, e.key, e.value));

  if (inside.empty() && !e.type.empty()) {
    if (const Span* comps = node->Member("components"); comps && comps->kind == 'a') {
      const nlohmann::json& jcomps = (*jnode)["components"];
      for (size_t k = 0; k < comps->items.size() && k < jcomps.size(); ++k)
        if (jcomps[k].value("type", "") == e.type) return Apply(text, SetMember(comps->items[k], e.key, e.value));
    }
    // Without a template there is no other place the component could come from. An instance goes
    // on to an override instead.
    if (!instance)
      throw std::runtime_error("\"" + e.objectPath + "\" has no " + e.type + " in the scene file");
  }
  // Only objects inside a template get here with an empty type. An override names a component type
  // and a field, so it cannot hold an object's key.
  if (e.type.empty())
    throw std::runtime_error("\"" + e.objectPath + "\" comes from a template: its " + e.key +
                             " is set in the template file");

  // An override of the instance: replace the one for the same field, else add one.
  const std::string path = inside.empty() ? "." : inside;
  if (const Span* sets = node->Member("set"); sets && sets->kind == 'a') {
    // Overrides match on path, type and field. A missing path counts as ".", the instance itself,
    // so an entry that leaves it out is updated, not doubled.
    const nlohmann::json& jsets = (*jnode)["set"];
    for (size_t k = 0; k < sets->items.size() && k < jsets.size(); ++k) {
      const nlohmann::json& s = jsets[k];
      if (s.value("path", ".") == path && s.value("type", "") == e.type && s.value("field", "") == e.key)
        return Apply(text, SetMember(sets->items[k], "value", e.value));
    }
  }
  // The value goes in as it is, being JSON text already; the other three are plain strings and
  // need quoting.
  const std::string entry = "{\"path\": " + Quote(path) + ", \"type\": " + Quote(e.type) + ", \"field\": " + Quote(e.key) +
                            ", \"value\": " + e.value + "}";
  if (const Span* sets = node->Member("set"); sets && sets->kind == 'a') return Apply(text, AppendItem(*sets, entry));
  return Apply(text, SetMember(*node, "set", "[" + entry + "]"));
}

}  // namespace

std::string PatchSceneText(const std::string& text, const std::vector<SceneEdit>& edits,
                           const std::function<std::string(const std::string&)>& readTemplate) {
  // Worked on as a copy: if one edit cannot be placed, the throw gives up the whole result and the
  // caller keeps its text.
  std::string out = text;
  for (const SceneEdit& e : edits) out = PatchOne(out, e, readTemplate);
  // What comes out must still read as JSON (the loader checks the rest when it reloads).
  if (!nlohmann::json::accept(out, true)) throw std::runtime_error("the written scene file would not read as JSON");
  return out;
}

}  // namespace app::dev
