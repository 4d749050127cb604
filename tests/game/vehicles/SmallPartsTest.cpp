// The small pieces of the vehicle code: the hold-button state, the F
// helpers, the orbit feed from named axes, the mouse-look and free-flying
// cameras.
#include "game/vehicles/BasicCameraInput.h"
#include "game/vehicles/CamMove.h"
#include "game/vehicles/CameraControl.h"
#include "game/vehicles/CarCam.h"
#include "game/vehicles/F.h"
#include "game/vehicles/TouchControls.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/vehicles/DriveFixture.h"

#include <limits>

namespace drive_test {

using namespace game::vehicles;
using platform::Vec2;

using SmallPartsTest = DriveTest;

// The state follows the pointer that went down on the button, not the position of the finger. A
// frame runs after each pointer event before the state is checked.
TEST_F(SmallPartsTest, AHoldButtonIsPressedFromPressToReleaseWhereverTheFingerSlides) {
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<platform::ui::Canvas>();
  canvas.AddComponent<platform::ui::RectTransform>();
  GameObject& button = GameObject::Create("Fire", &canvas.transform());
  auto& rt = button.AddComponent<platform::ui::RectTransform>();
  rt.sizeDelta = {200.0f, 200.0f};
  button.AddComponent<platform::ui::Image>();
  auto& fire = button.AddComponent<TouchControls>();
  Step();
  auto& ui = engine().System<platform::ui::UiSystem>();
  const Vec2 centre = rt.screenRect().center();

  EXPECT_FALSE(fire.active());
  ui.PointerDown(1, centre);
  Step();
  EXPECT_TRUE(fire.active());
  ui.PointerMove(1, centre + Vec2(600.0f, 0.0f));  // slid off the button
  Step();
  EXPECT_TRUE(fire.active());
  ui.PointerUp(1, centre + Vec2(600.0f, 0.0f));
  Step();
  EXPECT_FALSE(fire.active());
  // A press elsewhere dragged over the button does not hold it.
  ui.PointerDown(2, centre + Vec2(600.0f, 0.0f));
  Step();
  ui.PointerMove(2, centre);
  Step();
  EXPECT_FALSE(fire.active());
}

// In the first row -3 and 3 tie and the earlier one is returned with its sign. An empty list gives
// 0, and a NaN is passed over even when it comes first.
TEST(F, MaxAbsKeepsTheSignOfTheLargestMagnitudeAndTheFirstOfATie) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<float> nums;
    float want;
  };
  const Case cases[] = {
      {{-3.0f, 2.0f, 3.0f}, -3.0f}, {{}, 0.0f},          {{1.0f, -1.0f}, 1.0f}, {{0.5f, -2.0f, 1.5f}, -2.0f},
      {{0.0f, -0.0f}, 0.0f},        {{nan, 2.0f}, 2.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(F::MaxAbs(c.nums), c.want);
  // The same values once more, written as a braced list straight in the call instead of a vector.
  EXPECT_EQ(F::MaxAbs({-3.0f, 2.0f, 3.0f}), -3.0f);
}

// The search begins at the parent and the highest match wins. From the leaf both Mid and Root
// carry the component, and Root's is returned. From Mid its own is skipped. Root has no parent,
// and the leaf's CarCam is on the leaf itself, so both of those give null.
TEST_F(SmallPartsTest, TopmostParentComponentSkipsTheTransformItself) {
  GameObject& root = GameObject::Create("Root");
  GameObject& mid = GameObject::Create("Mid", &root.transform());
  GameObject& leaf = GameObject::Create("Leaf", &mid.transform());
  auto& atRoot = root.AddComponent<CamMove>();
  mid.AddComponent<CamMove>();
  leaf.AddComponent<CarCam>();
  EXPECT_EQ(F::GetTopmostParentComponent<CamMove>(leaf.transform()), &atRoot);
  EXPECT_EQ(F::GetTopmostParentComponent<CamMove>(mid.transform()), &atRoot);
  EXPECT_EQ(F::GetTopmostParentComponent<CamMove>(root.transform()), nullptr);
  EXPECT_EQ(F::GetTopmostParentComponent<CarCam>(leaf.transform()), nullptr);
}

TEST_F(SmallPartsTest, BasicCameraInputFeedsNamedAxesOnlyWhenBothAreNamed) {
  GameObject& rig = GameObject::Create("Rig");
  auto& cc = rig.AddComponent<CameraControl>();
  auto& feed = rig.AddComponent<BasicCameraInput>();
  In().SetAxis("Horizontal", 1.0f);
  In().SetAxis("Vertical", -1.0f);
  feed.xInputAxis = "Horizontal";
  // With just one axis named, even that one is not fed: x stays 0 although its axis is held at 1.
  // The thirty steps give the smoothed axis ample time to show up if it were.
  Physics(30);
  EXPECT_EQ(cc.input(), Vec2(0.0f, 0.0f));
  feed.yInputAxis = "Vertical";
  Physics(30);
  EXPECT_NEAR(cc.input().x, 1.0f, 1e-4f);
  EXPECT_NEAR(cc.input().y, -1.0f, 1e-4f);
}

TEST_F(SmallPartsTest, CamMoveTurnsAndFliesByTheFixedStepPerFrame) {
  GameObject& cam = GameObject::Create("Free Camera");
  cam.AddComponent<CamMove>();
  In().SetAxis("Vertical", 1.0f);
  Step(1);  // warms up the smoothed axis
  const float settle = 1.0f;
  // The speed is measured only once the smoothed axis has had a second to reach its full value;
  // otherwise the run-up would shorten the distance.
  StepSeconds(settle);
  const Vec3 before = cam.transform().position();
  Step(10, 1.0f / 30.0f);  // long frames: still one fixed step per frame
  // Ten frames x 0.02 s x 5 units per second make 1 unit. Going by the real frame time of 1/30 s
  // would give about 1.67.
  EXPECT_NEAR(glm::length(cam.transform().position() - before), 10 * 0.02f * 5.0f, 1e-3f);
  In().SetAxis("Vertical", 0.0f);
  In().SetAxis("Horizontal", 1.0f);
  StepSeconds(settle);
  const float yaw0 = cam.transform().eulerAngles().y;
  Step(10);
  float turned = cam.transform().eulerAngles().y - yaw0;
  // The yaw may pass 360 while turning: from 355 to 7 degrees the difference is -348, and adding
  // 360 gives the true 12, which is 10 x 0.02 x 60.
  if (turned < 0) turned += 360.0f;
  EXPECT_NEAR(turned, 10 * 0.02f * 60.0f, 1e-2f);
}

TEST_F(SmallPartsTest, CarCamTurnsWithTheMouseAndSlidesItsCameraInFrontOfAWall) {
  GameObject& rig = GameObject::Create("Car Cam");
  rig.transform().SetPosition({0, 1, 0});
  GameObject& eye = GameObject::Create("Eye", &rig.transform());
  eye.transform().SetLocalPosition({0, 0, -6});
  auto& cc = rig.AddComponent<CarCam>();
  Physics(2);
  EXPECT_FALSE(cc.blocked());
  // The pitch is held within -50..30 degrees however far the mouse goes up.
  In().SetAxis("Mouse Y", 50.0f);
  In().SetAxis("Mouse X", 10.0f);
  Physics(20);
  EXPECT_FLOAT_EQ(cc.look().y, 30.0f);
  EXPECT_GT(cc.look().x, 0.0f);
  In().SetAxis("Mouse Y", 0.0f);
  In().SetAxis("Mouse X", 0.0f);
  // Lets the mouse axes die down so the rig stops turning before the wall is placed by its present
  // position and rotation.
  Physics(30);

  GameObject& wall = GameObject::Create("Wall");  // layer 0 blocks the view
  // Halfway between rig and eye puts the wall about 3 units from the rig. An eye closer than 3 is
  // therefore on the rig's side of the wall's middle.
  wall.transform().SetPosition((rig.transform().position() + eye.transform().position()) * 0.5f);
  wall.transform().SetRotation(rig.transform().rotation());
  wall.AddComponent<ph::BoxCollider>().SetSize({10, 10, 0.5f});
  Physics(60);
  EXPECT_TRUE(cc.blocked());
  EXPECT_LT(glm::length(eye.transform().position() - rig.transform().position()), 3.0f);
  engine().DestroyImmediate(wall);
  // The eye returns gradually, so it gets two seconds' worth of frames or so to be back within
  // 0.01 of its starting place at -6.
  Physics(120);
  EXPECT_FALSE(cc.blocked());
  EXPECT_NEAR(glm::length(eye.transform().localPosition() - Vec3(0, 0, -6)), 0.0f, 0.01f);
}

}  // namespace drive_test
