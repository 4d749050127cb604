// Ray, line, sphere-cast and overlap queries: masks, triggers, compound
// children, objects moved this frame, bodies with detection off.
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using ph::LayerMask;
using ph::Physics;
using ph::QueryTriggers;

// Checks what the static Physics queries return for small hand-built scenes: nearest hit, order of
// results, layer masks, trigger handling, compound bodies, scaled shapes and refused input.
// Colliders are placed with the fixture's helpers and then queried straight away. No physics step
// is run in between, so a query has to pick up creation, movement, layer changes and switched-off
// colliders by itself. Most rays run along z through a unit box, so expected distances are the box
// centre minus its half size.
class PhysicsQueryTest : public PhysicsTest {};

TEST_F(PhysicsQueryTest, RayFindsTheNearestColliderWithPointNormalAndDistance) {
  Box("near", Vec3(0, 0, 5));
  Box("far", Vec3(0, 0, 10));
  auto hit = Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "near");
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit->transform, &hit->collider->transform());
  EXPECT_EQ(hit->rigidbody, nullptr);

  // The near face is at 5 - 0.5 = 4.5, so a ray limited to 4.4 ends just short of it.
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 4.4f));
  auto all = Physics::RaycastAll(Vec3(0), Vec3(0, 0, 1), 100.0f);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].collider->gameObject().name(), "far");
}

struct MaskCase {
  int layer;
  // Read only when useDefault is false; the rows that use the default mask leave it at 0.
  uint32_t mask;
  bool useDefault;
  bool hits;
};

TEST_F(PhysicsQueryTest, LayerMasksChooseWhatRaysLinesAndOverlapsSee) {
  const MaskCase cases[] = {
      {0, 0, true, true},                       // default layer, default mask
      {2, 0, true, false},                      // "Ignore Raycast" is left out by default
      {2, LayerMask::kAllLayers, false, true},  // unless asked for
      {9, LayerMask::Bit(9), false, true},
      {9, LayerMask::Bit(8) | LayerMask::Bit(0), false, false},
  };
  for (const MaskCase& c : cases) {
    GameObject& o = Box("target", Vec3(0, 0, 5));
    o.SetLayer(c.layer);
    uint32_t mask = c.useDefault ? LayerMask::kDefaultRaycastLayers : c.mask;
    SCOPED_TRACE("layer " + std::to_string(c.layer));
    EXPECT_EQ(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 10.0f, mask).has_value(), c.hits);
    EXPECT_EQ(Physics::Linecast(Vec3(0), Vec3(0, 0, 10), mask).has_value(), c.hits);
    EXPECT_EQ(Physics::SphereCast(Vec3(0), 0.2f, Vec3(0, 0, 1), 10.0f, mask).has_value(), c.hits);
    // The sphere spans z = 3 to 5 and the box starts at 4.5, so they overlap and only the mask can
    // make the result empty.
    EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 0, 4), 1.0f, mask).size(), c.hits ? 1u : 0u);
    // The target has to go before the next row. Otherwise the first row's box on layer 0 would
    // still stand at z = 5 and be hit in the last row, whose mask includes bit 0.
    engine().DestroyImmediate(o);
  }
}

TEST_F(PhysicsQueryTest, TriggerVolumesAreSkippedUnlessAskedFor) {
  Trigger("zone", Vec3(0, 0, 3));
  Box("wall", Vec3(0, 0, 8));
  // The zone's face at z = 2.5 is nearer than the wall's at 7.5, so reaching the wall shows that
  // the ray passed through the trigger.
  auto hit = Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "wall");
  auto withTriggers = Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 20.0f, LayerMask::kAllLayers, QueryTriggers::Collide);
  ASSERT_TRUE(withTriggers);
  EXPECT_EQ(withTriggers->collider->gameObject().name(), "zone");
  // This sphere lies wholly inside the zone (2.8 to 3.2 within 2.5 to 3.5). The same sphere finds
  // the zone once triggers are asked for, so full containment counts as an overlap.
  EXPECT_TRUE(Physics::OverlapSphere(Vec3(0, 0, 3), 0.2f).empty());
  EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 0, 3), 0.2f, LayerMask::kAllLayers, QueryTriggers::Collide).size(), 1u);
}

TEST_F(PhysicsQueryTest, OverlapSphereReturnsEveryColliderOnceInCreationOrder) {
  ph::Rigidbody& body = Body("car", Vec3(0, 0, 0), Vec3(2, 1, 4));
  body.SetUseGravity(false);
  GameObject& door = GameObject::Create("door", &body.transform());
  // The car reaches from x = -1 to 1 and the door from 1 to 2, so the door is the outermost part
  // of the body on the +x side.
  door.transform().SetLocalPosition(Vec3(1.5f, 0, 0));
  door.AddComponent<ph::BoxCollider>();
  Box("post", Vec3(-2, 0, 0));
  Box("faraway", Vec3(30, 0, 0));
  auto found = Physics::OverlapSphere(Vec3(0), 3.0f, LayerMask::kAllLayers);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0]->gameObject().name(), "car");
  EXPECT_EQ(found[1]->gameObject().name(), "door");
  EXPECT_EQ(found[2]->gameObject().name(), "post");
  // The child collider belongs to the car's body.
  EXPECT_EQ(found[1]->attachedRigidbody(), &body);
  // Into a list the caller keeps: emptied first, the same colliders.
  std::vector<ph::Collider*> kept(5, nullptr);
  // The list starts with five null entries; had the query appended to them, the comparison with
  // found would fail on both size and content.
  Physics::OverlapSphere(kept, Vec3(0), 3.0f, LayerMask::kAllLayers);
  EXPECT_EQ(kept, found);
  Physics::OverlapSphere(kept, Vec3(30, 0, 0), 1.0f, LayerMask::kAllLayers);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->gameObject().name(), "faraway");
  // Coming from +x the ray meets the door's face at x = 2 before the car's at x = 1. The hit names
  // the child as collider but the parent's body as rigidbody.
  auto hit = Physics::Raycast(Vec3(5, 0, 0), Vec3(-1, 0, 0), 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "door");
  EXPECT_EQ(hit->rigidbody, &body);
}

// A body is one Bullet object whatever its children's layers: a query must
// see the one child its mask takes, and follow a layer changed later.
TEST_F(PhysicsQueryTest, MasksPickOneChildOfABodyWhoseChildrenHaveDifferentLayers) {
  ph::Rigidbody& body = Body("car", Vec3(0, 0, 0), Vec3(2, 1, 4));
  body.SetUseGravity(false);
  GameObject& door = GameObject::Create("door", &body.transform());
  door.transform().SetLocalPosition(Vec3(1.5f, 0, 0));
  door.AddComponent<ph::BoxCollider>();
  door.SetLayer(9);
  // Runs a ray, a sweep and an overlap with one mask and lists what they found in that fixed
  // order, so a single comparison covers all three. A query that finds nothing adds no entry.
  auto seen = [&](uint32_t mask) {
    std::vector<std::string> names;
    if (auto hit = Physics::Raycast(Vec3(5, 0, 0), Vec3(-1, 0, 0), 10.0f, mask))
      names.push_back("ray " + hit->collider->gameObject().name());
    if (auto hit = Physics::SphereCast(Vec3(5, 0, 0), 0.2f, Vec3(-1, 0, 0), 10.0f, mask))
      names.push_back("sweep " + hit->collider->gameObject().name());
    for (auto* c : Physics::OverlapSphere(Vec3(0), 3.0f, mask)) names.push_back("overlap " + c->gameObject().name());
    return names;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(seen(LayerMask::Bit(9)), (Names{"ray door", "sweep door", "overlap door"}));
  // The door is nearer but on layer 9, so the ray and the sweep must go on through it to the car's
  // own box, which is part of the same body.
  EXPECT_EQ(seen(LayerMask::Bit(0)), (Names{"ray car", "sweep car", "overlap car"}));
  EXPECT_TRUE(seen(LayerMask::Bit(8)).empty());
  // The layer changes after earlier queries have already used the old one. The new mask must find
  // the door and the old mask must stop finding it, both without a step.
  door.SetLayer(8);
  EXPECT_EQ(seen(LayerMask::Bit(8)), (Names{"ray door", "sweep door", "overlap door"}));
  EXPECT_EQ(seen(LayerMask::Bit(9)), Names{});
}

TEST_F(PhysicsQueryTest, QueriesSeeObjectsMovedThisFrameAndIgnoreUndetectedBodies) {
  GameObject& crate = Box("crate", Vec3(0, 0, 5));
  // Seeing the crate at its first place makes the later miss meaningful: it comes from the move
  // and not from a badly aimed ray.
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 10.0f));
  crate.transform().SetPosition(Vec3(20, 0, 5));
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 10.0f));
  EXPECT_TRUE(Physics::Raycast(Vec3(20, 0, 0), Vec3(0, 0, 1), 10.0f));

  // The crate now stands at x = 20, so the bone is the only thing left on this ray.
  ph::Rigidbody& bone = Body("bone", Vec3(0, 0, 5));
  bone.SetIsKinematic(true);
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 10.0f));
  bone.SetDetectCollisions(false);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 10.0f));
  EXPECT_TRUE(Physics::OverlapSphere(Vec3(0, 0, 5), 1.0f).empty());
}

TEST_F(PhysicsQueryTest, RayStartingInsideAColliderDoesNotHitIt) {
  Box("around", Vec3(0), Vec3(2.0f));
  Box("ahead", Vec3(0, 0, 6));
  // The ray starts at the centre of a box reaching to z = 1. Leaving through that face is not a
  // hit, so the first result is the face of the box ahead at z = 5.5.
  auto hit = Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "ahead");
}

TEST_F(PhysicsQueryTest, InactiveAndDisabledCollidersAreNotFound) {
  GameObject& a = Box("a", Vec3(0, 0, 5));
  a.SetActive(false);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 10.0f));
  // Switching the object back on proves that the first miss came from the inactive flag; the
  // collider's own enabled flag is then tested separately.
  a.SetActive(true);
  EXPECT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 10.0f));
  a.GetComponent<ph::BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 10.0f));
}

TEST_F(PhysicsQueryTest, BadQueriesLogAndFindNothing) {
  Box("a", Vec3(0, 0, 5));
  // A zero vector gives the ray no direction, so nothing is found even though a box is in the
  // scene.
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0), 10.0f));
  EXPECT_TRUE(Physics::OverlapSphere(Vec3(0, 0, 5), -1.0f).empty());
  EXPECT_TRUE(log.Contains("OverlapSphere: radius must be positive"));
  // Default is layer 0 and gives 1 << 0 = 1. The unknown name adds no bit and is logged, and the
  // known name still counts.
  EXPECT_EQ(LayerMask::GetMask({"Default", "Nope"}), 1u);
  EXPECT_TRUE(log.Contains("Unknown layer name: Nope"));
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
}

TEST_F(PhysicsQueryTest, EveryShapeIsHitWhereItsScaledSurfaceIs) {
  struct Case {
    const char* name;
    float expected;  // distance from the ray origin at z = -10 to the surface
  };
  // Sphere radius 0.5 on an object scaled 2: surface at z = -1.
  GameObject& ball = GameObject::Create("sphere");
  ball.transform().SetPosition(Vec3(0, 0, 0));
  ball.transform().SetLocalScale(Vec3(2.0f));
  ball.AddComponent<ph::SphereCollider>();
  // Capsule lying along x, 4 long, radius 0.5, centre shifted to z = 0.5: its
  // side faces the ray at z = 0 (offset 10 along x from the sphere).
  GameObject& pill = GameObject::Create("capsule");
  pill.transform().SetPosition(Vec3(10, 0, 0));
  auto& cap = pill.AddComponent<ph::CapsuleCollider>();
  cap.SetDirection(0);
  // The height includes the round ends, so the pill covers x = 8 to 12 and stays clear of its
  // neighbours' rays.
  cap.SetHeight(4.0f);
  cap.SetCenter(Vec3(0, 0, 0.5f));
  // Box under a parent scaled 3 along z: local size 1 becomes 3, face at z = -1.5.
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetPosition(Vec3(20, 0, 0));
  parent.transform().SetLocalScale(Vec3(1, 1, 3));
  // The box has no scale or offset of its own; its size and its place at x = 20 both come from the
  // parent.
  GameObject& box = GameObject::Create("box", &parent.transform());
  box.AddComponent<ph::BoxCollider>();
  // A mesh quad facing -z at z = 2.
  GameObject& wall = GameObject::Create("mesh");
  wall.transform().SetPosition(Vec3(30, 0, 2));
  wall.AddComponent<ph::MeshCollider>().SetMesh({Vec3(-1, -1, 0), Vec3(1, -1, 0), Vec3(1, 1, 0), Vec3(-1, 1, 0)},
                                                {0, 1, 2, 0, 2, 3});
  // Row order matters: row i is tested with a ray at x = 10 * i, so it must match where each shape
  // was placed. Starting from z = -10, the box for example gives 10 - 1.5 = 8.5.
  const Case cases[] = {{"sphere", 9.0f}, {"capsule", 10.0f}, {"box", 8.5f}, {"mesh", 12.0f}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].name);
    auto hit = Physics::Raycast(Vec3(i * 10.0f, 0, -10), Vec3(0, 0, 1), 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), cases[i].name);
    EXPECT_NEAR(hit->distance, cases[i].expected, 0.02f);
  }
  // Bounds follow the scaled shape.
  ph::Bounds b = box.GetComponent<ph::BoxCollider>()->bounds();
  // Extents are half sizes, so the depth of 1 * 3 = 3 gives 1.5. The centre is in world space and
  // includes the parent's position.
  EXPECT_NEAR(b.extents.z, 1.5f, 0.01f);
  EXPECT_NEAR(b.center.x, 20.0f, 1e-4f);
}

TEST_F(PhysicsQueryTest, AMeshWithBadIndicesKeepsItsGoodTrianglesAndLogs) {
  GameObject& o = GameObject::Create("road");
  // There are three vertices, so index 7 in the second triangle is out of range. Only that
  // triangle is dropped; the first one lies under the ray and must still be hit.
  o.AddComponent<ph::MeshCollider>().SetMesh({Vec3(-5, 0, -5), Vec3(5, 0, -5), Vec3(0, 0, 5)}, {0, 2, 1, 0, 7, 1});
  auto hit = Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
  EXPECT_TRUE(log.Contains("dropped 1 triangles"));
}

TEST_F(PhysicsQueryTest, SphereCastStopsWhereTheSphereTouches) {
  Box("wall", Vec3(0, 0, 10), Vec3(4, 4, 1));
  auto hit = Physics::SphereCast(Vec3(0), 1.0f, Vec3(0, 0, 1), 20.0f);
  ASSERT_TRUE(hit);
  // Distance is how far the sphere's centre travels: the wall's face is at 9.5 and the radius is
  // 1, so it stops at 8.5. The reported point is the contact on the wall, not the centre.
  EXPECT_NEAR(hit->distance, 8.5f, 0.05f);
  EXPECT_NEAR(hit->point.z, 9.5f, 0.05f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 0.01f);
}

// A sphere cast can look past one body (a car looking ahead from its own
// nose): that body's colliders are not met, whatever stands behind them is.
TEST_F(PhysicsQueryTest, SphereCastLooksPastTheBodyItIsGiven) {
  Box("wall", Vec3(0, 0, 10), Vec3(4, 4, 1));
  // This body reaches from z = -3 to 1, so the cast begins inside it, as it would from a car's
  // nose.
  ph::Rigidbody& own = Body("own", Vec3(0, 0, -1), Vec3(2, 2, 4));
  ph::Rigidbody& ahead = Body("ahead", Vec3(0, 0, 5));
  struct Case {
    // Null leaves no body out of the cast.
    const ph::Rigidbody* past;
    const char* met;
  };
  // Without a body to look past, the cast still meets the one ahead, since it starts inside its
  // own. Passing the one ahead instead lets the sphere through to the wall, which shows that the
  // argument really removes a body standing in the path.
  for (const Case& c : {Case{nullptr, "ahead"}, Case{&own, "ahead"}, Case{&ahead, "wall"}}) {
    auto hit = Physics::SphereCast(Vec3(0), 0.5f, Vec3(0, 0, 1), 20.0f, LayerMask::kDefaultRaycastLayers,
                                   QueryTriggers::Ignore, c.past);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), c.met);
  }
}

}  // namespace
}  // namespace physics_test
