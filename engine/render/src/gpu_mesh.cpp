/*
 * Turns a MeshData into one interleaved vertex buffer and one index buffer, both tied to a vertex
 * array, so that drawing needs only that array bound. The constructor copies the geometry to the
 * GPU and keeps just the index count on this side. Construction, drawing and destruction need a
 * current GL context.
 */
#include "gpu_mesh.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace engine {

GpuMesh::GpuMesh(const MeshData& d) {
  // Interleaved: position, normal, uv.
  std::vector<float> v;
  v.reserve(d.positions.size() * 8);
  for (size_t i = 0; i < d.positions.size(); ++i) {
    Vector3 p = d.positions[i];
    // A vertex past the end of the normals gets straight up, and one past the uvs a default uv, so
    // each vertex still fills 8 floats.
    Vector3 n = i < d.normals.size() ? d.normals[i] : Vector3{0, 1, 0};
    Vector2 uv = i < d.uvs.size() ? d.uvs[i] : Vector2{};
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  indexCount_ = static_cast<int>(d.indices.size());
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &ibo_);
  // The vertex array records this binding, so it has to be bound first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)),
               d.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  // The stride is 32 bytes, with normals at byte 12 and uvs at byte 24; each pointer call also
  // captures the bound vbo_.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteBuffers(1, &ibo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::Draw(int first, int count) const {
  if (count < 0) count = indexCount_ - first;
  if (count <= 0) return;
  glBindVertexArray(vao_);
  // With an index buffer bound the last argument is a byte offset: first = 6 starts at byte 24.
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(std::uint32_t)));
  glBindVertexArray(0);
}

void GpuMesh::DrawInstanced(int first, int count, int instances) const {
  if (count < 0) count = indexCount_ - first;
  if (count <= 0 || instances <= 0) return;
  glBindVertexArray(vao_);
  glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(std::uint32_t)), instances);
  glBindVertexArray(0);
}

}  // namespace engine
