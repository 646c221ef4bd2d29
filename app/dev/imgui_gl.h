// ImGuiGl: draws Dear ImGui's frame with the GL the game's renderer uses (the GLES 3.0 subset,
// through our GLProgram), into the window's framebuffer over the game. The package's own OpenGL
// back end loads desktop GL by itself, which a GLES context does not offer; its SDL2 back end is
// used for input and windowing as it is.
#pragma once

#include <memory>

struct ImDrawData;

namespace engine {
class GLProgram;
}

namespace app::dev {

class ImGuiGl {
 public:
  // Needs the current GL context; builds the font texture of the current ImGui context.
  ImGuiGl();
  ~ImGuiGl();  // with the context still current
  ImGuiGl(const ImGuiGl&) = delete;
  ImGuiGl& operator=(const ImGuiGl&) = delete;

  void Render(ImDrawData* data);

 private:
  std::unique_ptr<engine::GLProgram> program_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, font_ = 0;
};

}  // namespace app::dev
