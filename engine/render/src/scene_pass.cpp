#include "scene_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/game_object.h"
#include "engine/render/gl_program.h"
#include "gpu_mesh.h"
#include "shaders.h"
#include "texture.h"

namespace engine {

namespace {
// The six planes of a view-projection's volume, each (a, b, c, d) with a·x + b·y + c·z + d ≥ 0
// inside, normalised so that distances are in metres.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  }
  bool Touches(const glm::vec3& c, float r) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
  // Whether the sphere, swept `reach` metres along `dir`, can touch the volume: the shadow a caster
  // throws along the light. A plane whose inside lies along the light is crossed by the sweep, so
  // only the planes that the sweep moves away from can rule it out.
  bool SweepTouches(const glm::vec3& c, float r, const glm::vec3& dir, float reach) const {
    for (const glm::vec4& p : planes) {
      const float d = glm::dot(glm::vec3(p), c) + p.w;
      const float end = d + reach * glm::dot(glm::vec3(p), dir);
      if (d < -r && end < -r) return false;
    }
    return true;
  }
};

// The view-projection narrowed to a rectangle of the screen (in normalised device coordinates):
// what maps into the rectangle maps to the whole of the narrowed volume. For culling only.
glm::mat4 Narrowed(const glm::mat4& viewProj, const glm::vec4& rect) {
  if (rect == glm::vec4(-1, -1, 1, 1)) return viewProj;
  const float sx = 2.0f / std::max(rect.z - rect.x, 1e-4f), sy = 2.0f / std::max(rect.w - rect.y, 1e-4f);
  glm::mat4 crop(1);
  crop[0][0] = sx;
  crop[1][1] = sy;
  crop[3][0] = -(rect.x + rect.z) * 0.5f * sx;
  crop[3][1] = -(rect.y + rect.w) * 0.5f * sy;
  return crop * viewProj;
}

// How far along the light a shadow is followed: the depth of the light's box.
constexpr float kShadowReach = 300.0f;

// Whether a surface drawn over the view afterwards paints over every pixel the sphere can reach:
// the sphere lies wholly beyond the surface's plane (with room to spare for the depth buffer's
// rounding) and the box around it projects inside the surface's outline (a convex outline holds
// the projection of the box when it holds its corners), a few pixels in from its edges.
bool Covered(const View& v, const glm::vec3& c, float r) {
  constexpr float kDepthRoom = 0.1f;  // metres
  constexpr float kEdgeRoom = 3.0f;   // pixels
  for (int k = 0; k < v.coverCount; ++k) {
    const View::Cover& cover = v.covers[k];
    if (glm::dot(glm::vec3(cover.plane), c) + cover.plane.w > -(r + kDepthRoom)) continue;
    bool inside = true;
    for (int corner = 0; corner < 8 && inside; ++corner) {
      const glm::vec3 p = c + r * glm::vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
      const glm::vec4 clip = v.viewProj * glm::vec4(p, 1);
      if (clip.w <= 1e-4f) {
        inside = false;
        break;
      }
      const glm::vec2 px((clip.x / clip.w + 1) * 0.5f * static_cast<float>(v.width),
                         (clip.y / clip.w + 1) * 0.5f * static_cast<float>(v.height));
      for (int i = 0; i < cover.corners && inside; ++i) {
        const glm::vec2 a = cover.outline[i], b = cover.outline[(i + 1) % cover.corners];
        const glm::vec2 edge = b - a;
        const float length = glm::length(edge);
        if (length < 1e-6f) continue;
        // Left of a counter-clockwise edge is inside.
        inside = (edge.x * (px.y - a.y) - edge.y * (px.x - a.x)) / length >= kEdgeRoom;
      }
    }
    if (inside) return true;
  }
  return false;
}

float MaxAbs(Vector3 v) { return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z))); }
}  // namespace

ScenePass::ScenePass() {
  lit_ = std::make_unique<GLProgram>(shaders::kLitVertex, shaders::kLitFragment);
  depth_ = std::make_unique<GLProgram>(shaders::kDepthVertex, shaders::kDepthFragment);
  sky_ = std::make_unique<GLProgram>(shaders::kSkyVertex, shaders::kSkyFragment);
  glGenVertexArrays(1, &emptyVao_);

  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ScenePass::~ScenePass() {
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTexture_);
  glDeleteVertexArrays(1, &emptyVao_);
}

const GpuMesh* ScenePass::MeshFor(MeshRenderer& r) {
  if (r.mesh == MeshKind::Custom) {
    const MeshData* d = r.CustomMesh();
    if (!d || d->indices.empty()) return nullptr;
    CustomEntry& e = custom_[r.GetInstanceID()];
    e.seen = true;
    if (!e.mesh || e.version != r.MeshVersion() || e.data != d) {
      e.mesh = std::make_unique<GpuMesh>(*d);
      e.version = r.MeshVersion();
      e.data = d;
    }
    return e.mesh.get();
  }
  auto& slot = primitives_[r.mesh];
  if (!slot) {
    switch (r.mesh) {
      case MeshKind::Box: slot = std::make_unique<GpuMesh>(MeshData::Box()); break;
      case MeshKind::Sphere: slot = std::make_unique<GpuMesh>(MeshData::Sphere()); break;
      case MeshKind::Capsule: slot = std::make_unique<GpuMesh>(MeshData::Capsule()); break;
      case MeshKind::Cylinder: slot = std::make_unique<GpuMesh>(MeshData::Cylinder()); break;
      case MeshKind::Plane: slot = std::make_unique<GpuMesh>(MeshData::Plane()); break;
      case MeshKind::Quad: slot = std::make_unique<GpuMesh>(MeshData::Quad()); break;
      case MeshKind::Custom: break;
    }
  }
  return slot.get();
}

void ScenePass::DrawSky(const View& v, FrameStats& stats) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  sky_->Use();
  const Color top = v.solidBackground ? v.horizon : v.skyTop;
  glUniform3f(sky_->Uniform("uTop"), top.r, top.g, top.b);
  glUniform3f(sky_->Uniform("uHorizon"), v.horizon.r, v.horizon.g, v.horizon.b);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  stats.drawCalls += 1;
  stats.triangles += 1;
}

glm::mat4 ScenePass::DrawShadowMap(const View& v, const std::vector<Item>& items, FrameStats& stats) {
  // The shadow map is only read where the view shows something, so a caster counts only if its
  // shadow, thrown away from the light, can reach the view's volume.
  const Frustum seen(Narrowed(v.viewProj, v.screenRect));
  const glm::vec3 away(-v.toLight.x, -v.toLight.y, -v.toLight.z);
  // An orthographic box along the light around the part of the scene in front of the camera,
  // moved in whole shadow-map texels so that shadows do not shimmer as the camera moves.
  const float radius = v.shadowDistance * 0.5f;
  const Vector3 centre = v.cameraPosition + v.cameraForward * radius;
  const glm::vec3 L(v.toLight.x, v.toLight.y, v.toLight.z);
  const glm::vec3 up = std::fabs(L.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 lightView = glm::lookAt(glm::vec3(0), -L, up);
  glm::vec4 c = lightView * glm::vec4(centre.x, centre.y, centre.z, 1);
  const float texel = 2 * radius / static_cast<float>(shadowSize_);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const glm::mat4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - 150.0f, -c.z + 150.0f);
  const glm::mat4 lightViewProj = proj * lightView;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  depth_->Use();
  glUniformMatrix4fv(depth_->Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  const Item* last = nullptr;
  const Frustum volume(lightViewProj);
  std::vector<const Item*>& batch = shadowBatch_;
  batch.clear();
  for (const Item& it : items) {
    if (!it.renderer->castShadows || it.material->color.a < 0.5f) continue;
    if (!volume.Touches(it.centre, it.radius)) continue;
    if (!seen.SweepTouches(it.centre, it.radius, away, kShadowReach)) continue;
    // Extra materials drawn over the same sub-mesh cast no second shadow; other sub-meshes do.
    if (last && it.renderer == last->renderer && it.range.firstIndex == last->range.firstIndex &&
        it.range.indexCount == last->range.indexCount)
      continue;
    last = &it;
    batch.push_back(&it);
  }
  // The nearest depth wins whatever the order, so casters are grouped by what they draw.
  std::stable_sort(batch.begin(), batch.end(), [](const Item* a, const Item* b) {
    if (a->mesh != b->mesh) return a->mesh->SortKey() < b->mesh->SortKey();
    if (a->range.firstIndex != b->range.firstIndex) return a->range.firstIndex < b->range.firstIndex;
    return a->range.indexCount < b->range.indexCount;
  });
  constexpr int kPerCall = 32;  // the size of the depth shader's uModels
  glm::mat4 models[kPerCall];
  const GLint modelsAt = depth_->Uniform("uModels");
  for (size_t i = 0; i < batch.size();) {
    const Item& first = *batch[i];
    int n = 0;
    while (i < batch.size() && n < kPerCall && batch[i]->mesh == first.mesh &&
           batch[i]->range.firstIndex == first.range.firstIndex && batch[i]->range.indexCount == first.range.indexCount)
      models[n++] = batch[i++]->model;
    glUniformMatrix4fv(modelsAt, n, GL_FALSE, glm::value_ptr(models[0]));
    first.mesh->DrawInstanced(first.range.firstIndex, first.range.indexCount, n);
    stats.drawCalls += 1;
    stats.shadowDrawCalls += 1;
    stats.triangles += first.range.indexCount / 3 * n;
  }
  return lightViewProj;
}

void ScenePass::DrawItems(const std::vector<Item>& items, TextureCache& textures, FrameStats& stats) {
  constexpr int kPerCall = 16;  // the size of the lit shader's uModels
  glm::mat4 models[kPerCall];
  glm::mat3 normals[kPerCall];
  const GLint modelsAt = lit_->Uniform("uModels"), normalsAt = lit_->Uniform("uNormalMatrices");
  for (size_t i = 0; i < items.size();) {
    const Item& it = items[i];
    int n = 0;
    while (i < items.size() && n < kPerCall) {
      const Item& o = items[i];
      if (n > 0 && (o.mesh != it.mesh || o.range.firstIndex != it.range.firstIndex ||
                    o.range.indexCount != it.range.indexCount || o.renderer->receiveShadows != it.renderer->receiveShadows ||
                    !(*o.material == *it.material)))
        break;
      models[n] = o.model;
      normals[n] = glm::transpose(glm::inverse(glm::mat3(o.model)));
      ++n;
      ++i;
    }
    const Material& m = *it.material;
    const Texture* tex = m.mainTexture.empty() ? nullptr : textures.Get(m.mainTexture);
    (tex ? *tex : textures.White()).Bind(0);
    glUniformMatrix4fv(modelsAt, n, GL_FALSE, glm::value_ptr(models[0]));
    glUniformMatrix3fv(normalsAt, n, GL_FALSE, glm::value_ptr(normals[0]));
    glUniform4f(lit_->Uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform2f(lit_->Uniform("uUvOffset"), m.mainTextureOffset.x, m.mainTextureOffset.y);
    glUniform2f(lit_->Uniform("uUvScale"), m.mainTextureScale.x, m.mainTextureScale.y);
    glUniform1i(lit_->Uniform("uUnlit"), m.unlit ? 1 : 0);
    glUniform1i(lit_->Uniform("uReceiveShadows"), it.renderer->receiveShadows ? 1 : 0);
    it.mesh->DrawInstanced(it.range.firstIndex, it.range.indexCount, n);
    stats.drawCalls += 1;
    stats.triangles += it.range.indexCount / 3 * n;
  }
}

void ScenePass::Draw(const View& v, const std::vector<MeshRenderer*>& renderers, TextureCache& textures,
                     FrameStats& stats) {
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  DrawSky(v, stats);
  if (!v.hasCamera) return;

  for (auto& [id, e] : custom_) e.seen = false;
  // Kept between frames so that a steady frame allocates nothing.
  std::vector<Item>& opaque = opaque_;
  std::vector<Item>& translucent = translucent_;
  std::vector<Item>& casters = casters_;
  opaque.clear();
  translucent.clear();
  casters.clear();
  const Frustum view(Narrowed(v.viewProj, v.screenRect));
  // Casters may lie outside the view and still throw a shadow into it: they are kept for the
  // shadow pass, and only what the camera sees is drawn in colour.
  for (MeshRenderer* r : renderers) {
    if (r->materials.empty()) continue;
    const GpuMesh* mesh = MeshFor(*r);
    if (!mesh) continue;
    const glm::mat4 model = DrawModelMatrix(*r);
    const Vector3 c = r->transform().TransformPoint(r->LocalBoundsCentre());
    const glm::vec3 centre(c.x, c.y, c.z);
    const float radius = r->LocalBoundsRadius() * MaxAbs(r->transform().LossyScale());
    const bool visible = view.Touches(centre, radius) && !Covered(v, centre, radius);
    const float dist = Vector3::Distance(r->transform().Position(), v.cameraPosition);
    const SubMesh whole{0, mesh->IndexCount()};
    const bool split = r->mesh == MeshKind::Custom && !r->SubMeshes().empty();
    const SubMesh* ranges = split ? r->SubMeshes().data() : &whole;
    const size_t rangeCount = split ? r->SubMeshes().size() : 1;
    for (size_t i = 0; i < r->materials.size(); ++i) {
      Item it{r, mesh, &r->materials[i], ranges[std::min(i, rangeCount - 1)], model, dist, centre, radius};
      const bool solid = r->materials[i].color.a >= 0.999f;
      if (solid) casters.push_back(it);
      if (visible) (solid ? opaque : translucent).push_back(it);
    }
  }
  for (auto it = custom_.begin(); it != custom_.end();) it = it->second.seen ? std::next(it) : custom_.erase(it);

  glm::mat4 lightViewProj(1);
  const bool shadows = v.shadows && v.shadowStrength > 0;
  if (shadows) {
    lightViewProj = DrawShadowMap(v, casters, stats);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, v.width, v.height);
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  lit_->Use();
  glUniformMatrix4fv(lit_->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(v.viewProj));
  glUniformMatrix4fv(lit_->Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  glUniform3f(lit_->Uniform("uToLight"), v.toLight.x, v.toLight.y, v.toLight.z);
  glUniform3f(lit_->Uniform("uLightColor"), v.lightColor.r, v.lightColor.g, v.lightColor.b);
  glUniform3f(lit_->Uniform("uAmbientSky"), v.ambientSky.r, v.ambientSky.g, v.ambientSky.b);
  glUniform3f(lit_->Uniform("uAmbientGround"), v.ambientGround.r, v.ambientGround.g, v.ambientGround.b);
  glUniform1f(lit_->Uniform("uShadowStrength"), shadows ? v.shadowStrength : 0.0f);
  glUniform1f(lit_->Uniform("uShadowTexel"), 1.0f / static_cast<float>(shadowSize_));
  glUniform3f(lit_->Uniform("uCameraPos"), v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z);
  glUniform3f(lit_->Uniform("uFogColor"), v.horizon.r, v.horizon.g, v.horizon.b);
  glUniform1f(lit_->Uniform("uFogDistance"), v.fogDistance);
  glUniform1i(lit_->Uniform("uTexture"), 0);
  glUniform1i(lit_->Uniform("uShadowMap"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);

  glDisable(GL_BLEND);
  // Opaque items are grouped by what they draw, so that more of them share a call. Each
  // renderer's own materials keep their order (a later one is drawn over an earlier one on the
  // same surface): the first key is the material's place on its renderer.
  std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
    const auto slot = [](const Item& it) { return it.material - it.renderer->materials.data(); };
    if (slot(a) != slot(b)) return slot(a) < slot(b);
    if (a.mesh != b.mesh) return a.mesh->SortKey() < b.mesh->SortKey();
    if (a.range.firstIndex != b.range.firstIndex) return a.range.firstIndex < b.range.firstIndex;
    if (a.range.indexCount != b.range.indexCount) return a.range.indexCount < b.range.indexCount;
    if (a.renderer->receiveShadows != b.renderer->receiveShadows) return b.renderer->receiveShadows;
    const Material &m = *a.material, &n = *b.material;
    return std::tie(m.color.r, m.color.g, m.color.b, m.color.a, m.mainTexture, m.mainTextureOffset.x,
                    m.mainTextureOffset.y, m.mainTextureScale.x, m.mainTextureScale.y, m.unlit) <
           std::tie(n.color.r, n.color.g, n.color.b, n.color.a, n.mainTexture, n.mainTextureOffset.x,
                    n.mainTextureOffset.y, n.mainTextureScale.x, n.mainTextureScale.y, n.unlit);
  });
  DrawItems(opaque, textures, stats);
  if (!translucent.empty()) {
    std::stable_sort(translucent.begin(), translucent.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawItems(translucent, textures, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine
