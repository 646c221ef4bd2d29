// GpuMesh: a MeshData uploaded to vertex and index buffers, ready to draw as triangles.
#pragma once

#include "engine/render/mesh_data.h"

namespace engine {

class GpuMesh {
 public:
  explicit GpuMesh(const MeshData& data);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Draws indices [first, first + count) (all when count < 0).
  void Draw(int first = 0, int count = -1) const;
  // Draws indices [first, first + count) `instances` times in one call (gl_InstanceID 0, 1, ...).
  void DrawInstanced(int first, int count, int instances) const;
  int IndexCount() const { return indexCount_; }
  // Orders meshes the same way in every run of a scene: GL hands out vertex array names in the
  // order they are asked for, where addresses differ from run to run (and with them which of two
  // surfaces at the same depth is drawn first).
  unsigned SortKey() const { return vao_; }

 private:
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  int indexCount_ = 0;
};

}  // namespace engine
