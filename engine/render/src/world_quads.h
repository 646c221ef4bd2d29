// WorldQuads: flat coloured quads in the 3D scene, drawn after the meshes with blending and
// without writing depth — particles (facing the camera) and the images of world-space canvases
// (in their own transform's plane).
#pragma once

#include <memory>
#include <vector>

#include "engine/render/frame_stats.h"
#include "view.h"

namespace engine {

class GLProgram;
class Image;
class ParticleBurst;

class WorldQuads {
 public:
  WorldQuads();
  ~WorldQuads();
  void Draw(const View& view, const std::vector<ParticleBurst*>& bursts, const std::vector<Image*>& images,
            FrameStats& stats);

 private:
  struct Vertex { float x, y, z, r, g, b, a; };
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color);
  std::vector<Vertex> vertices_;
  std::unique_ptr<GLProgram> program_;
  unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace engine
