// The desktop controls as a table: synthetic SDL events in, facade state out.
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInputBackend.h"
#include "tests/support/TestWorld.h"

#include <SDL.h>

#include <functional>
#include <vector>

using namespace platform;
using namespace platform::input;

namespace {

// A key at its place on the keyboard; `sym` is what the layout prints on it.
SDL_Event Key(bool down, SDL_Scancode place, SDL_Keycode sym = SDLK_UNKNOWN) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = place;
  e.key.keysym.sym = sym;
  return e;
}
// `pad` is SDL's instance id. The rows use 9, which the loop registers, and 8, which it does not.
SDL_Event PadButtonEvent(bool down, int32_t pad, uint8_t button) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = button;
  return e;
}
// `value` is SDL's signed 16-bit reading. A stick's Y grows towards the player, so -32768 is
// pushed fully away and has to read as +1.
SDL_Event PadAxisEvent(int32_t pad, uint8_t axis, int16_t value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}
SDL_Event PadRemoved(int32_t pad) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = pad;
  return e;
}
// SDL counts y down from the top edge while the facade counts up from the bottom, so on a
// 1080-high screen y 200 comes out as 880.
SDL_Event Button(bool down, uint8_t button, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
// `x, y` is where the pointer lands and `dx, dy` how far it moved. They are separate event fields
// and nothing here checks that they agree, so a row must give both.
SDL_Event Motion(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}
// With a flipped direction SDL reports the notches with the opposite sign, so -1 flipped has to be
// turned over and read as +1.
SDL_Event Wheel(int notches, bool flipped = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}
// Finger coordinates are fractions of the window from its top left corner, not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
// The readings are in m/s², so the backend has to divide by standard gravity to give g.
SDL_Event Sensor(int32_t which, float x, float y, float z) {
  SDL_Event e{};
  e.type = SDL_SENSORUPDATE;
  e.sensor.which = which;
  e.sensor.data[0] = x;
  e.sensor.data[1] = y;
  e.sensor.data[2] = z;
  return e;
}

// One case of the table. Each inner list is what arrives before one frame, and an empty list still
// steps a frame, which lets a tilt settle or a one-frame value expire. `expect` runs once, so it
// sees edges of the last frame only.
struct Row {
  const char* name;
  std::vector<std::vector<SDL_Event>> frames;  // events before each frame
  std::function<void()> expect;                // facade state after the last frame
};

class DesktopMappingTest : public testing_support::TestWorld {};

// Runs each row on a fresh engine: register the devices, feed a frame's events, step, repeat, then
// check. An ASSERT inside a row's lambda leaves just that lambda, so the rows after it still run.
TEST_F(DesktopMappingTest, EventsToFacadeState) {
  const Row rows[] = {
      {"W holds Vertical up",
       {{Key(true, SDL_SCANCODE_W)}},
       [] {
         EXPECT_FLOAT_EQ(Input::GetAxisRaw(kAxisVertical), 1.0f);
         EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
       }},
      {"S and down arrow both pull back",
       {{Key(true, SDL_SCANCODE_DOWN), Key(true, SDL_SCANCODE_S)}},
       [] { EXPECT_FLOAT_EQ(Input::GetAxisRaw(kAxisVertical), -1.0f); }},
      {"A and D cancel",
       {{Key(true, SDL_SCANCODE_A), Key(true, SDL_SCANCODE_D)}},
       [] { EXPECT_FLOAT_EQ(Input::GetAxisRaw(kAxisHorizontal), 0.0f); }},
      {"D held tilts right toward half a g",
       {{Key(true, SDL_SCANCODE_D)}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
       [] {
         EXPECT_FLOAT_EQ(Input::GetAxisRaw(kAxisHorizontal), 1.0f);
         EXPECT_NEAR(Input::acceleration().x, 0.5f, 0.01f);  // ten frames of 0.1 s
         EXPECT_TRUE(Input::GetKey(KeyCode::D));
         // The press edge belonged to the first of the ten frames. By the last one the key is
         // merely held.
         EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));
       }},
      {"left arrow released levels the tilt",
       {{Key(true, SDL_SCANCODE_LEFT)}, {Key(false, SDL_SCANCODE_LEFT)}, {}, {}, {}, {}, {}, {}},
       [] {
         // The release comes in the second of eight frames, which gives the tilt 0.7 s to fall
         // back, so a small remainder is allowed. The raw axis has no such tail and must be
         // exactly 0.
         EXPECT_NEAR(Input::acceleration().x, 0.0f, 0.02f);
         EXPECT_FLOAT_EQ(Input::GetAxisRaw(kAxisHorizontal), 0.0f);
       }},
      {"F Tab Escape K and digits reach the game",
       {{Key(true, SDL_SCANCODE_F), Key(true, SDL_SCANCODE_TAB), Key(true, SDL_SCANCODE_ESCAPE),
         Key(true, SDL_SCANCODE_K), Key(true, SDL_SCANCODE_3), Key(true, SDL_SCANCODE_SPACE),
         Key(true, SDL_SCANCODE_LSHIFT), Key(true, SDL_SCANCODE_RETURN)}},
       [] {
         for (KeyCode k : {KeyCode::F, KeyCode::Tab, KeyCode::Escape, KeyCode::K, KeyCode::Alpha3, KeyCode::Space,
                           KeyCode::LeftShift, KeyCode::Return})
           EXPECT_TRUE(Input::GetKeyDown(k)) << KeyName(k);
       }},
      {"key repeat is not a new press",
       {{Key(true, SDL_SCANCODE_K)}, {[] {
          // A repeat arrives as another SDL_KEYDOWN, and `repeat` is what tells it from a real
          // press. `Key` has no parameter for it, so it is set here.
          auto e = Key(true, SDL_SCANCODE_K);
          e.key.repeat = 1;
          return e;
        }()}},
       [] {
         EXPECT_FALSE(Input::GetKeyDown(KeyCode::K));
         EXPECT_TRUE(Input::GetKey(KeyCode::K));
       }},
      {"left button holds Fire and presses the pointer",
       {{Button(true, SDL_BUTTON_LEFT, 100, 200)}},
       [] {
         EXPECT_TRUE(Input::GetVirtualButton(kButtonFire));
         EXPECT_TRUE(Input::GetMouseButtonDown(0));
         // An ASSERT, because the lines below index element 1 and would read past the end of a
         // shorter list.
         ASSERT_EQ(Input::pointerEvents().size(), 2u);  // the move to the spot, then the press
         EXPECT_EQ(Input::pointerEvents()[1].kind, PointerKind::Pressed);
         EXPECT_EQ(Input::pointerEvents()[1].position, Vec2(100, 1080 - 200));
         EXPECT_EQ(Input::mousePosition(), Vec2(100, 880));
       }},
      {"left button released lets Fire go",
       {{Button(true, SDL_BUTTON_LEFT, 5, 5)}, {Button(false, SDL_BUTTON_LEFT, 5, 5)}},
       [] {
         EXPECT_FALSE(Input::GetVirtualButton(kButtonFire));
         EXPECT_TRUE(Input::GetMouseButtonUp(0));
         ASSERT_FALSE(Input::pointerEvents().empty());
         // The release is looked for at the back, since a move to the same spot may come before it
         // in the frame.
         EXPECT_EQ(Input::pointerEvents().back().kind, PointerKind::Released);
       }},
      {"mouse motion feeds the mouse axes, y up",
       {{Motion(500, 500, 10, -5)}},
       [] {
         // A pixel counts as a tenth: 10 across gives 1.0. SDL's -5 means upwards, so it turns
         // into +0.5.
         EXPECT_FLOAT_EQ(Input::GetAxisRaw(kAxisMouseX), 1.0f);
         EXPECT_FLOAT_EQ(Input::GetAxisRaw(kAxisMouseY), 0.5f);
         EXPECT_EQ(Input::touchCount(), 0) << "no look touch without the right button";
       }},
      {"wheel notches add up within a frame and the axis clears the next frame",
       {{Wheel(1), Wheel(2)}},
       [] { EXPECT_FLOAT_EQ(Input::GetAxisRaw(kAxisMouseWheel), 3.0f); }},
      {"a flipped wheel reads the way the user turned it, then rests",
       {{Wheel(-1, true)}, {}},
       [] { EXPECT_FLOAT_EQ(Input::GetAxisRaw(kAxisMouseWheel), 0.0f); }},
      {"a flipped wheel turned away reads positive",
       {{Wheel(-1, true)}},
       [] { EXPECT_FLOAT_EQ(Input::GetAxisRaw(kAxisMouseWheel), 1.0f); }},
      {"right button drag moves the look touch on the right of the screen",
       {{Button(true, SDL_BUTTON_RIGHT, 300, 300)}, {Motion(330, 300, 30, 0)}},
       [] {
         ASSERT_EQ(Input::touchCount(), 1);
         Touch t = Input::GetTouch(0);
         // The look touch is made up from the mouse and carries an id of its own, which tells it
         // from a real finger.
         EXPECT_EQ(t.fingerId, SdlInputBackend::kLookFingerId);
         EXPECT_EQ(t.phase, TouchPhase::Moved);
         EXPECT_EQ(t.deltaPosition, Vec2(30, 0));
         // The button went down at x 300, left of 1920 / 3 = 640, so the touch must be placed on
         // the right side and not under the cursor. Only the movement of 30 pixels is taken over.
         EXPECT_GT(t.position.x, 1920 / 3);
         EXPECT_FALSE(Input::GetVirtualButton(kButtonFire));
       }},
      {"right button release ends the look touch",
       {{Button(true, SDL_BUTTON_RIGHT, 300, 300)}, {Button(false, SDL_BUTTON_RIGHT, 300, 300)}},
       [] {
         // A touch stays in the list for the frame it ends in, so the game can see the Ended
         // phase.
         ASSERT_EQ(Input::touchCount(), 1);
         EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
       }},
      {"a real finger is a touch in pixels, origin bottom-left",
       {{Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f)}, {Finger(SDL_FINGERMOTION, 77, 0.55f, 0.25f)}},
       [] {
         ASSERT_EQ(Input::touchCount(), 1);
         Touch t = Input::GetTouch(0);
         // SDL's id 77 is replaced by a small number.
         EXPECT_EQ(t.fingerId, 0) << "fingers are numbered from 0";
         EXPECT_EQ(t.phase, TouchPhase::Moved);
         // 0.55 * 1920 = 1056 across, (1 - 0.25) * 1080 = 810 up, and a move of 0.05 * 1920 = 96.
         // The tolerance is for 0.55 not being exact in a float.
         EXPECT_NEAR(t.position.x, 1056.0f, 0.01f);
         EXPECT_NEAR(t.position.y, 810.0f, 0.01f);
         EXPECT_NEAR(t.deltaPosition.x, 96.0f, 0.01f);
       }},
      {"keys are read by their place: the key where W sits walks whatever the layout prints on it",
       {{Key(true, SDL_SCANCODE_W, SDLK_z)}},
       [] {
         // The scancode decides. The Z printed on the key must not press KeyCode::Z as well.
         EXPECT_FLOAT_EQ(Input::GetAxisRaw(kAxisVertical), 1.0f);
         EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
         EXPECT_FALSE(Input::GetKey(KeyCode::Z));
       }},
      {"the pad's buttons press the actions' keys and its left stick walks",
       {{PadButtonEvent(true, 9, SDL_CONTROLLER_BUTTON_A), PadAxisEvent(9, SDL_CONTROLLER_AXIS_LEFTY, -32768)}},
       [] {
         // No connect event is sent in this row. The pad counts as connected through RegisterPad
         // in the loop below.
         EXPECT_TRUE(Input::padConnected());
         EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
         EXPECT_TRUE(Input::GetKeyDown(KeyCode::F)) << "A is the context action";
         EXPECT_FLOAT_EQ(Input::GetPadAxisRaw(PadAxis::LeftY), 1.0f) << "pushed away reads up";
         EXPECT_FLOAT_EQ(Input::GetAxisRaw(kAxisVertical), 1.0f);
         EXPECT_TRUE(Input::padIsLastDevice());
       }},
      {"a pad that is not the playing one is not heard",
       {{PadButtonEvent(true, 8, SDL_CONTROLLER_BUTTON_START)}},
       [] { EXPECT_FALSE(Input::GetPadButton(PadButton::Start)); }},
      {"a pad removed mid-game lets go of everything at once",
       {{PadButtonEvent(true, 9, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
         PadAxisEvent(9, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)},
        {PadRemoved(9)}},
       [] {
         EXPECT_FALSE(Input::padConnected());
         EXPECT_FALSE(Input::GetPadButton(PadButton::RightShoulder));
         // Unplugging gives the button an up edge, as a real release would, so code waiting for
         // the release is not left hanging. E, the key this button presses, goes up with it, and
         // the trigger drops from full to 0 without an axis event.
         EXPECT_TRUE(Input::GetPadButtonUp(PadButton::RightShoulder));
         EXPECT_FALSE(Input::GetKey(KeyCode::E));
         EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::RightTrigger), 0.0f);
       }},
      {"the accelerometer reads g with gravity down",
       {{Sensor(42, 0.0f, SDL_STANDARD_GRAVITY, 0.0f)}},
       [] { EXPECT_NEAR(glm::length(Input::acceleration() - Vec3(0, -1, 0)), 0.0f, 1e-5f); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Keys, buttons and fingers left down by one row must not leak into the next, so the backend
    // and its devices are set up again after each restart.
    RestartEngine();
    auto& sdl = engine().System<InputSystem>().UseSdl();
    // The sensor row sends its events under this id. A reading of +1 g on y must come out as (0,
    // -1, 0), scaled to g and turned over.
    sdl.RegisterSensor(42, true);
    // Pad 9 is the playing one. Events of pad 8 have to be dropped.
    sdl.RegisterPad(9);
    for (const auto& frame : row.frames) {
      // All events of a frame go in before the step, so they fall into the same frame: wheel
      // notches 1 and 2 read as 3.
      for (const auto& e : frame) sdl.HandleEvent(&e);
      Step(1, 0.1f);
    }
    row.expect();
  }
}

}  // namespace
