/*
 * Drives the scripted input back end and checks what game code then reads through Input. Each test
 * queues actions on the back end, steps the engine and looks at the resulting frame, so an action
 * shows only after the next Step. The cases cover touch phases, pointer events, key edges, axis
 * smoothing, tilt and virtual buttons. The last one injects a whole frame in place of the back
 * end's own and checks that the following frame is free of it.
 */
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "tests/support/TestWorld.h"

#include <functional>

using namespace platform;
using namespace platform::input;

namespace {

class ScriptedInputTest : public testing_support::TestWorld {
 protected:
  // Called anew for every action, so the tests rely on repeated UseScripted calls keeping the
  // fingers, keys and axes set earlier.
  ScriptedInput& in() { return engine().System<InputSystem>().UseScripted(); }
};

TEST_F(ScriptedInputTest, TouchGoesThroughItsPhasesWithDeltas) {
  struct Frame {
    std::function<void(ScriptedInput&)> act;
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
  };
  // The rows form one gesture and must stay in this order, since each delta is taken from the
  // position of the row before: (920, 390) less (900, 400) is (20, -10). TouchMove takes a
  // position and TouchDrag an offset, so the drag by -5 ends at x 915.
  const Frame frames[] = {
      {[](ScriptedInput& s) {
         s.TouchDown(3, {900, 400});
       },
       TouchPhase::Began,
       {900, 400},
       {0, 0}},
      {[](ScriptedInput& s) {
         s.TouchMove(3, {920, 390});
       },
       TouchPhase::Moved,
       {920, 390},
       {20, -10}},
      {[](ScriptedInput&) {}, TouchPhase::Stationary, {920, 390}, {0, 0}},
      {[](ScriptedInput& s) {
         s.TouchDrag(3, {-5, 0});
       },
       TouchPhase::Moved,
       {915, 390},
       {-5, 0}},
      {[](ScriptedInput& s) { s.TouchUp(3); }, TouchPhase::Ended, {915, 390}, {0, 0}},
  };
  int i = 0;
  for (const auto& f : frames) {
    f.act(in());
    Step();
    ASSERT_EQ(Input::touchCount(), 1) << "frame " << i;
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, f.phase) << "frame " << i;
    EXPECT_EQ(t.position, f.position) << "frame " << i;
    EXPECT_EQ(t.deltaPosition, f.delta) << "frame " << i;
    ++i;
  }
  // A touch is still listed in the frame in which it ends and is gone one frame later.
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(ScriptedInputTest, QuickTapAndCancelAndTwoFingersKeepTheirOrder) {
  // Down and up arrive before the same step. The touch must show Began first and Ended only in the
  // next frame, or code that polls once per frame would miss the tap.
  in().TouchDown(0, {100, 100});
  in().TouchUp(0);
  in().TouchDown(1, {1500, 500});
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  in().TouchCancel(1);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << "a tap within one frame still ends";
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "out of range reads a default touch";
}

TEST_F(ScriptedInputTest, FingersRaisePointerEventsForWidgets) {
  in().TouchDown(2, {10, 20});
  Step();
  ASSERT_EQ(Input::pointerEvents().size(), 1u);
  EXPECT_EQ(Input::pointerEvents()[0].kind, PointerKind::Pressed);
  EXPECT_EQ(Input::pointerEvents()[0].id, 2);
  // Three actions give two events: the moves merge into one at the last position, (12, 20), and
  // the release stays separate after it.
  in().TouchMove(2, {11, 20});
  in().TouchMove(2, {12, 20});
  in().TouchUp(2);
  Step();
  ASSERT_EQ(Input::pointerEvents().size(), 2u) << "moves of one frame collapse";
  EXPECT_EQ(Input::pointerEvents()[0].position, Vec2(12, 20));
  EXPECT_EQ(Input::pointerEvents()[1].kind, PointerKind::Released);
  Step();
  EXPECT_TRUE(Input::pointerEvents().empty());
}

TEST_F(ScriptedInputTest, KeysHaveDownHeldAndUpEdgesByCodeAndName) {
  in().KeyDown(KeyCode::Tab);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Tab));
  EXPECT_TRUE(Input::GetKey("tab"));
  EXPECT_TRUE(Input::anyKeyDown());
  Step();
  // The down edge lasts one frame while the held state goes on. The lookup by name ignores case:
  // both "tab" and "Tab" are used for this key.
  EXPECT_FALSE(Input::GetKeyDown("Tab"));
  EXPECT_TRUE(Input::GetKey(KeyCode::Tab));
  in().KeyUp(KeyCode::Tab);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Tab));
  EXPECT_FALSE(Input::GetKey(KeyCode::Tab));

  // One call gives both edges, the press in the next frame and the release in the one after.
  in().TapKey(KeyCode::F);
  Step();
  EXPECT_TRUE(Input::GetKeyDown("f"));
  Step();
  EXPECT_TRUE(Input::GetKeyUp("F"));
  EXPECT_FALSE(Input::GetKey("no such key"));
  EXPECT_EQ(KeyCodeFromName("left shift"), KeyCode::LeftShift);
  EXPECT_EQ(KeyCodeFromName("Escape"), KeyCode::Escape);
  EXPECT_EQ(KeyCodeFromName("7"), KeyCode::Alpha7);
}

TEST_F(ScriptedInputTest, KeyAxesAreSmoothedAndRawAxesAreNot) {
  in().SetAxis(kAxisHorizontal, 1.0f);
  // The smoothed axis moves 3 units per second, so 0.1 s gives 0.3, while the raw value jumps to 1
  // at once. Three more steps would reach 1.2 and are held at 1.
  Step(1, 0.1f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw(kAxisHorizontal), 1.0f);
  EXPECT_NEAR(Input::GetAxis(kAxisHorizontal), 0.3f, 1e-5f);
  Step(3, 0.1f);
  EXPECT_FLOAT_EQ(Input::GetAxis(kAxisHorizontal), 1.0f);
  in().SetAxis(kAxisHorizontal, -1.0f);
  // The old value of 1 is dropped to 0 before moving, which gives -0.3. Plain smoothing from 1
  // would give 0.7.
  Step(1, 0.1f);
  EXPECT_NEAR(Input::GetAxis(kAxisHorizontal), -0.3f, 1e-5f) << "a reversal starts from 0";
  in().SetAxis(kAxisHorizontal, 0.0f);
  // With no input the axis returns at the same rate: -0.3 plus 0.3 is 0.
  Step(1, 0.1f);
  EXPECT_NEAR(Input::GetAxis(kAxisHorizontal), 0.0f, 1e-5f);

  // The mouse axis is neither smoothed nor limited to 1, so 2.5 comes through whole in a single
  // frame.
  in().SetAxis(kAxisMouseX, 2.5f);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis(kAxisMouseX), 2.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Nothing"), 0.0f);
  EXPECT_EQ(log.Count("Input axis Nothing is not defined"), 1);
}

TEST_F(ScriptedInputTest, TiltGyroAndVirtualButtons) {
  in().SetAcceleration({0.25f, -0.5f, -0.8f});
  in().SetGyroAttitude(glm::angleAxis(0.5f, Vec3(0, 1, 0)));
  in().SetVirtualButton(kButtonFire, true);
  Input::SetGyroEnabled(true);
  Step();
  EXPECT_EQ(Input::acceleration(), Vec3(0.25f, -0.5f, -0.8f));
  EXPECT_TRUE(Input::gyro().enabled);
  // A quaternion stores the sine of half the angle, so a turn of 0.5 about y has y = sin(0.25).
  EXPECT_NEAR(Input::gyro().attitude.y, std::sin(0.25f), 1e-6f);
  EXPECT_TRUE(Input::GetVirtualButton(kButtonFire));
  EXPECT_FALSE(Input::GetVirtualButton("Jump"));
}

// The back end writes each frame over the last one's state (its storage is
// reused): nothing of an injected frame may outlive it.
TEST_F(ScriptedInputTest, AFrameAfterAnInjectedOneReadsOnlyTheBackEnd) {
  in().SetAxis(kAxisVertical, 0.5f);
  Step();
  // Taken by value, so the edits below change a copy and not the state the system is using.
  InputState injected = engine().System<InputSystem>().state();
  injected.axes["Injected"] = 1.0f;
  // This axis is also set by the back end, at 0.5. It shows that an injected value wins for its
  // one frame, while the other entries exist only in the injected state.
  injected.axes[kAxisVertical] = -1.0f;
  injected.virtualButtons["Jump"] = true;
  injected.touches.push_back(Touch{});
  injected.pointerEvents.push_back({7, {1, 2}, PointerKind::Pressed});
  injected.keysHeld.set(static_cast<size_t>(KeyCode::Tab));
  engine().System<InputSystem>().InjectNextFrame(injected);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Injected"), 1.0f);
  EXPECT_TRUE(Input::GetVirtualButton("Jump"));
  ASSERT_EQ(Input::pointerEvents().size(), 1u);
  Step();
  const InputState& now = engine().System<InputSystem>().state();
  // Looks in the map itself, because an axis that is not defined also reads as 0 and would hide a
  // leftover entry holding 0.
  EXPECT_EQ(now.axes.count("Injected"), 0u);
  // The scripted value was never cleared, so 0.5 has to return once the injected frame is over.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw(kAxisVertical), 0.5f);
  EXPECT_FALSE(Input::GetVirtualButton("Jump"));
  EXPECT_TRUE(now.touches.empty());
  EXPECT_TRUE(Input::pointerEvents().empty());
  EXPECT_FALSE(Input::GetKey(KeyCode::Tab));
}

}  // namespace
