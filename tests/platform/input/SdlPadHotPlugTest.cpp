// A game controller plugged in and pulled out while the game runs, through
// SDL's own game-controller events: a virtual controller attached to SDL
// stands in for the device.
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInputBackend.h"
#include "tests/support/TestWorld.h"

#include <SDL.h>

using namespace platform;
using namespace platform::input;

namespace {

class SdlPadHotPlug : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
      GTEST_SKIP() << "no game-controller support here: " << SDL_GetError();
  }
  void TearDown() override {
    // The world is torn down while SDL's subsystems are still up, so anything it releases through
    // SDL finds them running. SDL counts subsystem starts, and the quit below gives back only this
    // fixture's own.
    TestWorld::TearDown();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  }
  // Hands SDL's pending events to the back end and steps a frame.
  void Frame(SdlInputBackend& sdl) {
    // Events are drained before the step, so a pad plugged in or pulled out just before this call
    // shows in the very frame that follows.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdl.HandleEvent(&e);
    Step();
  }
  // Returns SDL's device index, or a negative value on failure.
  int Attach() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    // Buttons run from 0 to DPAD_RIGHT, which is 14, so there are 15 and the mask below is 0x7fff.
    // The six axes give the mask 0x3f.
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.button_mask = (1u << (SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1)) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Test pad";
    return SDL_JoystickAttachVirtualEx(&desc);
  }
};

TEST_F(SdlPadHotPlug, APadConnectedMidGameIsHeardAndOneRemovedIsDropped) {
  auto& sdl = engine().System<InputSystem>().UseSdl();
  Frame(sdl);
  EXPECT_FALSE(Input::padConnected());

  const int index = Attach();
  ASSERT_GE(index, 0) << SDL_GetError();
  // Without a mapping SDL sees a plain joystick and sends no controller events, so the test could
  // not observe anything. The device is detached first so that it does not outlive the skipped
  // test.
  if (!SDL_IsGameController(index)) {
    SDL_JoystickDetachVirtual(index);
    GTEST_SKIP() << "this SDL gives a virtual pad no controller mapping";
  }
  // The device index can shift as devices come and go. The instance id stays with this one
  // connection.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  Frame(sdl);
  ASSERT_TRUE(Input::padConnected()) << "picked up without a restart";
  EXPECT_TRUE(log.Contains("Game controller connected: Test pad"));

  // SDL finds only opened joysticks by instance id, so a non-null result also shows that the back
  // end has opened the pad.
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
  ASSERT_NE(joystick, nullptr);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  // Values set on a virtual joystick take effect at the next update, which turns them into events
  // for Frame to hand on. 32767 is the top of the axis range and reads as 1.0.
  SDL_JoystickUpdate();
  Frame(sdl);
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
  // Pad input also drives a keyboard key. With both the button and the trigger down, this does not
  // tell which of them holds F.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::F));
  EXPECT_NEAR(Input::GetPadAxisRaw(PadAxis::RightTrigger), 1.0f, 1e-3f);

  // Pulled out with the button and trigger still down and no release sent, so the readings below
  // must fall to rest because of the removal alone.
  SDL_JoystickDetachVirtual(index);
  Frame(sdl);
  EXPECT_FALSE(Input::padConnected()) << "dropped at once";
  EXPECT_FALSE(Input::GetPadButton(PadButton::A));
  EXPECT_FALSE(Input::GetKey(KeyCode::F)) << "the action it held lets go";
  EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::RightTrigger), 0.0f);
  EXPECT_TRUE(log.Contains("Game controller removed"));

  // Plugged in again: heard again.
  const int again = Attach();
  ASSERT_GE(again, 0);
  Frame(sdl);
  EXPECT_TRUE(Input::padConnected());
  // The extra frame lets the back end handle the removal before the fixture shuts down.
  SDL_JoystickDetachVirtual(again);
  Frame(sdl);
}

}  // namespace
