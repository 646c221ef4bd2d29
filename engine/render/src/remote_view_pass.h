// RemoteViewPass: draws the views of the frame's RemoteView surfaces. DrawViews runs before the
// frame's scene pass and renders the scene once for each surface that the main camera sees, into
// a texture of its own; DrawSurfaces runs after the opaque scene and lays each texture onto its
// surface, depth-tested against the scene; CoverWithSurfaces, between the two, tells the main
// view's scene pass which surfaces will paint over what lies behind them. Surfaces are not drawn inside the remote views
// themselves (a portal seen through a portal shows as its frame only). At most kMaxViews
// surfaces are drawn a frame, nearest first.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/frame_stats.h"
#include "engine/math/quaternion.h"
#include "view.h"

namespace engine {

class GLProgram;
class GpuMesh;
class MeshRenderer;
class RemoteView;
class ScenePass;
class TextureCache;

class RemoteViewPass {
 public:
  static constexpr int kMaxViews = 4;

  RemoteViewPass();
  ~RemoteViewPass();
  RemoteViewPass(const RemoteViewPass&) = delete;
  RemoteViewPass& operator=(const RemoteViewPass&) = delete;

  // Leaves the frame buffer that was bound when it was called bound again, with its viewport.
  void DrawViews(const View& main, const std::vector<RemoteView*>& surfaces, ScenePass& scene,
                 const std::vector<MeshRenderer*>& renderers, TextureCache& textures, FrameStats& stats);
  // After DrawViews: hands the main view the surfaces that will be drawn over it (View::covers).
  void CoverWithSurfaces(View& main) const;
  void DrawSurfaces(const View& main, FrameStats& stats);

  // The view a surface's camera sees: the main view moved to the eye, with an oblique near plane
  // along the eye's clip plane (left as it is when the eye stands almost on that plane).
  static View EyeView(const View& main, Vector3 eyePosition, Quaternion eyeRotation, Vector3 clipPoint,
                      Vector3 clipNormal);

 private:
  struct Slot {
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    glm::mat4 surfaceModel{1};
    bool drawn = false;
    View::Cover cover;  // corners 0: covers nothing this frame
  };
  // The cover of a surface drawn over the main view: its plane and its outline (normalised device
  // coordinates) in pixels, counter-clockwise; left empty when the surface is seen edge on.
  static void SetCover(const View& main, const glm::mat4& model, const glm::vec2 (&outline)[16], int corners,
                       View::Cover& cover);
  void Resize(Slot& s, int width, int height);
  void Release(Slot& s);

  std::unique_ptr<GLProgram> surface_;
  std::unique_ptr<GpuMesh> quad_;
  Slot slots_[kMaxViews];
  std::vector<std::pair<float, RemoteView*>> order_;  // this frame's visible surfaces, reused
};

}  // namespace engine
