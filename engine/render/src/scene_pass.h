// ScenePass: draws the 3D part of a frame — the sky, the directional light's shadow map, the
// opaque renderers, then the translucent ones from far to near (leaving out in colour what a
// portal's opening drawn afterwards paints over: View::covers). The shadow map draws the casters
// of one mesh and index range in one instanced call, since a depth map does not depend on order. GPU meshes are kept per
// primitive kind and per renderer with a mesh from code (re-uploaded when it changes).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/frame_stats.h"
#include "engine/render/mesh_renderer.h"
#include "view.h"

namespace engine {

class GLProgram;
class GpuMesh;
class TextureCache;

class ScenePass {
 public:
  ScenePass();
  ~ScenePass();
  void Draw(const View& view, const std::vector<MeshRenderer*>& renderers, TextureCache& textures, FrameStats& stats);

 private:
  struct Item {
    MeshRenderer* renderer;
    const GpuMesh* mesh;
    const Material* material;
    SubMesh range;
    glm::mat4 model;
    float distance;
    glm::vec3 centre;  // bounding sphere in the world
    float radius;
  };
  const GpuMesh* MeshFor(MeshRenderer& r);
  void DrawSky(const View& view, FrameStats& stats);
  glm::mat4 DrawShadowMap(const View& view, const std::vector<Item>& items, FrameStats& stats);
  // Draws the items in order, each run of neighbours with one mesh, range and material (up to 16)
  // in one instanced call: instances are drawn in their order, so the picture is the same.
  void DrawItems(const std::vector<Item>& items, TextureCache& textures, FrameStats& stats);

  std::unique_ptr<GLProgram> lit_, depth_, sky_;
  unsigned emptyVao_ = 0;
  unsigned shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 2048;
  std::map<MeshKind, std::unique_ptr<GpuMesh>> primitives_;
  struct CustomEntry { std::uint32_t version = 0; const MeshData* data = nullptr; std::unique_ptr<GpuMesh> mesh; bool seen = false; };
  std::map<std::int64_t, CustomEntry> custom_;
  std::vector<Item> opaque_, translucent_, casters_;  // this frame's lists, reused
  std::vector<const Item*> shadowBatch_;               // the shadow pass's casters by mesh, reused
};

}  // namespace engine
