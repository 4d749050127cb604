// Procedural meshes: closed, consistently wound with front faces outward,
// unit normals that agree with the faces, and the expected volume.
#include "platform/core/Log.h"
#include "platform/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

using namespace platform;
using namespace platform::render;

namespace {

// Builds meshes and checks their geometry by calculation alone, with no window or GL. The helpers
// work on raw positions and indices: welding gives corners at one place a common id, the edge
// check uses those ids to prove a surface closed, and the signed volume then tells outward from
// inward. That order matters, since the volume means something only for a closed mesh. The tests
// apply these helpers to solids, body parts, a flat plane and appended meshes, and also check that
// bad outlines are refused.
constexpr float kPi = 3.14159265f;

// Vertex ids after welding equal positions (seams, hard edges).
std::vector<int> Weld(const Mesh& m) {
  std::map<std::tuple<long, long, long>, int> ids;
  std::vector<int> out;
  for (const Vec3& p : m.positions) {
    // Positions are rounded to a grid of 0.0001, so 0.50001 and 0.5 both give 5000 and count as
    // one point despite float noise.
    auto key = std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    // emplace leaves a known key alone, so the map's size before the call becomes the id only of a
    // point not seen yet: 0, 1, 2 and so on.
    auto it = ids.emplace(key, static_cast<int>(ids.size())).first;
    out.push_back(it->second);
  }
  return out;
}

// Every directed edge once and its reverse once: closed and consistently wound.
::testing::AssertionResult ClosedAndConsistent(const Mesh& m) {
  std::vector<int> id = Weld(m);
  std::map<std::pair<int, int>, int> edges;
  // The modulo closes each triangle: its corners 0, 1, 2 give the edges 0-1, 1-2 and 2-0.
  for (size_t i = 0; i < m.indices.size(); i += 3)
    for (int k = 0; k < 3; ++k) ++edges[{id[m.indices[i + k]], id[m.indices[i + (k + 1) % 3]]}];
  for (auto& [e, count] : edges) {
    // Neighbours wound alike cross their common edge in opposite directions, so a second use in
    // the same direction means a flipped or doubled triangle.
    if (count != 1) return ::testing::AssertionFailure() << m.name << ": edge used " << count << " times one way";
    auto back = edges.find({e.second, e.first});
    if (back == edges.end() || back->second != 1) return ::testing::AssertionFailure() << m.name << ": open edge";
  }
  return ::testing::AssertionSuccess();
}

// Signed volume: positive when the front faces look outward.
float Volume(const Mesh& m) {
  double v = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vec3& a = m.positions[m.indices[i]];
    const Vec3& b = m.positions[m.indices[i + 1]];
    const Vec3& c = m.positions[m.indices[i + 2]];
    // Each triangle spans a tetrahedron with the origin. Those seen from behind count negative, so
    // the parts outside a closed mesh cancel and the origin may lie anywhere.
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

::testing::AssertionResult NormalsAgree(const Mesh& m) {
  for (const Vec3& n : m.normals)
    if (std::fabs(glm::length(n) - 1.0f) > 1e-3f) return ::testing::AssertionFailure() << m.name << ": normal length";
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vec3& a = m.positions[m.indices[i]];
    // The cross product is left unnormalised because only the sign of the dot product counts. A
    // triangle without area gives zero and fails too.
    Vec3 face = glm::cross(m.positions[m.indices[i + 1]] - a, m.positions[m.indices[i + 2]] - a);
    for (int k = 0; k < 3; ++k)
      if (glm::dot(face, m.normals[m.indices[i + k]]) <= 0.0f)
        return ::testing::AssertionFailure() << m.name << ": vertex normal against triangle " << i / 3;
  }
  return ::testing::AssertionSuccess();
}

// The mesh is built by a function rather than stored, so that building happens under the case's
// trace.
struct SolidCase {
  const char* what;
  std::function<MeshPtr()> make;
  float volume;
  float tolerance;  // relative
};

}  // namespace

TEST(RenderMeshBuilder, SolidsAreClosedOutwardAndHaveTheirVolume) {
  // The volume of the 32-sided prism, not of a round cylinder: 32 triangles of 0.5 * r² *
  // sin(2π/32) times height 2 give about 1.561 against 1.571, a gap far beyond the 1e-4 tolerance.
  float cylinder32 = 0.5f * 32 * 0.25f * std::sin(2 * kPi / 32) * 2.0f;
  // The outline has an inward corner at (1, 1). Its area is 2 + 1 = 3, which at depth 2 gives 6.
  std::vector<Vec2> lShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  std::vector<Vec2> clockwiseSquare{{0, 0}, {0, 3}, {3, 3}, {3, 0}};
  // A capsule's height includes its caps: height 3 and radius 0.5 leave a cylinder of 2. Height
  // 0.5 is less than the two radii, so a whole sphere is expected. Round shapes get a wider
  // tolerance since flat facets cut inside the true surface.
  const SolidCase cases[] = {
      {"box", [] { return MeshBuilder::Box(Vec3(1, 2, 3)); }, 6.0f, 1e-4f},
      {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2.0f, 32); }, cylinder32, 1e-4f},
      {"sphere", [] { return MeshBuilder::Sphere(1.0f, 48, 32); }, 4.0f / 3.0f * kPi, 0.02f},
      {"capsule", [] { return MeshBuilder::Capsule(0.5f, 3.0f, 48, 32); },
       kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f, 0.02f},
      {"short capsule (no cylinder)", [] { return MeshBuilder::Capsule(0.5f, 0.5f, 32, 16); },
       4.0f / 3.0f * kPi * 0.125f, 0.03f},
      {"L outline", [&] { return MeshBuilder::ExtrudedOutline(lShape, 2.0f); }, 6.0f, 1e-4f},
      {"clockwise outline", [&] { return MeshBuilder::ExtrudedOutline(clockwiseSquare, 1.0f); }, 9.0f, 1e-4f},
  };
  for (const SolidCase& c : cases) {
    SCOPED_TRACE(c.what);
    MeshPtr m = c.make();
    ASSERT_NE(m, nullptr);
    std::string why;
    EXPECT_TRUE(m->Validate(&why)) << why;
    EXPECT_TRUE(ClosedAndConsistent(*m));
    EXPECT_TRUE(NormalsAgree(*m));
    EXPECT_NEAR(Volume(*m), c.volume, c.volume * c.tolerance);
    EXPECT_GT(m->uvs.size(), 0u);
  }
}

TEST(RenderMeshBuilder, HumanoidPartsAndFigureAreClosed) {
  for (HumanoidPart part : {HumanoidPart::Head, HumanoidPart::Torso, HumanoidPart::UpperArm, HumanoidPart::LowerArm,
                            HumanoidPart::UpperLeg, HumanoidPart::LowerLeg, HumanoidPart::Hand, HumanoidPart::Foot}) {
    MeshPtr m = MeshBuilder::Humanoid(part);
    SCOPED_TRACE(m->name);
    EXPECT_TRUE(ClosedAndConsistent(*m));
    EXPECT_TRUE(NormalsAgree(*m));
    // The parts have no simple formula to compare with, so only the sign is checked: front faces
    // look outward.
    EXPECT_GT(Volume(*m), 0.0f);
  }
  MeshPtr figure = MeshBuilder::HumanoidFigure(1.8f);
  EXPECT_TRUE(ClosedAndConsistent(*figure));
  EXPECT_GT(Volume(*figure), 0.0f);
  EXPECT_NEAR(figure->bounds().min().y, 0.0f, 0.02f);  // feet on the ground
  EXPECT_NEAR(figure->bounds().max().y, 1.8f, 0.05f);
}

TEST(RenderMeshBuilder, PlaneFacesUpInCells) {
  MeshPtr m = MeshBuilder::Plane(4.0f, 2.0f, 4, 2);
  EXPECT_EQ(m->triangleCount(), 16);
  EXPECT_TRUE(NormalsAgree(*m));
  // A plane is open, so volume can't tell its side. NormalsAgree alone would also accept a plane
  // whose faces and normals both point down.
  for (size_t i = 0; i < m->indices.size(); i += 3) {
    const Vec3& a = m->positions[m->indices[i]];
    Vec3 face = glm::cross(m->positions[m->indices[i + 1]] - a, m->positions[m->indices[i + 2]] - a);
    EXPECT_GT(face.y, 0.0f);
  }
  EXPECT_FLOAT_EQ(m->bounds().size().x, 4.0f);
  EXPECT_FLOAT_EQ(m->bounds().size().z, 2.0f);
}

TEST(RenderMeshBuilder, BadOutlinesAreRefusedWithALogLine) {
  core::LogCapture log;
  EXPECT_EQ(MeshBuilder::ExtrudedOutline({{0, 0}, {1, 0}, {2, 0}}, 1.0f), nullptr);  // collinear
  EXPECT_EQ(MeshBuilder::ExtrudedOutline({{0, 0}, {1, 0}}, 1.0f), nullptr);
  EXPECT_EQ(MeshBuilder::ExtrudedOutline({{0, 0}, {1, 0}, {1, 1}}, 0.0f), nullptr);
  // The edges cross at (1, 1), and the two halves wind opposite ways, so their signed areas cancel
  // to zero.
  EXPECT_EQ(MeshBuilder::ExtrudedOutline({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 1.0f), nullptr);  // bow tie
  EXPECT_EQ(log.Count("ExtrudedOutline"), 4);
}

TEST(RenderMeshBuilder, AppendKeepsFrontFacesOutsideUnderMirroring) {
  auto combined = Mesh::Make("Combined");
  MeshPtr box = MeshBuilder::Box(Vec3(1.0f));
  combined->Append(*box, glm::translate(Mat4(1.0f), Vec3(3, 0, 0)));
  // A negative scale turns the winding inside out unless Append reverses it. The edge check can't
  // notice that, but the volume can: 1 + 2 = 3 when right, 1 - 2 = -1 when not. The boxes span x
  // from 2.5 to 3.5 and from -1 to 1, so welding never joins them.
  combined->Append(*box, glm::scale(Mat4(1.0f), Vec3(-2, 1, 1)));
  EXPECT_TRUE(ClosedAndConsistent(*combined));
  EXPECT_TRUE(NormalsAgree(*combined));
  EXPECT_NEAR(Volume(*combined), 3.0f, 1e-4f);
  EXPECT_EQ(combined->triangleCount(), 24);
  EXPECT_FLOAT_EQ(combined->bounds().max().x, 3.5f);
  EXPECT_FLOAT_EQ(combined->bounds().min().x, -1.0f);
}
