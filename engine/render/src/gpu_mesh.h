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

 private:
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  int indexCount_ = 0;
};

}  // namespace engine
