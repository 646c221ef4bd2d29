/*
 * Collects coloured quads as plain triangles on the CPU, then uploads and draws them all in one
 * call. Draw empties the list and lets each layer call back into Quad, then turns each particle
 * into a camera-facing quad through the same method. It expects a current GL context, as do the
 * constructor and destructor.
 */
#include "world_quads.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/math/mathf.h"
#include "engine/render/gl_program.h"
#include "engine/render/particle_burst.h"
#include "shaders.h"

namespace engine {

// The vertex array remembers the buffer bound while the attributes are set. Position is attribute
// 0; colour is attribute 3 and starts after three floats.
WorldQuads::WorldQuads() {
  program_ = std::make_unique<GLProgram>(shaders::kColorVertex, shaders::kColorFragment);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
}

WorldQuads::~WorldQuads() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

// The corners must run around the outline: the two triangles a b c and a c d share the diagonal a
// to c.
void WorldQuads::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color k) {
  for (const Vector3& p : {a, b, c, a, c, d}) vertices_.push_back({p.x, p.y, p.z, k.r, k.g, k.b, k.a});
}

void WorldQuads::Draw(const View& v, const std::vector<ParticleBurst*>& bursts, const std::vector<RenderLayer*>& layers,
                      FrameStats& stats) {
  if (!v.hasCamera) return;
  vertices_.clear();
  for (const RenderLayer* layer : layers) layer->AddWorldQuads(*this);
  for (const ParticleBurst* b : bursts)
    for (const Particle& p : b->Particles()) {
      // A particle without a positive life counts as fully aged, which avoids dividing by zero.
      const float k = p.life > 0 ? Mathf::Clamp01(p.age / p.life) : 1.0f;
      // Shrinks to half size over its life: size 2 gives a half extent of 1 at birth and 0.5 at
      // the end.
      const float half = 0.5f * p.size * (1.0f - 0.5f * k);
      const float ang = p.angle * Mathf::kDeg2Rad;
      // The camera's right and up axes turned by the particle's angle, so it spins within the
      // screen plane.
      const Vector3 r = (v.cameraRight * std::cos(ang) + v.cameraUp * std::sin(ang)) * half;
      const Vector3 u = (v.cameraUp * std::cos(ang) - v.cameraRight * std::sin(ang)) * half;
      Color c = p.color;
      // Fades slowly at first: 0.75 of the alpha is left at half life, none at the end.
      c.a *= 1.0f - k * k;
      Quad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, c);
    }
  if (vertices_.empty()) return;
  glEnable(GL_DEPTH_TEST);
  // Meshes still hide the quads, but the quads do not hide one another.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_->Use();
  glUniformMatrix4fv(program_->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(v.viewProj));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  // A depth clear is masked by this flag too, so leaving it off would break later clears.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  stats.drawCalls += 1;
  stats.triangles += static_cast<int>(vertices_.size() / 3);
}

}  // namespace engine
