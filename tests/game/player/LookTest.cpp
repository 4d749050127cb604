// The first-person look: which touches turn the view (either hand), the pitch clamp and
// the recoil after it, the two smoothing stages, the gyroscope.
#include "tests/game/player/BodyFixture.h"

#include "game/ui/MenuUI.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/ui/TouchLayout.h"
#include "platform/core/PoseCheck.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"

#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

namespace body_test {
namespace {

using game::player::Look;
using game::ui::MenuUI;

class LookTest : public BodyFixture {
 protected:
  Look& Setup(int screenWidth = 1080) {
    engine().device().screenWidth = screenWidth;
    body_ = &MakeBody();
    Step();
    return *body_->look;
  }
  // One finger moved from `from` to `to` in one frame (a 1/60 s frame).
  void Drag(const Vec2& from, const Vec2& to, int finger = 0) {
    input->TouchDown(finger, from);
    Step();
    input->TouchMove(finger, to);
    Step();
    input->TouchUp(finger);
    Step();
  }
  game::player::PlayerController* body_ = nullptr;
};

struct ThresholdCase {
  float endX;
  bool turns;
  bool leftHanded = false;  // the stored "LEFTY": the look area is the left two thirds
  int finger = 0;           // the desktop mouse's look finger looks anywhere
};

class LookThresholdTest : public LookTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(LookThresholdTest, OnlyTouchesInTheTwoThirdsAwayFromTheJoystickTurn) {
  const ThresholdCase c = GetParam();
  if (c.leftHanded) platform::core::Prefs::SetInt(game::ui::TouchLayout::LeftHandedKey, 1);
  Look& look = Setup(1080);  // a third: 360
  EXPECT_EQ(look.leftHanded, c.leftHanded);
  const float yaw0 = look.yawTarget();
  Drag({c.endX - 30.0f, 400.0f}, {c.endX, 400.0f}, c.finger);
  const float expected = c.turns ? 30.0f * look.sensitivity / 60.0f : 0.0f;
  EXPECT_NEAR(look.yawTarget() - yaw0, expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, LookThresholdTest,
                         ::testing::Values(ThresholdCase{360.0f, false}, ThresholdCase{361.0f, true},
                                           ThresholdCase{200.0f, false}, ThresholdCase{1000.0f, true},
                                           ThresholdCase{719.0f, true, true}, ThresholdCase{720.0f, false, true},
                                           ThresholdCase{200.0f, true, true}, ThresholdCase{1000.0f, false, true},
                                           // The mouse's look on the joystick's side, either hand.
                                           ThresholdCase{1000.0f, true, true, platform::input::kMouseLookFingerId},
                                           ThresholdCase{200.0f, true, false, platform::input::kMouseLookFingerId},
                                           ThresholdCase{1000.0f, true, false, platform::input::kMouseLookFingerId}));

TEST_F(LookTest, AThirdIsAWholeNumberDivision) {
  Look& look = Setup(1000);  // 1000 / 3 = 333
  const float yaw0 = look.yawTarget();
  Drag({300.0f, 400.0f}, {333.5f, 400.0f});
  EXPECT_GT(look.yawTarget(), yaw0);
}

TEST_F(LookTest, AHeldStillTouchDoesNotTurn) {
  Look& look = Setup();
  input->TouchDown(0, {900.0f, 400.0f});
  Step(5);
  input->TouchUp(0);
  Step();
  EXPECT_FLOAT_EQ(look.yawTarget(), 0.0f);
  EXPECT_FLOAT_EQ(look.pitchTarget(), 0.0f);
}

TEST_F(LookTest, DraggingUpLooksUpAndRightTurnsRight) {
  Look& look = Setup();
  Drag({800.0f, 300.0f}, {830.0f, 330.0f});
  EXPECT_LT(look.pitchTarget(), 0.0f);
  EXPECT_GT(look.yawTarget(), 0.0f);
  Step(60);
  // Negative pitch tilts the camera's forward up; positive yaw turns the body to +x.
  EXPECT_GT(look.transform().forward().y, 0.0f);
  EXPECT_GT(body_->transform().forward().x, 0.0f);
}

TEST_F(LookTest, TheStoredInvertChoiceMakesADragUpLookDown) {
  platform::core::Prefs::SetInt(game::ui::MyPlayerPrefs::InvertLook, 1);
  Look& look = Setup();
  EXPECT_TRUE(look.invertY);
  Drag({800.0f, 300.0f}, {830.0f, 330.0f});
  EXPECT_GT(look.pitchTarget(), 0.0f) << "up looks down";
  EXPECT_GT(look.yawTarget(), 0.0f) << "right still turns right";
}

TEST_F(LookTest, PitchIsHeldToSeventyDegrees) {
  Look& look = Setup();
  Drag({800.0f, 700.0f}, {800.0f, 0.0f});  // far down
  EXPECT_FLOAT_EQ(look.pitchTarget(), 70.0f);
  Drag({800.0f, 0.0f}, {800.0f, 700.0f});  // far up
  Drag({800.0f, 0.0f}, {800.0f, 700.0f});
  EXPECT_FLOAT_EQ(look.pitchTarget(), -70.0f);
}

TEST_F(LookTest, RecoilIsTakenAfterTheClampForOneFrame) {
  Look& look = Setup();
  Drag({800.0f, 0.0f}, {800.0f, 700.0f});
  Drag({800.0f, 0.0f}, {800.0f, 700.0f});
  ASSERT_FLOAT_EQ(look.pitchTarget(), -70.0f);
  look.SetRecoil(5.0f);
  Step();
  EXPECT_FLOAT_EQ(look.pitchTarget(), -75.0f);  // past the limit for this frame
  look.SetRecoil(0.0f);                         // the shooter ends the kick
  Step();
  EXPECT_FLOAT_EQ(look.pitchTarget(), -70.0f);  // clamped again
}

TEST_F(LookTest, LongFramesReachTheTargetsAtOnce) {
  Look& look = Setup();
  look.SetYaw(45.0f);
  look.SetRecoil(10.0f);
  Step(1, 1.0f / 20.0f);
  look.SetRecoil(0.0f);
  EXPECT_FLOAT_EQ(look.smoothedPitch(), -10.0f);
  EXPECT_FLOAT_EQ(look.smoothedYaw(), 45.0f);
  EXPECT_NEAR(body_->transform().eulerAngles().y, 45.0f, 0.01f);
  EXPECT_NEAR(look.transform().localEulerAngles().x, 350.0f, 0.01f);  // -10, in 0..360
}

TEST_F(LookTest, ShortFramesFollowInTwoStages) {
  Look& look = Setup();
  look.SetYaw(60.0f);
  Step(1, 1.0f / 60.0f);
  EXPECT_NEAR(look.smoothedYaw(), 30.0f, 1e-3f);                 // half the way (t x 30)
  EXPECT_NEAR(body_->transform().eulerAngles().y, 10.0f, 0.2f);  // a third of that (t x 20)
}

TEST_F(LookTest, FirstFrameTakesTheBodysYawAndTheSettingsSensitivity) {
  auto& progress = MakeProgress();
  progress.sensitivity = 7.0f;
  auto& body = MakeBody();
  body.transform().SetEulerAngles(Vec3(0, 30, 0));
  Step();
  EXPECT_NEAR(body.look->yawTarget(), 30.0f, 1e-3f);
  EXPECT_FLOAT_EQ(body.look->sensitivity, 7.0f);
  EXPECT_FLOAT_EQ(body.look->startSensitivity(), 7.0f);
}

// The stored sensitivity reaches the look only through the menu's checked
// read: NULL, infinity (a stored 1e300) or a huge value never turn the pose
// into NaN; the look turns at the default speed.
TEST_F(LookTest, AStoredSensitivityNeverMakesThePoseNaN) {
  const float inf = std::numeric_limits<float>::infinity();
  auto& progress = MakeProgress();
  MenuUI* menu = nullptr;
  {
    Scope scope(engine());
    menu = &GameObject::Create("Menu").AddComponent<MenuUI>();
  }
  for (float stored : {std::nanf(""), inf, -inf, 1e30f}) {
    SCOPED_TRACE(stored);
    Prefs::SetFloat(game::ui::MyPlayerPrefs::Sensitivity, stored);
    menu->LoadSettings();
    EXPECT_FLOAT_EQ(progress.sensitivity, game::ui::MyPlayerPrefs::kSensitivityDefault);
  }
  Look& look = Setup();
  Drag({800.0f, 300.0f}, {830.0f, 330.0f});
  Step(30);
  const Quat eye = look.transform().rotation();
  const Quat body = body_->transform().rotation();
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(std::isfinite(eye[i]));
    EXPECT_TRUE(std::isfinite(body[i]));
  }
  EXPECT_NEAR(look.yawTarget(), 30.0f * game::ui::MyPlayerPrefs::kSensitivityDefault / 60.0f, 1e-3f);
}

TEST_F(LookTest, WithoutSettingsTheConstructedSensitivityStays) {
  Look& look = Setup();
  EXPECT_FLOAT_EQ(look.sensitivity, 10.0f);
}

// A touch no finger makes (a damaged journal, a faulty driver) turns the view
// at most a bounded amount and never makes a pose non-finite; the yaw stays
// within a turn or two of zero however far the view is turned.
TEST_F(LookTest, NoTouchMakesThePoseNonFinite) {
  Look& look = Setup();
  const float kInf = std::numeric_limits<float>::infinity();
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const Vec2 ends[] = {{3.5e37f, 3.5e37f}, {-3.5e37f, -3.5e37f}, {kInf, 300.0f}, {800.0f, kInf},
                       {800.0f, -kInf},    {kNaN, 300.0f},       {800.0f, kNaN}, {3.0e9f, 300.0f}};
  for (const Vec2& end : ends) {
    Drag({800.0f, 300.0f}, end);
    Step(5);
    EXPECT_TRUE(std::isfinite(look.yawTarget()) && std::isfinite(look.pitchTarget())) << end.x << ", " << end.y;
    EXPECT_LT(std::abs(look.yawTarget()), 720.0f) << end.x;
    EXPECT_LE(std::abs(look.pitchTarget()), Look::kPitchLimit) << end.y;
    platform::core::NonFinitePose bad = platform::core::FindNonFinitePose(engine());
    EXPECT_EQ(bad.object, nullptr) << end.x << ", " << end.y << ": " << bad.part;
  }
  look.SetYaw(kNaN);
  look.SetRecoil(kInf);
  Step(2);
  EXPECT_TRUE(std::isfinite(look.yawTarget()) && std::isfinite(look.pitchTarget()));
  EXPECT_EQ(platform::core::FindNonFinitePose(engine()).object, nullptr);
}

// Turning round and round keeps the yaw small and turns the body exactly as
// an unwrapped yaw would.
TEST_F(LookTest, WholeTurnsAreTakenOffTheYaw) {
  Look& look = Setup();
  for (int i = 0; i < 40; ++i) Drag({800.0f, 300.0f}, {1000.0f, 300.0f});  // 200 px: 33 degrees each
  Step(30);
  EXPECT_LT(std::abs(look.yawTarget()), 360.0f);
  EXPECT_NEAR(look.smoothedYaw(), look.yawTarget(), 1e-3f);
  const float unwrapped = 40 * 200.0f * 10.0f / 60.0f;
  const Quat want = platform::QuatFromEuler(Vec3(0.0f, unwrapped, 0.0f));
  EXPECT_NEAR(std::abs(glm::dot(want, body_->transform().rotation())), 1.0f, 1e-4f);
}

TEST_F(LookTest, GyroSetsTheCameraFromTheAttitude) {
  Look& look = Setup();
  const Quat a = glm::normalize(Quat(0.8f, 0.3f, 0.4f, 0.2f));  // w, x, y, z
  input->SetGyroAttitude(a);
  Step();
  look.GyroLook();
  const Quat want = glm::normalize(Quat(-a.w, a.x, a.y, 0.0f));
  const Quat got = look.transform().rotation();
  EXPECT_NEAR(std::abs(glm::dot(want, got)), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace body_test
