// MeshRenderer: draws a mesh at its object's transform with a list of materials. The mesh is one
// of the primitives or one set from code (a slide's tube); sub-mesh i uses materials[i], and
// materials beyond the sub-meshes draw the last sub-mesh again, over it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/draw_interpolation.h"
#include "engine/scene/component_registry.h"

namespace engine {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane, Quad, Custom };
template <>
struct EnumNames<MeshKind> {
  static const std::vector<std::pair<std::string, MeshKind>>& Values();
};

struct SubMesh {
  int firstIndex = 0;
  int indexCount = 0;
};

class MeshRenderer : public Component {
 public:
  MeshKind mesh = MeshKind::Box;
  std::vector<Material> materials{Material{}};
  bool castShadows = true;
  bool receiveShadows = true;

  static void Describe(ComponentType<MeshRenderer>& t);

  // The first material (added when the list is empty).
  Material& material();
  // Replaces the mesh by one made in code; normals may be empty (computed), uvs too.
  // submeshes: index ranges; empty means one sub-mesh of all indices.
  void SetMesh(std::vector<Vector3> vertices, std::vector<Vector3> normals, std::vector<std::uint32_t> indices,
               std::vector<Vector2> uvs = {}, std::vector<SubMesh> submeshes = {});
  void SetMesh(MeshData data, std::vector<SubMesh> submeshes = {});

  // The renderer's side.
  const MeshData* CustomMesh() const { return custom_.get(); }
  const std::vector<SubMesh>& SubMeshes() const { return submeshes_; }
  std::uint32_t MeshVersion() const { return meshVersion_; }
  // A sphere around the mesh in its own space (for culling).
  Vector3 LocalBoundsCentre() const;
  float LocalBoundsRadius() const;
  // Its poses after the last fixed steps, kept by a DrawInterpolation above it.
  StepPoses& DrawPoseRecord() const { return drawPoses_; }

 private:
  std::shared_ptr<const MeshData> custom_;  // shared between copies of the object
  std::vector<SubMesh> submeshes_;
  std::uint32_t meshVersion_ = 0;
  Vector3 customCentre_{};
  float customRadius_ = 0;
  mutable StepPoses drawPoses_;
};

}  // namespace engine
