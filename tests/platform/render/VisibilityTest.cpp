// Visibility reports computed on the CPU (no GL): view volume, per-layer
// distances, far clip, cameras turning and objects crossing a distance.
#include "tests/platform/render/RenderTestScene.h"
#include "tests/support/TestWorld.h"

#include "platform/render/RenderSystem.h"

using namespace render_test;

class RenderVisibility : public testing_support::TestWorld {
 protected:
  RenderVisibility() { Reports().clear(); }
};

struct LayerCase {
  int layer;
  float z;  // box centre straight ahead; the box is 1 m wide
  bool visible;
};

TEST_F(RenderVisibility, LayerDistancesAndFarClip) {
  Camera& cam = MakeCamera("Cam", Vec3(0.0f));
  cam.farClipPlane = 100.0f;
  cam.layerCullDistances[14] = 40.0f;
  cam.layerCullDistances[15] = 250.0f;  // beyond the far clip: cut at the far clip
  const LayerCase cases[] = {
      {0, 50.0f, true},    {0, 100.4f, true},  {0, 100.6f, false}, {0, -5.0f, false},
      {14, 39.0f, true},   {14, 40.6f, false}, {14, 60.0f, false}, {15, 99.0f, true},
      {15, 101.0f, false}, {16, 0.2f, true},  // the box reaches past the near plane
  };
  std::vector<MeshRenderer*> renderers;
  for (const LayerCase& c : cases)
    renderers.push_back(&MakeBox("L" + std::to_string(c.layer) + "z" + std::to_string(c.z), Vec3(0, 0, c.z), c.layer));
  Step();
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(renderers[i]->isVisible(), cases[i].visible) << "layer " << cases[i].layer << " at z " << cases[i].z;
  EXPECT_FLOAT_EQ(cam.CullDistanceForLayer(0), 100.0f);
  EXPECT_FLOAT_EQ(cam.CullDistanceForLayer(14), 40.0f);
  EXPECT_FLOAT_EQ(cam.CullDistanceForLayer(15), 100.0f);
  EXPECT_FLOAT_EQ(cam.CullDistanceForLayer(40), 100.0f);  // no such layer: the far clip

  std::vector<float> table(32, 10.0f);
  cam.SetLayerCullDistances(std::vector<float>(31, 5.0f));  // wrong size: refused
  EXPECT_FLOAT_EQ(cam.CullDistanceForLayer(14), 40.0f);
  EXPECT_TRUE(log.Contains("31 layer cull distances"));
  cam.SetLayerCullDistances(table);
  Step();
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(renderers[i]->isVisible(), cases[i].z > 0.0f && cases[i].z < 10.5f) << "z " << cases[i].z;
}

TEST_F(RenderVisibility, CameraTurningSendsOneReportPerChange) {
  Camera& cam = MakeCamera("Cam", Vec3(0.0f));
  MeshRenderer& ahead = MakeBox("Ahead", Vec3(0, 0, 20));
  MeshRenderer& behind = MakeBox("Behind", Vec3(0, 0, -20));
  EXPECT_FALSE(ahead.isVisible());  // nothing is visible before the first evaluation
  Step();
  EXPECT_TRUE(ahead.isVisible());
  EXPECT_FALSE(behind.isVisible());
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Ahead+"}));
  Step(3);
  EXPECT_EQ(Reports().size(), 1u);  // no change, no report

  cam.transform().SetEulerAngles(Vec3(0, 180, 0));
  Step();
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Ahead+", "Ahead-", "Behind+"}));
  cam.transform().SetEulerAngles(Vec3(0, 90, 0));  // both out of a 60 degree view
  Step();
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Ahead+", "Ahead-", "Behind+", "Behind-"}));
  EXPECT_FALSE(ahead.isVisible());
  EXPECT_FALSE(behind.isVisible());
}

TEST_F(RenderVisibility, ObjectCrossingItsLayerDistance) {
  Camera& cam = MakeCamera("Cam", Vec3(0.0f));
  cam.layerCullDistances[14] = 40.0f;
  MeshRenderer& car = MakeBox("Car", Vec3(0, 0, 30), 14);
  Step();
  EXPECT_TRUE(car.isVisible());
  car.transform().SetPosition(Vec3(0, 0, 45));
  Step();
  EXPECT_FALSE(car.isVisible());
  car.gameObject().SetLayer(0);  // the default layer draws to the far clip
  Step();
  EXPECT_TRUE(car.isVisible());
  cam.layerCullDistances[0] = 10.0f;
  Step();
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Car+", "Car-", "Car+", "Car-"}));
}

TEST_F(RenderVisibility, AnyEnabledCameraAndItsCullingMask) {
  Camera& front = MakeCamera("Front", Vec3(0.0f));
  Camera& back = MakeCamera("Back", Vec3(0.0f), 180.0f);
  MeshRenderer& r = MakeBox("Box", Vec3(0, 0, -10), 3);
  Step();
  EXPECT_TRUE(r.isVisible());  // seen by the back camera only
  back.cullingMask &= ~(1u << 3);
  Step();
  EXPECT_FALSE(r.isVisible());
  back.cullingMask = 0xFFFFFFFFu;
  Step();
  EXPECT_TRUE(r.isVisible());
  back.SetEnabled(false);
  Step();
  EXPECT_FALSE(r.isVisible());
  front.gameObject().SetActive(false);
  back.SetEnabled(true);
  Step();
  EXPECT_TRUE(r.isVisible());
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Box+", "Box-", "Box+", "Box-", "Box+"}));
}

TEST_F(RenderVisibility, ReportsFollowCreationOrderAndSkipDisabledComponents) {
  MakeCamera("Cam", Vec3(0.0f));
  MakeBox("C", Vec3(1, 0, 10));
  MakeBox("A", Vec3(-1, 0, 10));
  MeshRenderer& b = MakeBox("B", Vec3(0, 0, 10));
  b.gameObject().GetComponent<VisibilityRecorder>()->SetEnabled(false);
  Step();
  EXPECT_EQ(Reports(), (std::vector<std::string>{"C+", "A+"}));
  EXPECT_TRUE(b.isVisible());
}

TEST_F(RenderVisibility, SwitchedOffRendererIsInvisibleWithoutReport) {
  MakeCamera("Cam", Vec3(0.0f));
  MeshRenderer& r = MakeBox("Box", Vec3(0, 0, 10));
  Step();
  r.SetEnabled(false);
  Step();
  EXPECT_FALSE(r.isVisible());
  r.SetEnabled(true);
  Step();
  EXPECT_TRUE(r.isVisible());
  r.gameObject().SetActive(false);
  Step();
  EXPECT_FALSE(r.isVisible());
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Box+", "Box+"}));
}

TEST_F(RenderVisibility, ReportsMaySwitchOffLaterRenderers) {
  struct HideOther : core::Component {
    core::Ref<core::GameObject> other;
    void OnBecameVisible() override {
      if (auto* o = other.get()) o->SetActive(false);
      Reports().push_back("hid");
    }
  };
  MakeCamera("Cam", Vec3(0.0f));
  MeshRenderer& first = MakeBox("First", Vec3(0, 0, 10));
  MeshRenderer& second = MakeBox("Second", Vec3(0, 0, 12));
  first.gameObject().AddComponent<HideOther>().other = core::RefTo(&second.gameObject());
  Step(2);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"First+", "hid"}));
  EXPECT_FALSE(second.isVisible());
  core::Destroy(&first.gameObject());
  Step();
  second.gameObject().SetActive(true);
  Step();
  EXPECT_EQ(Reports(), (std::vector<std::string>{"First+", "hid", "Second+"}));
}

TEST_F(RenderVisibility, MainCameraPrefersTheTag) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera("First", Vec3(0.0f));
  Camera& tagged = MakeCamera("Tagged", Vec3(0.0f));
  EXPECT_EQ(Camera::main(), &first);
  tagged.gameObject().SetTag(kMainCameraTag);
  EXPECT_EQ(Camera::main(), &tagged);
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &first);
  first.depth = 5.0f;
  MakeCamera("Third", Vec3(0.0f));
  auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all.back(), &first);  // highest depth draws last
}
