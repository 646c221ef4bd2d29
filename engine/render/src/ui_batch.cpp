/*
 * Gathers interface quads in memory and draws them in as few calls as their textures and order
 * allow. Begin sets the screen size and empties the lists, Rect and Glyph turn shapes into
 * vertices through Push, and End uploads everything and draws run by run. Quads keep their
 * submission order, so later ones paint over earlier ones. Images and glyph atlases use separate
 * texture units, which lets text and pictures share a run.
 */
#include "ui_batch.h"

#include <epoxy/gl.h>

#include "engine/render/gl_program.h"
#include "shaders.h"

namespace engine {

UIBatch::UIBatch() {
  program_ = std::make_unique<GLProgram>(shaders::kUiVertex, shaders::kUiFragment);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  // Offsets count floats: 2 + 4 + 2 + 4 + 2 make 14 per vertex. They must follow the field order
  // of Vertex and the locations in kUiVertex.
  auto at = [](size_t floats) { return reinterpret_cast<void*>(floats * sizeof(float)); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, at(2));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(6));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(8));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(12));
  glBindVertexArray(0);
}

UIBatch::~UIBatch() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void UIBatch::Begin(int w, int h) {
  // At least 1, because the vertex shader divides by the screen size.
  width_ = w > 0 ? w : 1;
  height_ = h > 0 ? h : 1;
  vertices_.clear();
  runs_.clear();
}

// A texture name of 0 fits any run. Image 5, then a glyph from atlas 9, share one run; image 6
// after them starts another.
void UIBatch::Push(const Vertex (&q)[4], unsigned image, unsigned atlas) {
  Run* r = runs_.empty() ? nullptr : &runs_.back();
  const bool fits = r && (image == 0 || r->image == 0 || r->image == image) && (atlas == 0 || r->atlas == 0 || r->atlas == atlas);
  if (!fits) {
    runs_.push_back({image, atlas, vertices_.size(), 0});
    // Taken again after push_back, which may have moved the elements.
    r = &runs_.back();
  }
  if (image) r->image = image;
  if (atlas) r->atlas = atlas;
  for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(q[i]);
  runs_.back().count += 6;
}

// d is the part of full to draw. Local coordinates are measured from the centre of full, so a cut
// shape keeps its original corners; the texture coordinates span d.
void UIBatch::Rect(const engine::Rect& full, const engine::Rect& d, Color c, float radius, unsigned texture,
                   float u0, float v0, float u1, float v1) {
  if (d.width <= 0 || d.height <= 0 || c.a <= 0) return;
  const float cx = full.x + full.width * 0.5f, cy = full.y + full.height * 0.5f;
  const float hw = full.width * 0.5f, hh = full.height * 0.5f;
  // Limits the radius to the shorter half side: 30 on a 100 by 40 rectangle becomes 20.
  const float r = radius < hw && radius < hh ? radius : (hw < hh ? hw : hh);
  auto v = [&](float x, float y, float u, float vv) {
    return Vertex{x, y, x - cx, y - cy, hw, hh, u, vv, c.r, c.g, c.b, c.a, r, 0};
  };
  const Vertex q[4] = {v(d.x, d.y, u0, v0), v(d.x + d.width, d.y, u1, v0), v(d.x + d.width, d.y + d.height, u1, v1),
                       v(d.x, d.y + d.height, u0, v1)};
  Push(q, texture, 0);
}

void UIBatch::Glyph(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c,
                    unsigned atlas) {
  // Radius 0 skips the rounding, so the local values are mere fillers; the final 1 selects the
  // atlas.
  auto v = [&](float x, float y, float u, float vv) { return Vertex{x, y, 0, 0, 1, 1, u, vv, c.r, c.g, c.b, c.a, 0, 1}; };
  const Vertex q[4] = {v(x0, y0, u0, v0), v(x1, y0, u1, v0), v(x1, y1, u1, v1), v(x0, y1, u0, v1)};
  Push(q, 0, atlas);
}

// Returns the number of draw calls; an empty batch returns 0 and leaves the GL state untouched.
int UIBatch::End() {
  if (vertices_.empty()) return 0;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 over an empty target stores 0.5, not
  // 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_->Use();
  glUniform2f(program_->Uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(program_->Uniform("uTexture"), 0);
  glUniform1i(program_->Uniform("uAtlas"), 1);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  for (const Run& r : runs_) {
    // A unit no quad of the run reads keeps whatever it had; the first run binds both.
    glActiveTexture(GL_TEXTURE1);
    if (r.atlas) glBindTexture(GL_TEXTURE_2D, r.atlas);
    glActiveTexture(GL_TEXTURE0);
    if (r.image) glBindTexture(GL_TEXTURE_2D, r.image);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  // Depth clears obey this mask too, so it must be on again. Depth testing stays off and blending
  // on for whatever draws next.
  glDepthMask(GL_TRUE);
  const int calls = static_cast<int>(runs_.size());
  vertices_.clear();
  runs_.clear();
  return calls;
}

}  // namespace engine
