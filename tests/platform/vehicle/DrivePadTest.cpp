// The on-screen driving pad: pointer presses, drags and releases on its
// buttons, and the desktop keys, mapped to the five values.
#include <map>

#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/DrivePad.h"
#include "platform/vehicle/DrivePadBuilder.h"
#include "tests/support/TestWorld.h"

namespace vehicle_test {

using platform::Vec2;
using platform::core::GameObject;
namespace vh = platform::vehicle;
using vh::PadControl;

// Builds one drive pad on a canvas for each test. Pointer tests aim at the real screen position of
// a button, step the engine and compare all five outputs at once.
class DrivePadTest : public testing_support::TestWorld {
 public:
  // Public, unlike the rest of the fixture, because the free function ExpectValues takes it. The
  // field order matters: Read and the case tables fill it by position.
  struct Values {
    float throttle, brake, handbrake, steer;
    bool boost;
  };

 protected:
  DrivePadTest() {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<platform::ui::Canvas>();
    pad = &vh::BuildDrivePad(canvas.transform());
    // Runs a frame with the new pad before a test reads button rectangles or outputs.
    Step();
  }
  platform::ui::UiSystem& ui() { return engine().System<platform::ui::UiSystem>(); }
  // Looks the button up by control and returns its centre in screen coordinates, as the pointer
  // calls take them, so the tests do not depend on where the builder places it.
  Vec2 Centre(PadControl c) {
    return pad->ButtonObject(c)->GetComponent<platform::ui::RectTransform>()->screenRect().center();
  }
  Values Read() const { return {pad->throttle(), pad->brake(), pad->handbrake(), pad->steer(), pad->boost()}; }
  vh::DrivePad* pad = nullptr;
};

// Uses non-fatal checks, so one failing case reports all the values that differ.
void ExpectValues(const DrivePadTest::Values& got, const DrivePadTest::Values& want) {
  EXPECT_FLOAT_EQ(got.throttle, want.throttle);
  EXPECT_FLOAT_EQ(got.brake, want.brake);
  EXPECT_FLOAT_EQ(got.handbrake, want.handbrake);
  EXPECT_FLOAT_EQ(got.steer, want.steer);
  EXPECT_EQ(got.boost, want.boost);
}

TEST_F(DrivePadTest, PointersOnButtonsMapToValues) {
  struct Case {
    const char* what;
    std::vector<PadControl> pressed;
    Values want;
  };
  // Left and right give -1 and 1 and cancel to 0 when held together. Controls of different kinds
  // do not disturb one another, as the last case shows.
  const Case cases[] = {
      {"nothing", {}, {0, 0, 0, 0, false}},
      {"pedal", {PadControl::Pedal}, {1, 0, 0, 0, false}},
      {"brake", {PadControl::Brake}, {0, 1, 0, 0, false}},
      {"handbrake", {PadControl::Handbrake}, {0, 0, 1, 0, false}},
      {"left", {PadControl::SteerLeft}, {0, 0, 0, -1, false}},
      {"right", {PadControl::SteerRight}, {0, 0, 0, 1, false}},
      {"both steer buttons", {PadControl::SteerLeft, PadControl::SteerRight}, {0, 0, 0, 0, false}},
      {"boost", {PadControl::Boost}, {0, 0, 0, 0, true}},
      {"pedal, right and boost", {PadControl::Pedal, PadControl::SteerRight, PadControl::Boost}, {1, 0, 0, 1, true}},
  };
  for (const Case& c : cases) {
    // Adds the case name to any failure reported inside the loop, including those raised in
    // ExpectValues.
    SCOPED_TRACE(c.what);
    int id = 0;
    // Each button gets its own pointer id, as separate fingers would. Afterwards id equals the
    // number of pointers to lift.
    for (PadControl p : c.pressed) ui().PointerDown(id++, Centre(p));
    Step();
    ExpectValues(Read(), c.want);
    for (int i = 0; i < id; ++i) ui().PointerUp(i, Centre(c.pressed[i]));
    Step();
    // The cases share one pad, so each has to return to rest before the next begins.
    ExpectValues(Read(), {0, 0, 0, 0, false});
  }
}

TEST_F(DrivePadTest, AFingerSlidingOffAButtonHoldsItUntilLifted) {
  ui().PointerDown(3, Centre(PadControl::Pedal));
  Step();
  // The pointer that pressed the pedal keeps it, so leaving the button must not drop the throttle.
  ui().PointerMove(3, Vec2(900, 300));  // far off every button
  Step();
  EXPECT_FLOAT_EQ(pad->throttle(), 1.0f);
  ui().PointerUp(3, Vec2(900, 300));
  Step();
  EXPECT_FLOAT_EQ(pad->throttle(), 0.0f);
  // A press that starts off the buttons holds nothing, even dragged over one.
  ui().PointerDown(4, Vec2(900, 300));
  Step();
  ui().PointerMove(4, Centre(PadControl::Brake));
  Step();
  EXPECT_FLOAT_EQ(pad->brake(), 0.0f);
}

TEST_F(DrivePadTest, DesktopKeysFeedTheSameValues) {
  using platform::input::KeyCode;
  // Switches the engine to scripted input before any key is sent; the returned object is where the
  // test presses and releases keys.
  auto& in = engine().System<platform::input::InputSystem>().UseScripted();
  struct Case {
    std::vector<KeyCode> keys;
    Values want;
  };
  // Letters and arrows are alternatives for the same control, and either shift key gives boost.
  // The last case holds three keys at once.
  const Case cases[] = {
      {{KeyCode::W}, {1, 0, 0, 0, false}},
      {{KeyCode::UpArrow}, {1, 0, 0, 0, false}},
      {{KeyCode::S}, {0, 1, 0, 0, false}},
      {{KeyCode::DownArrow}, {0, 1, 0, 0, false}},
      {{KeyCode::A}, {0, 0, 0, -1, false}},
      {{KeyCode::RightArrow}, {0, 0, 0, 1, false}},
      {{KeyCode::Space}, {0, 0, 1, 0, false}},
      {{KeyCode::LeftShift}, {0, 0, 0, 0, true}},
      {{KeyCode::W, KeyCode::D, KeyCode::RightShift}, {1, 0, 0, 1, true}},
  };
  for (const Case& c : cases) {
    for (KeyCode k : c.keys) in.KeyDown(k);
    Step();
    ExpectValues(Read(), c.want);
    for (KeyCode k : c.keys) in.KeyUp(k);
    Step();
    ExpectValues(Read(), {0, 0, 0, 0, false});
  }
  // Key and button together read as one press; the keyboard can be off.
  in.KeyDown(KeyCode::W);
  ui().PointerDown(0, Centre(PadControl::Pedal));
  Step();
  // The two sources do not add up: throttle stays at 1, not 2.
  EXPECT_FLOAT_EQ(pad->throttle(), 1.0f);
  ui().PointerUp(0, Centre(PadControl::Pedal));
  // W is still down here and the pointer has been lifted, so turning the keyboard off is what
  // brings the throttle to 0.
  pad->useKeyboard = false;
  Step();
  EXPECT_FLOAT_EQ(pad->throttle(), 0.0f);
  // The static lookup has to return the same pad the fixture built.
  EXPECT_EQ(vh::DrivePad::Find(), pad);
}

}  // namespace vehicle_test
