/*
 * Keeps one copy of the shipped assets per process and plays single-value changes inside it. The
 * first use of Assets() makes the copy and stores each listed file's text, its parsed document and
 * the JSON pointers of its values. DecodeMutation picks from those lists by index, so their order
 * must stay the same from run to run, or saved bytes would name another mutation. PlayMutation
 * changes a copy of the document, writes it into the folder, runs a new engine on it and puts the
 * original text back on leaving.
 */
#include "fuzz/scene_mutation.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "engine/keys/key_code.h"
#include "engine/scene/json_file.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_manager.h"
#include "fuzz/fuzz_support.h"
#include "app/lib/component_catalogue.h"

namespace fuzz {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Binary mode keeps the bytes as they are, so that Restore can write back exactly what was read. A
// file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The stream closes on return, so the whole text is in the file before the engine opens it.
void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// A copy of the shipped assets for this process, removed at exit.
class AssetCopy {
 public:
  AssetCopy() {
    dir_ = fs::temp_directory_path() / ("hw-fuzz-assets-" + std::to_string(::getpid()));
    // A process that crashed leaves its folder behind, and its number can come round again. The
    // plain recursive copy below fails on files that already exist, so the old folder has to go
    // first.
    fs::remove_all(dir_);
    fs::copy(AssetsDir(), dir_, fs::copy_options::recursive);
    json build = engine::ReadJsonFile((dir_ / "build.json").string(), "build.json");
    // Scenes go in first and in build order, which makes a scene's position in files_ its build
    // index; PlayMutation relies on that.
    for (auto& s : build.at("scenes")) files_.push_back(s.get<std::string>());
    std::vector<std::string> templates;
    for (auto& entry : fs::directory_iterator(dir_ / "templates"))
      if (entry.is_regular_file() && entry.path().extension() == ".json")
        templates.push_back("templates/" + entry.path().filename().string());
    // A directory is listed in no fixed order; sorting keeps the index that DecodeMutation uses
    // tied to the same template.
    std::sort(templates.begin(), templates.end());
    files_.insert(files_.end(), templates.begin(), templates.end());
    for (auto& f : files_) {
      text_[f] = ReadText(dir_ / f);
      docs_[f] = engine::ParseJsonText(text_[f], f);
      CollectPointers(docs_[f], "", pointers_[f]);
    }
  }
  ~AssetCopy() {
    // With the error code a failed removal is ignored; an exception leaving the destructor would
    // end the process.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& Dir() const { return dir_; }
  const std::vector<std::string>& Files() const { return files_; }
  const std::vector<std::string>& Pointers(const std::string& f) const { return pointers_.at(f); }
  const json& Doc(const std::string& f) const { return docs_.at(f); }
  void Restore(const std::string& f) const { WriteText(dir_ / f, text_.at(f)); }

 private:
  // JSON pointers use '/' as separator and '~' as escape sign, so the key "a/b" becomes "a~1b" and
  // "a~b" becomes "a~0b". One pass over the key keeps a '~' just written from being escaped again.
  static std::string Escape(const std::string& key) {
    std::string out;
    for (char c : key) {
      if (c == '~') out += "~0";
      else if (c == '/') out += "~1";
      else out += c;
    }
    return out;
  }
  // Walks depth first and lists a container before its contents: {"a":{"b":[5]}} gives "/a",
  // "/a/b", "/a/b/0". The root itself is not listed, so a document that is a bare scalar or an
  // empty container yields no pointers.
  static void CollectPointers(const json& j, const std::string& at, std::vector<std::string>& out) {
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        std::string p = at + "/" + Escape(it.key());
        out.push_back(p);
        CollectPointers(it.value(), p, out);
      }
    } else if (j.is_array()) {
      for (std::size_t i = 0; i < j.size(); ++i) {
        std::string p = at + "/" + std::to_string(i);
        out.push_back(p);
        CollectPointers(j[i], p, out);
      }
    }
  }

  fs::path dir_;
  std::vector<std::string> files_;
  std::map<std::string, std::string> text_;
  std::map<std::string, json> docs_;
  std::map<std::string, std::vector<std::string>> pointers_;
};

// Built on the first call and kept until exit, so the references that the public functions below
// return stay valid between calls.
const AssetCopy& Assets() {
  static const AssetCopy copy;
  return copy;
}

// Works on a copy, as the stored document serves later mutations too. An empty pointer returns the
// document unchanged, whatever the value is.
json Apply(const json& doc, const std::string& pointer, const json& value) {
  if (pointer.empty()) return doc;
  json out = doc;
  json::json_pointer p(pointer);
  // A discarded value cannot be stored as content, so it stands for removal. Removing needs the
  // parent: for "/a/2" that is the array at "/a", and the last part is turned into the index 2.
  if (value.is_discarded()) {
    json& parent = out[p.parent_pointer()];
    if (parent.is_object()) parent.erase(p.back());
    else if (parent.is_array()) parent.erase(static_cast<std::size_t>(std::stoul(p.back())));
  } else {
    out[p] = value;
  }
  return out;
}

// The state advances through the reference, so the whole input of a run follows from its seed.
// Seed 0 works too, as the constant is added before mixing.
std::uint64_t Next(std::uint64_t& s) {  // splitmix64
  std::uint64_t z = (s += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

const std::vector<std::string>& MutableFiles() { return Assets().Files(); }
const std::vector<std::string>& PointersOf(const std::string& file) { return Assets().Pointers(file); }
const nlohmann::json& ShippedDocument(const std::string& file) { return Assets().Doc(file); }

std::string PlayMutation(const Mutation& m) {
  const AssetCopy& assets = Assets();
  const auto& files = assets.Files();
  const bool isScene = m.file.rfind("scenes/", 0) == 0;
  json doc = Apply(assets.Doc(m.file), m.pointer, m.value);
  // A file cannot hold NaN or infinity; such a value reaches the loader only as the document.
  WriteText(assets.Dir() / m.file, doc.dump(1));
  // Runs on every way out, including an exception from the engine. Without it the next mutation in
  // this process would also meet this change. Being declared before the engine, it is destroyed
  // after it.
  struct RestoreAtEnd {
    const AssetCopy& a;
    const std::string& f;
    ~RestoreAtEnd() { a.Restore(f); }
  } restore{assets, m.file};

  engine::EngineOptions options;
  options.echoLog = false;
  options.assetsDir = assets.Dir().string();
  engine::Engine e(options);
  RegisterAllComponents(e.registry());
  e.scenes().LoadBuildList(options.assetsDir);
  int index = 1;
  if (isScene) {
    for (std::size_t i = 0; i < files.size(); ++i)
      if (files[i] == m.file) index = static_cast<int>(i);
  } else {
    // Wraps any scene number, negative ones included, into 1 to count - 1, leaving out index 0
    // unless it is the only scene. With 4 scenes, 5 gives 1 + (4 % 3 + 3) % 3 = 2, and 0 gives 1 +
    // (-1 + 3) % 3 = 3.
    index = e.scenes().SceneCount() > 1 ? 1 + ((m.scene - 1) % (e.scenes().SceneCount() - 1) + (e.scenes().SceneCount() - 1)) %
                                                  (e.scenes().SceneCount() - 1)
                                        : 0;
  }
  try {
    // A scene is passed as the document in memory, while a changed template takes effect through
    // the file written above, when a scene that uses it is built.
    if (isScene) e.scenes().LoadJson(doc, m.file, index);
    else e.LoadFirstScene(index);
  } catch (const engine::SceneError& err) {
    return err.what();
  }
  std::uint64_t s = m.inputSeed;
  engine::InputState& input = engine::InputState::Of(e);
  input.SetScreenSize(720, 1280);
  for (int frame = 0; frame < m.frames; ++frame) {
    std::uint64_t r = Next(s);
    // The low four bits choose the action, and 9 to 15 leave the input alone for that frame. The
    // pointer position comes from higher bits of the same number.
    switch (r % 16) {
      case 0:
      case 1: input.PointerDown(); break;
      case 2:
      case 3: input.PointerUp(); break;
      case 4: input.KeyDown(engine::KeyCode::UpArrow); break;
      case 5: input.KeyUp(engine::KeyCode::UpArrow); break;
      case 6: input.KeyDown(engine::KeyCode::Space); break;
      case 7: input.KeyUp(engine::KeyCode::Space); break;
      case 8: input.PointerMove(static_cast<float>((r >> 8) % 720), static_cast<float>((r >> 24) % 1280)); break;
      default: break;
    }
    e.RunFrame(1.0 / 60.0);
  }
  return "";
}

Mutation DecodeMutation(const std::uint8_t* data, std::size_t size) {
  // Bytes past the end read as 0, so any length decodes: empty input means the first file, scene
  // 1, its first pointer, null and seed 0.
  auto byte = [&](std::size_t i) -> std::uint32_t { return i < size ? data[i] : 0; };
  Mutation m;
  const auto& files = MutableFiles();
  m.file = files[byte(0) % files.size()];
  m.scene = 1 + static_cast<int>(byte(1));
  const auto& pointers = PointersOf(m.file);
  // Three bytes, lowest first: 2, 1, 0 make 2 + 256 = 258, which picks pointer 58 out of 100.
  std::uint32_t site = byte(2) | byte(3) << 8 | byte(4) << 16;
  m.pointer = pointers.empty() ? "" : pointers[site % pointers.size()];
  const double inf = std::numeric_limits<double>::infinity();
  switch (byte(5) % 26) {
    case 0: m.value = nullptr; break;
    case 1: m.value = 0; break;
    case 2: m.value = -1; break;
    case 3: m.value = 1; break;
    case 4: m.value = 2; break;
    case 5: m.value = 5; break;
    case 6: m.value = 100; break;
    case 7: m.value = 1000000; break;
    case 8: m.value = 2147483647; break;
    case 9: m.value = -2147483647 - 1; break;
    case 10: m.value = 1e30; break;
    case 11: m.value = -1e30; break;
    case 12: m.value = 3.4e38; break;
    case 13: m.value = std::nan(""); break;
    case 14: m.value = inf; break;
    case 15: m.value = 1e-30; break;
    case 16: m.value = ""; break;
    case 17: m.value = "x"; break;
    case 18: m.value = "."; break;
    case 19: m.value = true; break;
    case 20: m.value = json::array(); break;
    case 21: m.value = json::object(); break;
    // Apply takes this as the order to remove the key or element.
    case 22: m.value = json(json::value_t::discarded); break;
    case 23: m.value = 0.5; break;
    default: {  // another value of the same file: a reference to some other object, a swapped number
      std::uint32_t other = byte(6) | byte(7) << 8 | byte(8) << 16;
      // The pointer was collected from this same document, so it resolves. It may be the changed
      // place itself, and then nothing changes.
      if (!pointers.empty()) m.value = ShippedDocument(m.file).at(json::json_pointer(pointers[other % pointers.size()]));
      break;
    }
  }
  std::uint64_t seed = 0;
  // Up to eight bytes, highest first: if only bytes 9 and 10 are there, holding 1 and 2, the seed
  // is 258.
  for (std::size_t i = 9; i < size && i < 17; ++i) seed = seed << 8 | data[i];
  m.inputSeed = seed;
  return m;
}

}  // namespace fuzz
