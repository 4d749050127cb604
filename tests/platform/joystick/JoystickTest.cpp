// The on-screen joystick: drags on the base map to the "Horizontal" and
// "Vertical" axes; release recentres; the desktop keys feed the same axes.
#include <cmath>

#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/joystick/Joystick.h"
#include "platform/joystick/VirtualAxes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace joystick_test {

using platform::Vec2;
using platform::core::GameObject;
using platform::joystick::Joystick;
using platform::joystick::VirtualAxes;

class JoystickTest : public testing_support::TestWorld {
 protected:
  JoystickTest() {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<platform::ui::Canvas>();
    stick = &platform::joystick::BuildJoystick(canvas.transform());
    Step();
    centre = stick->GetComponent<platform::ui::RectTransform>()->screenRect().center();
  }
  platform::ui::UiSystem& ui() { return engine().System<platform::ui::UiSystem>(); }
  float H() { return VirtualAxes::GetAxis("Horizontal"); }
  float V() { return VirtualAxes::GetAxis("Vertical"); }

  Joystick* stick = nullptr;
  Vec2 centre{0.0f};
};

TEST_F(JoystickTest, DragsWithinTheRadiusGiveAxesAndReleaseRecentres) {
  // The default screen matches the reference size: one unit is one pixel;
  // the base is 320 wide, so the radius is 160. Screen y grows downward.
  ASSERT_FLOAT_EQ(stick->effectiveRadius(), 160.0f);
  struct Case {
    Vec2 drag;  // from the centre, screen pixels
    float h, v;
  };
  const float d = 0.70710678f;
  const Case cases[] = {
      {{0, 0}, 0, 0},        {{80, 0}, 0.5f, 0}, {{-160, 0}, -1, 0},  {{0, -80}, 0, 0.5f},
      {{0, 120}, 0, -0.75f}, {{400, 0}, 1, 0},   {{300, -300}, d, d}, {{4, 3}, 0, 0},  // inside the dead zone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drag.x << "," << c.drag.y);
    ui().PointerDown(1, centre + Vec2(10, 10));
    Step();
    ui().PointerMove(1, centre + c.drag);
    Step();
    EXPECT_NEAR(H(), c.h, 1e-3f);
    EXPECT_NEAR(V(), c.v, 1e-3f);
    EXPECT_TRUE(stick->held());
    // The knob sits under the finger, held inside the base.
    Vec2 knob = stick->knob->anchoredPosition;
    EXPECT_NEAR(knob.x, c.h * 160.0f, 0.5f + (std::fabs(c.h) < 1e-3f ? 5.0f : 0.0f));
    ui().PointerUp(1, centre + c.drag);
    Step();
    EXPECT_FLOAT_EQ(H(), 0.0f);
    EXPECT_FLOAT_EQ(V(), 0.0f);
    EXPECT_FLOAT_EQ(stick->knob->anchoredPosition.x, 0.0f);
    EXPECT_FALSE(stick->held());
  }
}

TEST_F(JoystickTest, OneFingerOwnsItAndDeactivationRecentres) {
  ui().PointerDown(1, centre);
  Step();
  ui().PointerDown(2, centre + Vec2(-20, 0));  // a second finger is ignored
  ui().PointerMove(1, centre + Vec2(160, 0));
  Step();
  ui().PointerMove(2, centre + Vec2(-160, 0));
  Step();
  EXPECT_NEAR(H(), 1.0f, 1e-4f);
  stick->gameObject().SetActive(false);
  EXPECT_FLOAT_EQ(H(), 0.0f);
}

TEST_F(JoystickTest, DesktopKeysWriteTheSameAxesWhenTheStickIsFree) {
  using platform::input::KeyCode;
  auto& in = engine().System<platform::input::InputSystem>().UseScripted();
  struct Case {
    std::vector<KeyCode> keys;
    float h, v;
  };
  const Case cases[] = {
      {{KeyCode::W}, 0, 1},
      {{KeyCode::S}, 0, -1},
      {{KeyCode::A}, -1, 0},
      {{KeyCode::D}, 1, 0},
      {{KeyCode::UpArrow, KeyCode::LeftArrow}, -1, 1},
      {{KeyCode::W, KeyCode::S}, 0, 0},
  };
  for (const Case& c : cases) {
    for (KeyCode k : c.keys) in.KeyDown(k);
    Step();
    EXPECT_FLOAT_EQ(H(), c.h);
    EXPECT_FLOAT_EQ(V(), c.v);
    for (KeyCode k : c.keys) in.KeyUp(k);
    Step();
    EXPECT_FLOAT_EQ(H(), 0.0f);
  }
  // A held stick wins over the keys.
  in.KeyDown(KeyCode::D);
  ui().PointerDown(1, centre);
  Step();
  ui().PointerMove(1, centre + Vec2(-80, 0));
  Step();
  EXPECT_NEAR(H(), -0.5f, 1e-3f);
}

TEST_F(JoystickTest, StoredValuesAreClampedAndResettable) {
  VirtualAxes::SetAxis("Horizontal", 3.0f);
  EXPECT_FLOAT_EQ(VirtualAxes::StoredAxis("Horizontal"), 1.0f);
  VirtualAxes::SetAxis("Vertical", std::nanf(""));
  EXPECT_FLOAT_EQ(VirtualAxes::StoredAxis("Vertical"), 0.0f);
  VirtualAxes::Reset();
  EXPECT_FLOAT_EQ(VirtualAxes::GetAxis("Horizontal"), 0.0f);
}

}  // namespace joystick_test
