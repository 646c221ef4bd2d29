// The persistent settings store: named integers in one small JSON file in the data folder.
// Every set writes the whole file atomically (temporary file, flush, rename), so a process killed
// at any moment leaves the old or the new value. A file that cannot be read or parsed gives
// defaults and one warning; it is moved aside as "<file>.bad" at the next set, not overwritten.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
 public:
  // An in-memory store that never writes (tests, tools).
  SettingsStore() = default;
  // A store backed by dataDir/settings.json; the folder is created at the first write.
  explicit SettingsStore(std::string dataDir);

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  const std::string& FilePath() const { return path_; }

  // The data folder the game uses when none is given: $XDG_DATA_HOME/heelwalker, else
  // ~/.local/share/heelwalker.
  static std::string DefaultDataDir();

 private:
  void Load();
  void Save();
  std::string path_;
  std::map<std::string, int, std::less<>> values_;
  bool badFile_ = false;
};

// The running engine's store, as components use it.
namespace Settings {
int GetInt(std::string_view key, int defaultValue = 0);
void SetInt(std::string_view key, int value);
bool HasKey(std::string_view key);
}  // namespace Settings

}  // namespace engine
