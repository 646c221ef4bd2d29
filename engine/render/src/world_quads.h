// WorldQuads: flat coloured quads in the 3D scene, drawn after the meshes with blending and
// without writing depth — the world layers' quads (the images of world-space canvases, in their
// own transform's plane) and particles (facing the camera).
#pragma once

#include <memory>
#include <vector>

#include "engine/render/frame_stats.h"
#include "engine/render/render_layer.h"
#include "view.h"

namespace engine {

class GLProgram;
class ParticleBurst;

class WorldQuads final : public WorldQuadSink {
 public:
  WorldQuads();
  ~WorldQuads();
  // The layers' quads first, then the particles', in one draw call.
  void Draw(const View& view, const std::vector<ParticleBurst*>& bursts, const std::vector<RenderLayer*>& layers,
            FrameStats& stats);
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) override;

 private:
  struct Vertex { float x, y, z, r, g, b, a; };
  std::vector<Vertex> vertices_;
  std::unique_ptr<GLProgram> program_;
  unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace engine
