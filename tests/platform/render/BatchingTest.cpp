// The CPU draw lists: one instanced batch per mesh and look, culling by
// camera, shadow casters, and bounded batches for a large city.
#include "tests/platform/render/RenderTestScene.h"
#include "tests/support/TestWorld.h"

#include "platform/render/Light.h"
#include "platform/render/RenderSystem.h"

using namespace render_test;

class RenderBatching : public testing_support::TestWorld {};

TEST_F(RenderBatching, SameLookSharesABatch) {
  Camera& cam = MakeCamera("Cam", Vec3(0, 5, -20));
  MeshPtr cylinder = MeshBuilder::Cylinder();
  MaterialPtr red = Material::Make("Red", Vec4(1, 0, 0, 1));
  MaterialPtr glass = Material::Make("Glass", Vec4(1, 1, 1, 0.3f));
  glass->transparent = true;
  for (int i = 0; i < 40; ++i) {
    MeshRenderer& box = MakeBox("B" + std::to_string(i), Vec3(i % 8, 0, i / 8), 0, red);
    if (i % 2) box.material();  // an instance with the same look batches with the shared one
    MeshRenderer& c = MakeBox("C" + std::to_string(i), Vec3(i % 8, 2, i / 8), 0, i % 4 ? red : glass);
    c.mesh = cylinder;
  }
  MakeBox("Behind", Vec3(0, 0, -40), 0, red);
  MakeBox("Blue", Vec3(0, 4, 0), 0, red).material().color = Vec4(0, 0, 1, 1);
  Step();
  RenderQueue q;
  engine().System<RenderSystem>().BuildQueue(cam, q);
  // The blue box joins the red ones: an opaque colour is drawn per instance.
  ASSERT_EQ(q.opaque.size(), 2u);  // boxes, red cylinders
  ASSERT_EQ(q.opaque[0].instances.size(), 41u);
  ASSERT_EQ(q.opaque[0].tints.size(), 41u);
  EXPECT_EQ(q.opaque[0].tints[0], Vec4(1, 0, 0, 1));
  EXPECT_EQ(q.opaque[0].tints[40], Vec4(0, 0, 1, 1));
  EXPECT_EQ(q.opaque[1].instances.size(), 30u);
  ASSERT_EQ(q.transparent.size(), 1u);
  EXPECT_EQ(q.transparent[0].instances.size(), 10u);
  EXPECT_EQ(q.instanceCount(), 81);  // the box behind the camera is culled
}

TEST_F(RenderBatching, TransparentColoursStayApart) {
  // Transparent batches are sorted far to near as wholes, so two colours of
  // glass must not share one.
  Camera& cam = MakeCamera("Cam", Vec3(0, 5, -20));
  MaterialPtr glass = Material::Make("Glass", Vec4(1, 1, 1, 0.3f));
  glass->transparent = true;
  MakeBox("Clear", Vec3(0, 0, 0), 0, glass);
  MakeBox("Tinted", Vec3(2, 0, 0), 0, glass).material().color = Vec4(0, 1, 0, 0.5f);
  MakeBox("Clear2", Vec3(4, 0, 0), 0, glass);
  Step();
  RenderQueue q;
  engine().System<RenderSystem>().BuildQueue(cam, q);
  ASSERT_EQ(q.transparent.size(), 2u);
  size_t clear = q.transparent[0].tints[0] == glass->color ? 0 : 1;
  EXPECT_EQ(q.transparent[clear].instances.size(), 2u);
  EXPECT_EQ(q.transparent[1 - clear].tints, std::vector<Vec4>{Vec4(0, 1, 0, 0.5f)});
}

TEST_F(RenderBatching, ShadowCastersFollowTheQualitySetting) {
  Camera& cam = MakeCamera("Cam", Vec3(0, 2, -10));
  core::GameObject& sunObj = core::GameObject::Create("Sun");
  sunObj.transform().SetEulerAngles(Vec3(50, 30, 0));
  Light& sun = sunObj.AddComponent<Light>();
  sun.shadows = LightShadows::Hard;
  MeshRenderer& box = MakeBox("Box", Vec3(0.0f));
  MakeBox("NoShadow", Vec3(2, 0, 0)).castShadows = false;
  Step();
  auto& sys = engine().System<RenderSystem>();
  RenderQueue q;
  sys.BuildQueue(cam, q);
  EXPECT_TRUE(q.hasSun);
  EXPECT_NEAR(glm::dot(q.sunDirection, sunObj.transform().forward()), 1.0f, 1e-5f);
  EXPECT_TRUE(q.shadows);
  ASSERT_EQ(q.shadowCasters.size(), 1u);
  EXPECT_EQ(q.shadowCasters[0].instances.size(), 1u);
  RenderSettings::Current().shadows = ShadowQuality::Disable;
  sys.BuildQueue(cam, q);
  EXPECT_FALSE(q.shadows);
  EXPECT_TRUE(q.shadowCasters.empty());
  EXPECT_EQ(q.opaque[0].instances.size(), 2u);
  (void)box;
}

TEST_F(RenderBatching, AShadowsOnlyRendererCastsButIsNeverDrawn) {
  Camera& cam = MakeCamera("Cam", Vec3(0, 2, -10));
  core::GameObject& sunObj = core::GameObject::Create("Sun");
  sunObj.transform().SetEulerAngles(Vec3(50, 30, 0));
  sunObj.AddComponent<Light>().shadows = LightShadows::Hard;
  MakeBox("Seen", Vec3(0.0f)).castShadows = false;  // a receiver, and a picture of what casts
  MeshRenderer& standIn = MakeBox("StandIn", Vec3(0.0f));
  standIn.mesh = MeshBuilder::Cylinder();
  standIn.shadowsOnly = true;
  Step();
  auto& sys = engine().System<RenderSystem>();
  RenderQueue q;
  sys.BuildQueue(cam, q);
  ASSERT_EQ(q.opaque.size(), 1u);
  EXPECT_NE(q.opaque[0].mesh, standIn.mesh.get());
  ASSERT_EQ(q.shadowCasters.size(), 1u);
  EXPECT_EQ(q.shadowCasters[0].mesh, standIn.mesh.get());
  standIn.castShadows = false;  // then it is nothing at all
  sys.BuildQueue(cam, q);
  EXPECT_EQ(q.opaque.size(), 1u);
  EXPECT_TRUE(q.shadowCasters.empty());
}

TEST_F(RenderBatching, OffScreenCastersCastUntilTheirLayerDistanceDropsThem) {
  Camera& cam = MakeCamera("Cam", Vec3(0, 2, -10));
  cam.layerCullDistances[14] = 30.0f;
  core::GameObject& sunObj = core::GameObject::Create("Sun");
  sunObj.transform().SetEulerAngles(Vec3(50, 30, 0));  // the light runs forward and down
  sunObj.AddComponent<Light>().shadows = LightShadows::Hard;
  MeshRenderer& tower = MakeBox("Tower", Vec3(0, 0, -14));  // behind the camera, tall: its shadow reaches the view
  tower.transform().SetLocalScale(Vec3(1, 12, 1));
  MakeBox("LowBehind", Vec3(0, 0, -16));    // behind the camera, low: its shadow stays behind it too
  MakeBox("FarProp", Vec3(0, 0, 30), 14);   // past layer 14's 30 m: neither drawn nor casting
  MakeBox("NearProp", Vec3(0, 0, 10), 14);  // within it: drawn and casting
  Step();
  RenderQueue q;
  engine().System<RenderSystem>().BuildQueue(cam, q);
  ASSERT_EQ(q.shadowCasters.size(), 1u);
  ASSERT_EQ(q.shadowCasters[0].instances.size(), 2u);
  EXPECT_FLOAT_EQ(q.shadowCasters[0].instances[0][3].z, -14.0f);  // the tower
  EXPECT_FLOAT_EQ(q.shadowCasters[0].instances[1][3].z, 10.0f);   // the near prop
  EXPECT_EQ(q.instanceCount(), 1);
}

TEST_F(RenderBatching, CastersWhoseShadowCannotReachTheViewAreSkipped) {
  // The sun straight down: a box's shadow falls under it, so only boxes over
  // what the camera sees cast, however near the others stand.
  Camera& cam = MakeCamera("Cam", Vec3(0, 2, -10));
  core::GameObject& sunObj = core::GameObject::Create("Sun");
  sunObj.transform().SetEulerAngles(Vec3(90, 0, 0));
  sunObj.AddComponent<Light>().shadows = LightShadows::Hard;
  MeshRenderer& ground = MakeBox("Ground", Vec3(0, -1, 10));
  ground.transform().SetLocalScale(Vec3(8, 1, 30));
  ground.castShadows = false;
  MakeBox("Over", Vec3(0, 6, 5));      // above the seen ground (and out of the view's top)
  MakeBox("Aside", Vec3(-30, 6, 5));   // beside the view: its shadow lands beside it too
  MakeBox("Behind", Vec3(0, 1, -13));  // behind the camera
  Step();
  RenderQueue q;
  engine().System<RenderSystem>().BuildQueue(cam, q);
  ASSERT_EQ(q.shadowCasters.size(), 1u);
  ASSERT_EQ(q.shadowCasters[0].instances.size(), 1u);
  EXPECT_FLOAT_EQ(q.shadowCasters[0].instances[0][3].x, 0.0f);
  EXPECT_FLOAT_EQ(q.shadowCasters[0].instances[0][3].z, 5.0f);
}

TEST_F(RenderBatching, CityOfThousandsDrawsInFewBatches) {
  Camera& cam = MakeCamera("Cam", Vec3(0, 30, -10));
  cam.transform().SetEulerAngles(Vec3(30, 0, 0));
  MeshPtr box = MeshBuilder::Box();
  MeshPtr figure = MeshBuilder::HumanoidFigure();
  std::vector<MaterialPtr> looks;
  for (int i = 0; i < 6; ++i) looks.push_back(Material::Make("Look", Vec4(i / 6.0f, 0.5f, 0.5f, 1)));
  for (int i = 0; i < 3000; ++i) {
    core::GameObject& o = core::GameObject::Create("House");
    o.transform().SetPosition(Vec3((i % 60) * 4.0f - 120.0f, 0, (i / 60) * 4.0f));
    o.AddComponent<MeshRenderer>(box, looks[i % 6]);
  }
  for (int i = 0; i < 300; ++i) {
    core::GameObject& o = core::GameObject::Create("Person");
    o.transform().SetPosition(Vec3((i % 30) * 2.0f - 30.0f, 0, (i / 30) * 3.0f + 2.0f));
    o.AddComponent<MeshRenderer>(figure, looks[0]).material().color = looks[i % 3]->color;
  }
  Step();
  RenderQueue q;
  engine().System<RenderSystem>().BuildQueue(cam, q);
  EXPECT_LE(q.opaque.size(), 9u);
  EXPECT_GT(q.instanceCount(), 500);
}

TEST_F(RenderBatching, AQueueBuiltAgainMatchesOneBuiltAfresh) {
  // The build keeps its batches and index from frame to frame: a rebuilt
  // queue must hold exactly what a new one gets, whatever came and went.
  Camera& cam = MakeCamera("Cam", Vec3(0, 5, -20));
  core::GameObject& sunObj = core::GameObject::Create("Sun");
  sunObj.transform().SetEulerAngles(Vec3(50, 30, 0));
  sunObj.AddComponent<Light>().shadows = LightShadows::Hard;
  MeshPtr cylinder = MeshBuilder::Cylinder();
  MaterialPtr red = Material::Make("Red", Vec4(1, 0, 0, 1));
  MaterialPtr glass = Material::Make("Glass", Vec4(1, 1, 1, 0.3f));
  glass->transparent = true;
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 24; ++i) {
    MeshRenderer& r = MakeBox("B" + std::to_string(i), Vec3(i % 6, 0, i / 6 * 3), 0, i % 5 ? red : glass);
    if (i % 3 == 0) r.mesh = cylinder;
    if (i % 4 == 0) r.material().color = Vec4(0, 0, 1, i % 5 ? 1.0f : 0.5f);
    boxes.push_back(&r);
  }
  auto& sys = engine().System<RenderSystem>();
  auto same = [](const std::vector<RenderBatch>& a, const std::vector<RenderBatch>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(a[i].mesh, b[i].mesh);
      EXPECT_EQ(a[i].material, b[i].material);
      EXPECT_EQ(a[i].instances, b[i].instances);
      EXPECT_EQ(a[i].tints, b[i].tints);
      EXPECT_EQ(a[i].receiveShadows, b[i].receiveShadows);
      EXPECT_FLOAT_EQ(a[i].sortDistance, b[i].sortDistance);
    }
  };
  RenderQueue kept;
  // Everything; then half switched off, one moved and one gone glass; then
  // the cylinders alone; then everything again.
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) {
      for (size_t i = 0; i < boxes.size(); i += 2) boxes[i]->SetEnabled(false);
      boxes[1]->transform().SetPosition(Vec3(3, 1, 4));
      boxes[3]->SetSharedMaterial(glass);
    }
    if (round == 2)
      for (MeshRenderer* r : boxes) r->SetEnabled(r->mesh == cylinder);
    if (round == 3)
      for (MeshRenderer* r : boxes) r->SetEnabled(true);
    Step();
    sys.BuildQueue(cam, kept);
    RenderQueue fresh;
    sys.BuildQueue(cam, fresh);
    EXPECT_GT(fresh.instanceCount(), 0);
    same(kept.opaque, fresh.opaque);
    same(kept.transparent, fresh.transparent);
    same(kept.shadowCasters, fresh.shadowCasters);
  }
}
