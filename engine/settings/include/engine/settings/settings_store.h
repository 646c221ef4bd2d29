// The persistent settings store: named integers in one small JSON file in the data folder.
// Every set writes the whole file atomically (a temporary file of its own, flush, rename), so a
// process killed at any moment leaves the old or the new value, and two processes saving at once
// leave one of their files whole. A file that cannot be read or parsed gives defaults and one
// warning; a value that is not a 32-bit integer gives that key's default and keeps the others. A
// file with either fault is moved aside as "<file>.bad" at the next set, not overwritten. The
// engine's own store is a part of it (engine/core/engine_part.h), made on first use by
// SettingsStore::Of.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class Engine;

// What ReadInt throws when the stored value exists but could not be read.
class SettingsReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SettingsStore {
 public:
  // The engine's store, made on first use from its options: backed by dataDir/settings.json, or
  // in memory when dataDir is empty or persistentSettings is off.
  static SettingsStore& Of(Engine& engine);

  // An in-memory store that never writes (tests, tools).
  SettingsStore() = default;
  // A store backed by dataDir/settings.json; the folder is created at the first write.
  explicit SettingsStore(std::string dataDir);

  // The stored value, or defaultValue when the key is absent or its value could not be read.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // The same, but a file that could not be read or a bad value of this key throws
  // SettingsReadError instead of passing for the default (for callers with a rule of their own).
  int ReadInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  const std::string& FilePath() const { return path_; }

  // The data folder the game uses when none is given: $XDG_DATA_HOME/heelwalker, else
  // ~/.local/share/heelwalker.
  static std::string DefaultDataDir();

 private:
  void Load();
  void Save();
  std::string path_;
  std::map<std::string, int, std::less<>> values_;
  std::set<std::string, std::less<>> badKeys_;  // present in the file, but not as 32-bit integers
  std::string readError_;                       // why the whole file could not be read, if so
  bool badFile_ = false;
  std::string original_;       // the bad file's bytes as read, for settings.json.bad
  bool originalRead_ = false;  // false: the file could not be read at all
  bool linkReplacedSaid_ = false;
};

// The running engine's store, as components use it.
namespace Settings {
int GetInt(std::string_view key, int defaultValue = 0);
int ReadInt(std::string_view key, int defaultValue = 0);
void SetInt(std::string_view key, int value);
bool HasKey(std::string_view key);
}  // namespace Settings

}  // namespace engine
