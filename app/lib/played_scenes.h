// PlayedScenes: what a headless run played, for the line it ends on: the scenes loaded in order,
// by index and name, a reload of the same scene counted rather than listed again.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

class PlayedScenes {
 public:
  // After the first load and after every frame: notes the frame's loads.
  void Note(engine::Engine& e);
  // "0 (launch), 1 (level1) x2, 2 (level2)", or "none".
  std::string Text() const;

 private:
  static constexpr size_t kMaxListed = 24;
  struct Entry {
    int index;
    std::string name;
    int times;
  };
  std::vector<Entry> entries_;
  int unlisted_ = 0;
};

}  // namespace app
