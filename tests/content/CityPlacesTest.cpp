// The places of the city: tagged objects with the right volumes, the lists
// later parts read, an interior a walking body enters, the overview camera.
#include "tests/content/CityWorld.h"

#include "content/city/OverviewCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <set>

using namespace platform;
using city_test::CityWorld;
using city_test::FindAny;

namespace {

// One expected place: the object's name, its tag, and whether its box is a trigger to walk into or
// a solid volume.
struct PlaceCase {
  const char* name;
  const char* tag;
  bool trigger;
};

// Records the tags of the trigger volumes its object walks into.
class TriggerLog : public core::Component {
 public:
  std::vector<std::string> entered;
  // Entries are kept in the order they happen, and a volume entered twice is listed twice.
  void OnTriggerEnter(physics::Collider& other) override { entered.push_back(other.gameObject().tag()); }
};

}  // namespace

TEST_F(CityWorld, PlacesCarryTheirTagsAndVolumes) {
  LoadCity();
  // The garage is a trigger without a tag of its own, so code cannot find it by tag and has to go
  // through the layout.
  const PlaceCase cases[] = {
      {"GunDisplay0", "WPN", false},   {"GunDisplay1", "WPN", false}, {"GunDisplay2", "WPN", false},
      {"GunDisplay3", "WPN", false},   {"GunDisplay4", "WPN", false}, {"GunDisplay5", "WPN", false},
      {"Ammo", "Ammo", false},         {"Nade", "Nade", false},       {"SavePoint", "Save", true},
      {"ShopInterior", "Inter", true}, {"Garage", "Untagged", true},  {"CarNav 0", "CarNav", true},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    core::GameObject* o = FindAny(engine(), c.name);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tag(), c.tag);
    auto* box = o->GetComponent<physics::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->isTrigger(), c.trigger);
  }
  // The displays in the layout are those objects, by inventory index.
  ASSERT_EQ(city().gunDisplays.size(), 6u);
  // A display's position in the list has to equal its inventory index, and its label has to float
  // within 1.5 units of the object.
  for (int k = 0; k < 6; ++k) {
    const auto& d = city().gunDisplays[static_cast<size_t>(k)];
    EXPECT_EQ(d.inventoryIndex, k);
    ASSERT_TRUE(d.object);
    EXPECT_EQ(d.object->name(), d.name);
    EXPECT_LT(glm::length(d.labelPosition - d.object->transform().position()), 1.5f);
  }
  // The first weapon is free.
  EXPECT_EQ(city().gunDisplays[0].price, 0);
  // A view ray from the shop's middle at a display finds it.
  Vec3 eye = city().interior->transform().position();
  Vec3 target = city().gunDisplays[4].object->transform().position();
  // The first thing hit has to carry the weapon tag, so a wall or counter in the line of sight
  // would fail the test.
  auto hit = physics::Physics::Raycast(eye, target - eye, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().tag(), "WPN");
  // Visible marker on the save point.
  EXPECT_NE(city().savePoint->GetComponentInChildren<render::MeshRenderer>(), nullptr);
}

TEST_F(CityWorld, LayoutListsForLaterParts) {
  LoadCity();
  const auto& c = city();
  EXPECT_GE(c.manTargets.size(), 90u);
  EXPECT_EQ(c.manTargets.size(), c.manTargetPoints.size());
  ASSERT_GT(c.carTargets.size(), 10u);
  // The car loop is closed by repeating its first target at the end, so the list holds one more
  // entry than there are different targets.
  EXPECT_TRUE(c.carTargets.front() == c.carTargets.back());
  for (const auto& t : c.carTargets) {
    ASSERT_TRUE(t);
    EXPECT_EQ(t->gameObject().tag(), "CarNav");
  }
  std::set<std::string> markerNames;
  ASSERT_GE(c.carSpawners.size(), 10u);
  for (const auto& s : c.carSpawners) {
    ASSERT_TRUE(s.marker);
    // Names go into a set, so two spawners sharing a marker name would make it smaller than the
    // spawner list checked below.
    markerNames.insert(s.marker->name());
    // The cast turns a negative route into a huge number, so this one comparison rejects both ends
    // before the route is used as an index.
    ASSERT_LT(static_cast<size_t>(s.route), c.carRoutes.size());
    // A spawn pose sits 0.6 above its route point. Taking that off has to land on the point
    // itself: a pose at height 0.6 belongs to a point at height 0.
    EXPECT_LT(glm::length(c.carRoutes[static_cast<size_t>(s.route)].points[static_cast<size_t>(s.routeIndex)] -
                          (s.pose.position - Vec3(0, 0.6f, 0))),
              0.01f);
  }
  EXPECT_EQ(markerNames.size(), c.carSpawners.size());
  EXPECT_GE(c.parkedCars.size(), 15u);
  EXPECT_GE(c.idleSpots.size(), 10u);
  EXPECT_EQ(c.shopkeeperSpots.size(), 1u);
  EXPECT_EQ(c.billboards.size(), 5u);
  EXPECT_GE(c.spinners.size(), 6u);
  for (const auto& s : c.spinners) EXPECT_TRUE(s.obj);
  ASSERT_TRUE(c.helicopter);
  // The helicopter is built switched off, though its path is ready.
  EXPECT_FALSE(c.helicopter->gameObject().activeSelf());
  ASSERT_GE(c.helicopterPath.size(), 8u);
  for (const Vec3& p : c.helicopterPath) EXPECT_GT(p.y, 30.0f);
  ASSERT_TRUE(c.sun);
  auto* sun = c.sun->gameObject().GetComponent<render::Light>();
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->type, render::LightType::Directional);
  ASSERT_TRUE(c.houseLight);
  EXPECT_EQ(c.houseLight->GetComponent<render::Light>()->type, render::LightType::Point);
  ASSERT_TRUE(c.garage);
  {
    auto* box = c.garage->GetComponent<physics::BoxCollider>();
    // The spot is inside when its distance from the garage is under half the box size on each
    // axis. With a box 8 wide, an offset of -3 passes and one of 5 does not.
    Vec3 d = glm::abs(c.garageSpot.position - c.garage->transform().position());
    Vec3 half = 0.5f * box->size();
    EXPECT_TRUE(d.x < half.x && d.y < half.y && d.z < half.z);
  }
  // The map picture covers the world rectangle and is not one flat colour.
  ASSERT_TRUE(c.mapImage);
  EXPECT_EQ(c.mapImage->width, 1024);
  std::set<uint32_t> colours;
  // Looks at every 97th pixel of four bytes. As 97 does not divide the width of 1024, the samples
  // drift across the columns instead of staying in a few of them.
  for (size_t i = 0; i < c.mapImage->rgba.size(); i += 4 * 97)
    colours.insert(c.mapImage->rgba[i] | c.mapImage->rgba[i + 1] << 8 | c.mapImage->rgba[i + 2] << 16);
  EXPECT_GT(colours.size(), 8u);
}

TEST_F(CityWorld, AWalkerEntersTheShopInterior) {
  LoadCity();
  const auto& shop = city().interior->transform();
  // Start on the sidewalk in front of the door and walk straight in.
  Vec3 inside = shop.position();
  // Ten units short of the interior's middle along z and in line with it, so walking straight
  // along z leads through the door.
  Vec3 start(inside.x, city().playerSpawn.y + 1.2f, inside.z - 10.0f);
  core::GameObject& walker = core::GameObject::Create("Walker");
  walker.transform().SetPosition(start);
  auto& mover = walker.AddComponent<physics::CharacterMover>();
  auto& log = walker.AddComponent<TriggerLog>();
  for (int i = 0; i < 120; ++i) {
    // 120 moves of 0.1 cover 12 units at most, and the walker needs just over 9 to pass the check
    // below. The small downward part keeps it on the floor.
    mover.Move(Vec3(0, -0.05f, 0.1f));
    // A frame after each move lets the trigger callbacks reach the log.
    Step(1);
  }
  EXPECT_GT(walker.transform().position().z, inside.z - 1.0f);
  EXPECT_NE(std::find(log.entered.begin(), log.entered.end(), "Inter"), log.entered.end());
}

TEST_F(CityWorld, OverviewCameraShowsTheCityOnlyWithoutAnotherCamera) {
  LoadCity();
  auto* cam = city().overviewCamera->GetComponent<render::Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(cam->enabled());
  EXPECT_EQ(render::Camera::main(), cam);

  RestartEngine();
  // The scene is registered again with a builder of its own, which makes the same city plus a
  // second camera.
  engine().RegisterScene(3, "City", [] {
    content::BuildCity();
    auto& other = core::GameObject::Create("PlayerCamera");
    // The tag marks the new camera as the main one, which is what the overview camera has to give
    // way to.
    other.SetTag(render::kMainCameraTag);
    other.AddComponent<render::Camera>();
  });
  engine().LoadScene(3);
  Step(2);
  EXPECT_FALSE(city().overviewCamera->GetComponent<render::Camera>()->enabled());
}

TEST_F(CityWorld, DrawsInBoundedBatches) {
  LoadCity();
  auto* cam = render::Camera::main();
  ASSERT_NE(cam, nullptr);
  auto& rs = engine().System<render::RenderSystem>();
  // From the overview, and from the street by the shop.
  for (int view = 0; view < 2; ++view) {
    if (view == 1) {
      // Orbiting is stopped first so that the camera stays where the next lines put it. The main
      // camera must be the overview one here, since the component is used without a check.
      cam->gameObject().GetComponent<content::city::OverviewCamera>()->orbit = false;
      cam->transform().SetPosition(city().playerSpawn + Vec3(0, 1.6f, 0));
      cam->transform().SetEulerAngles({5, city().playerSpawnYaw + 20.0f, 0});
    }
    Step(1);
    // A new queue for each view, so the counts of the first do not run into the second.
    render::RenderQueue q;
    rs.BuildQueue(*cam, q);
    SCOPED_TRACE(view);
    EXPECT_GT(q.instanceCount(), 100);
    // More than 100 instances have to fit into fewer than 200 batches, opaque and transparent
    // together. The lower bound above keeps an empty view from passing.
    EXPECT_LT(q.opaque.size() + q.transparent.size(), 200u);
  }
}
