#pragma once
// Procedural meshes for the city, its props and its people. Every solid is
// closed, wound with front faces outward (see Mesh.h) and has unit normals;
// sizes are in metres and shapes are centred on the origin unless stated.
// Texture coordinates: (0, 0) is the bottom left of the image as seen from
// outside the surface, v runs up walls.
#include "platform/render/Mesh.h"

#include <vector>

namespace platform::render {

enum class HumanoidPart { Head, Torso, UpperArm, LowerArm, UpperLeg, LowerLeg, Hand, Foot };

class MeshBuilder {
 public:
  static MeshPtr Box(const Vec3& size = Vec3(1.0f));
  // Upright (along y), centred.
  static MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
  // Upright; `height` is the total height including the two caps.
  static MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 8);
  static MeshPtr Sphere(float radius = 0.5f, int segments = 16, int rings = 12);
  // Flat in x/z facing +y, divided into cells (uv 0..1 over the whole plane).
  static MeshPtr Plane(float width = 10.0f, float depth = 10.0f, int cellsX = 1, int cellsZ = 1);
  // A simple polygon in the x/z plane (either turning sense, no self
  // crossings) extruded from y = 0 up to `height`. Null with a log line when
  // the outline is degenerate.
  static MeshPtr ExtrudedOutline(const std::vector<Vec2>& outline, float height);
  // One body part of a figure about 1.8 m tall scaled by `scale`. Limbs hang
  // down from their joint at the origin; the torso stands on its origin (the
  // hips); the head sits on its origin (the neck).
  static MeshPtr Humanoid(HumanoidPart part, float scale = 1.0f);
  // A whole standing figure in one mesh, feet at the origin (crowds, far LOD).
  static MeshPtr HumanoidFigure(float height = 1.8f);
};

}  // namespace platform::render
