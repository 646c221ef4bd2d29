// TemporaryFolder: a fresh, private folder under the system's temporary folder, removed with
// everything in it when the object goes. Headless runs keep their saved settings in one unless
// --data-dir names another, so that a test or a fallback run never touches the player's own.
#pragma once

#include <string>

namespace app {

class TemporaryFolder {
 public:
  // Throws std::runtime_error when no folder can be made.
  explicit TemporaryFolder(const std::string& prefix);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace app
