// View: the camera's matrices and the lighting of one frame, shared by the passes that draw it.
#pragma once

#include <glm/glm.hpp>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class Transform;

struct View {
  int width = 1, height = 1;
  glm::mat4 viewMatrix{1}, projection{1}, viewProj{1};
  Vector3 cameraPosition{}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
  Color skyTop{0.33f, 0.62f, 0.96f, 1}, horizon{0.78f, 0.90f, 0.98f, 1};
  bool solidBackground = false;
  float fogDistance = 0;
  bool hasCamera = false;
  // Light.
  Vector3 toLight{0.4f, 0.8f, -0.45f};
  Color lightColor{1, 0.96f, 0.88f, 1};
  Color ambientSky{0.75f, 0.78f, 0.85f, 1}, ambientGround{0.50f, 0.46f, 0.44f, 1};
  bool shadows = true;
  float shadowStrength = 0.55f, shadowDistance = 40;
  // The part of the screen, in normalised device coordinates (x0, y0, x1, y1), that this view can
  // show: a view through an opening is only seen through it, so what lies outside its rectangle on
  // screen is neither drawn nor shadowed. The whole screen by default.
  glm::vec4 screenRect{-1, -1, 1, 1};
  // Opaque surfaces drawn over this view's scene afterwards (the openings of portals, each showing
  // its own view): a renderer wholly beyond one's plane and inside its outline on screen would be
  // painted over everywhere, so it is left out of the colour pass (it still casts its shadow).
  struct Cover {
    glm::vec4 plane{0};       // a·x + b·y + c·z + d, positive on the camera's side
    glm::vec2 outline[16]{};  // the surface's outline on screen in pixels, convex, counter-clockwise
    int corners = 0;
  };
  static constexpr int kMaxCovers = 4;
  Cover covers[kMaxCovers];
  int coverCount = 0;

  static View From(const Camera* camera, const Light* light, int width, int height);
};

// The model matrix of a transform (position, rotation, lossy scale).
glm::mat4 ModelMatrix(const Transform& t);
// The model matrix a mesh is drawn with: its transform's, or between its last two step poses
// under a DrawInterpolation (engine/render/draw_interpolation.h).
glm::mat4 DrawModelMatrix(const MeshRenderer& r);

}  // namespace engine
