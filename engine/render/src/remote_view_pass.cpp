#include "remote_view_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

#include "engine/core/transform.h"
#include "engine/render/gl_program.h"
#include "gpu_mesh.h"
#include "engine/render/mesh_data.h"
#include "engine/render/remote_view.h"
#include "scene_pass.h"

namespace engine {

namespace {

const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";

// The remote view is a picture of the whole screen: each fragment of the surface shows the pixel
// of that picture at its own place on the screen.
const char* const kSurfaceFragment = R"(
uniform sampler2D uView;
uniform vec2 uScreen;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uView, gl_FragCoord.xy / uScreen).rgb, 1.0); }
)";

glm::mat4 RotationTranslation(Vector3 p, Quaternion q) {
  return glm::translate(glm::mat4(1), glm::vec3(p.x, p.y, p.z)) * glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
}

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// Whether any part of the unit quad under model can be on screen: not all four corners beyond
// the same side of the view volume.
bool QuadInView(const glm::mat4& viewProj, const glm::mat4& model) {
  const glm::vec4 corners[4] = {{-0.5f, -0.5f, 0, 1}, {0.5f, -0.5f, 0, 1}, {0.5f, 0.5f, 0, 1}, {-0.5f, 0.5f, 0, 1}};
  glm::vec4 c[4];
  for (int i = 0; i < 4; ++i) c[i] = viewProj * model * corners[i];
  for (int axis = 0; axis < 3; ++axis) {
    bool allBelow = true, allAbove = true;
    for (const glm::vec4& v : c) {
      allBelow = allBelow && v[axis] < -v.w;
      allAbove = allAbove && v[axis] > v.w;
    }
    if (allBelow || allAbove) return false;
  }
  return true;
}

// The rectangle of the screen (normalised device coordinates, x0, y0, x1, y1) that the unit quad
// under model covers once clipped to the view volume, as GL clips it, widened by `margin`; false
// when nothing of it is left (then the surface draws no pixel and its view is not needed). The
// clipped outline itself goes to `outline` (up to 16 corners, in normalised device coordinates);
// `outlineCorners` is 0 when it could not be worked out.
bool QuadScreenRect(const glm::mat4& viewProj, const glm::mat4& model, glm::vec2 margin, glm::vec4& rect,
                    glm::vec2 (&outline)[16], int& outlineCorners) {
  outlineCorners = 0;
  const glm::vec4 corners[4] = {{-0.5f, -0.5f, 0, 1}, {0.5f, -0.5f, 0, 1}, {0.5f, 0.5f, 0, 1}, {-0.5f, 0.5f, 0, 1}};
  // Sutherland-Hodgman in clip space against the six planes w ± x, w ± y, w ± z ≥ 0.
  glm::vec4 a[16], b[16];
  int n = 4;
  for (int i = 0; i < 4; ++i) a[i] = viewProj * model * corners[i];
  for (int plane = 0; plane < 6 && n > 0; ++plane) {
    const int axis = plane / 2;
    const float sign = plane % 2 ? -1.0f : 1.0f;
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const glm::vec4& p = a[i];
      const glm::vec4& q = a[(i + 1) % n];
      const float dp = p.w + sign * p[axis], dq = q.w + sign * q[axis];
      if (dp >= 0) b[m++] = p;
      if ((dp >= 0) != (dq >= 0)) b[m++] = p + (q - p) * (dp / (dp - dq));
    }
    n = m;
    for (int i = 0; i < n; ++i) a[i] = b[i];
  }
  if (n == 0) return false;
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < n; ++i) {
    if (a[i].w <= 1e-6f) {  // degenerate: keep the whole screen rather than guess
      rect = {-1, -1, 1, 1};
      outlineCorners = 0;
      return true;
    }
    const glm::vec2 ndc(a[i].x / a[i].w, a[i].y / a[i].w);
    lo = glm::min(lo, ndc);
    hi = glm::max(hi, ndc);
    outline[i] = ndc;
  }
  outlineCorners = n;
  lo = glm::clamp(lo - margin, glm::vec2(-1), glm::vec2(1));
  hi = glm::clamp(hi + margin, glm::vec2(-1), glm::vec2(1));
  rect = {lo.x, lo.y, hi.x, hi.y};
  return true;
}

}  // namespace

RemoteViewPass::RemoteViewPass() {
  surface_ = std::make_unique<GLProgram>(kSurfaceVertex, kSurfaceFragment);
  quad_ = std::make_unique<GpuMesh>(MeshData::Quad());
}

RemoteViewPass::~RemoteViewPass() {
  for (Slot& s : slots_) Release(s);
}

void RemoteViewPass::Release(Slot& s) {
  if (s.fbo) glDeleteFramebuffers(1, &s.fbo);
  if (s.color) glDeleteTextures(1, &s.color);
  if (s.depth) glDeleteRenderbuffers(1, &s.depth);
  s.fbo = s.color = s.depth = 0;
  s.width = s.height = 0;
}

void RemoteViewPass::Resize(Slot& s, int width, int height) {
  if (s.fbo && s.width == width && s.height == height) return;
  Release(s);
  s.width = width;
  s.height = height;
  glGenTextures(1, &s.color);
  glBindTexture(GL_TEXTURE_2D, s.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &s.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, s.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &s.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the frame buffer of a portal view is incomplete");
}

View RemoteViewPass::EyeView(const View& main, Vector3 eye, Quaternion rotation, Vector3 clipPoint, Vector3 clipNormal) {
  View v = main;
  v.coverCount = 0;  // no surface is drawn inside a view
  v.cameraPosition = eye;
  v.cameraRight = rotation * Vector3::Right();
  v.cameraUp = rotation * Vector3::Up();
  v.cameraForward = rotation * Vector3::Forward();
  // The camera looks along its +z; GL's eye space looks along −z.
  v.viewMatrix = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(RotationTranslation(eye, rotation));
  // Oblique near plane: the projection's near plane is replaced by the clip plane, in eye space,
  // so that depth stays usable and what lies behind the plane is cut off.
  const Vector3 n = clipNormal.Normalized();
  const glm::vec4 worldPlane(n.x, n.y, n.z, -Vector3::Dot(n, clipPoint));
  const glm::vec4 c = glm::transpose(glm::inverse(v.viewMatrix)) * worldPlane;
  glm::mat4 p = main.projection;
  if (c.w < -0.01f) {
    const glm::vec4 q((Sign(c.x) + p[2][0]) / p[0][0], (Sign(c.y) + p[2][1]) / p[1][1], -1.0f,
                      (1.0f + p[2][2]) / p[3][2]);
    const glm::vec4 m = c * (2.0f / glm::dot(c, q));
    p[0][2] = m.x;
    p[1][2] = m.y;
    p[2][2] = m.z + 1.0f;
    p[3][2] = m.w;
  }
  v.projection = p;
  v.viewProj = v.projection * v.viewMatrix;
  return v;
}

void RemoteViewPass::DrawViews(const View& main, const std::vector<RemoteView*>& surfaces, ScenePass& scene,
                               const std::vector<MeshRenderer*>& renderers, TextureCache& textures,
                               FrameStats& stats) {
  for (Slot& s : slots_) s.drawn = false;
  if (!main.hasCamera || surfaces.empty()) return;
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);

  order_.clear();
  for (RemoteView* r : surfaces) {
    const Vector3 c = r->SurfaceTransform().Position();
    order_.push_back({Vector3::Distance(c, main.cameraPosition), r});
  }
  std::stable_sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  const Quaternion cameraRotation = Quaternion::LookRotation(main.cameraForward, main.cameraUp);
  int used = 0;
  for (const auto& [distance, r] : order_) {
    if (used == kMaxViews) break;
    const Vector2 size = r->SurfaceSize();
    const glm::mat4 model = glm::scale(ModelMatrix(r->SurfaceTransform()), glm::vec3(size.x, size.y, 1));
    if (!QuadInView(main.viewProj, model)) continue;
    // The picture is only seen through the opening, at the same place on the screen: what falls
    // outside the opening's rectangle is neither drawn nor casts a shadow there.
    const glm::vec2 margin(4.0f / static_cast<float>(main.width), 4.0f / static_cast<float>(main.height));
    glm::vec4 rect;
    glm::vec2 outline[16];
    int corners = 0;
    if (!QuadScreenRect(main.viewProj, model, margin, rect, outline, corners)) continue;
    RemoteView::Eye eye;
    if (!r->RemoteEye(main.cameraPosition, cameraRotation, eye)) continue;
    Slot& s = slots_[used++];
    Resize(s, main.width, main.height);
    s.surfaceModel = model;
    s.drawn = true;
    s.cover = View::Cover{};
    if (corners >= 3) SetCover(main, model, outline, corners, s.cover);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    glViewport(0, 0, s.width, s.height);
    glClearColor(main.horizon.r, main.horizon.g, main.horizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    View v = EyeView(main, eye.position, eye.rotation, eye.clipPoint, eye.clipNormal);
    v.screenRect = rect;
    scene.Draw(v, renderers, textures, stats);
    stats.remoteViews += 1;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, main.width, main.height);
}

void RemoteViewPass::SetCover(const View& main, const glm::mat4& model, const glm::vec2 (&outline)[16], int corners,
                              View::Cover& cover) {
  // The surface's plane, turned so that the camera's side is positive; a camera (almost) in the
  // plane sees the surface edge on, and nothing is covered.
  glm::vec3 n = glm::vec3(model[2]);
  const float length = glm::length(n);
  if (length < 1e-6f) return;
  n /= length;
  const glm::vec3 at(model[3]);
  const glm::vec3 camera(main.cameraPosition.x, main.cameraPosition.y, main.cameraPosition.z);
  float side = glm::dot(n, camera - at);
  if (std::fabs(side) < 1e-3f) return;
  if (side < 0) n = -n;
  glm::vec2 px[16];
  float area = 0;
  for (int i = 0; i < corners; ++i)
    px[i] = {(outline[i].x + 1) * 0.5f * static_cast<float>(main.width),
             (outline[i].y + 1) * 0.5f * static_cast<float>(main.height)};
  for (int i = 0; i < corners; ++i) {
    const glm::vec2 p = px[i], q = px[(i + 1) % corners];
    area += p.x * q.y - q.x * p.y;
  }
  if (std::fabs(area) < 1.0f) return;
  for (int i = 0; i < corners; ++i) cover.outline[i] = area > 0 ? px[i] : px[corners - 1 - i];
  cover.plane = glm::vec4(n, -glm::dot(n, at));
  cover.corners = corners;
}

void RemoteViewPass::CoverWithSurfaces(View& main) const {
  main.coverCount = 0;
  for (const Slot& s : slots_)
    if (s.drawn && s.cover.corners >= 3 && main.coverCount < View::kMaxCovers) main.covers[main.coverCount++] = s.cover;
}

void RemoteViewPass::DrawSurfaces(const View& main, FrameStats& stats) {
  bool any = false;
  for (const Slot& s : slots_) any = any || s.drawn;
  if (!any) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  surface_->Use();
  glUniformMatrix4fv(surface_->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(main.viewProj));
  glUniform2f(surface_->Uniform("uScreen"), static_cast<float>(main.width), static_cast<float>(main.height));
  glUniform1i(surface_->Uniform("uView"), 0);
  glActiveTexture(GL_TEXTURE0);
  for (const Slot& s : slots_) {
    if (!s.drawn) continue;
    glBindTexture(GL_TEXTURE_2D, s.color);
    glUniformMatrix4fv(surface_->Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(s.surfaceModel));
    quad_->Draw();
    stats.drawCalls += 1;
    stats.triangles += 2;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
