// OffscreenScreenshot: a screenshot of a headless run. It opens a hidden GL window (SDL's
// offscreen driver, or an X server such as Xvfb) and has the engine's renderer draw and save the
// first frame at or after the given real time; other frames are not drawn.
#pragma once

#include <memory>
#include <string>

namespace engine {
class Engine;
class GLWindow;
}  // namespace engine

namespace app {

class OffscreenScreenshot {
 public:
  // nullptr, with *error set, when no GL context can be had. The engine's screen size is set to
  // width × height.
  static std::unique_ptr<OffscreenScreenshot> Start(engine::Engine& engine, const std::string& file,
                                                    double atSeconds, int width = 720, int height = 1280,
                                                    std::string* error = nullptr);
  // Frees the renderer's GL objects, then the context.
  ~OffscreenScreenshot();
  OffscreenScreenshot(const OffscreenScreenshot&) = delete;
  OffscreenScreenshot& operator=(const OffscreenScreenshot&) = delete;

  // True once the file has been written (after the frame of the shot).
  bool Done() const;
  // Why the file could not be written ("" while it has not failed).
  std::string Failure() const;

 private:
  OffscreenScreenshot(engine::Engine& engine, std::unique_ptr<engine::GLWindow> window, std::string file);
  engine::Engine& engine_;
  std::unique_ptr<engine::GLWindow> window_;
  std::string file_;
};

}  // namespace app
