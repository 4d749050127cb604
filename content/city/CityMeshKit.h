#pragma once
// Helpers that append flat-shaded pieces to a Mesh while the city is built:
// ground rectangles that follow the plan's heights (split on every street
// line so neighbouring pieces meet without cracks), walls between two
// ground profiles, and boxes with facade texture coordinates in metres.
// Every piece is wound with its front face outward (see platform Mesh.h).
#include "content/city/CityPlan.h"
#include "platform/render/Mesh.h"

#include <functional>

namespace content::city {

using UvFn = std::function<platform::Vec2(float x, float z)>;

class CityMeshKit {
 public:
  // One triangle pair a-b-c, a-c-d; the normal is (b - a) x (c - a).
  static void Quad(platform::render::Mesh& m, const platform::Vec3& a, const platform::Vec3& b, const platform::Vec3& c,
                   const platform::Vec3& d, const platform::Vec2& ua, const platform::Vec2& ub,
                   const platform::Vec2& uc, const platform::Vec2& ud,
                   const platform::Vec4& color = platform::Vec4(1.0f));
  // The rectangle on the ground at plan height + `lift`, facing up.
  static void GroundRect(platform::render::Mesh& m, const CityPlan& plan, const Rect& r, float lift, const UvFn& uv,
                         const platform::Vec4& color = platform::Vec4(1.0f), float maxStep = 6.0f);
  // A vertical strip from ground point p to q between plan height + `lowLift`
  // and plan height + `highLift`; faces up x (q - p).
  static void GroundWall(platform::render::Mesh& m, const CityPlan& plan, platform::Vec2 p, platform::Vec2 q,
                         float lowLift, float highLift, const platform::Vec4& color = platform::Vec4(1.0f));
  // A box from `lo` to `hi`: side walls into `walls` with uv in metres
  // divided by `tile` (u along the wall, v up from lo.y + vStart), the top
  // into `roof` (when not null) with uv in metres / roofTile.
  static void Box(platform::render::Mesh& walls, platform::render::Mesh* roof, const platform::Vec3& lo,
                  const platform::Vec3& hi, const platform::Vec2& tile, float vStart, float roofTile,
                  const platform::Vec4& color = platform::Vec4(1.0f));
  // Triangle index list of a mesh as 32-bit ints (navigation surfaces).
  static std::vector<int> IntIndices(const platform::render::Mesh& m);
};

}  // namespace content::city
