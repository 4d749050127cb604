/*
 * Turns SDL events into the game's input state in two steps. HandleEvent passes keys, pads,
 * fingers and mouse buttons on to collector_ as they arrive, but only stores mouse motion, wheel
 * notches and the gyroscope rate. Poll then derives the axes, the look touch, the tilt and the
 * attitude from what is held or stored, and emits everything at once. A frame's events must
 * therefore be handled before its Poll, or they count for the next frame.
 */
#include "platform/input/SdlInputBackend.h"

#include "platform/core/Device.h"
#include "platform/core/Log.h"

#include <SDL.h>

#include <cmath>

namespace platform::input {

namespace {

// Keys by their place on the keyboard, whatever the layout.
KeyCode FromScanCode(SDL_Scancode code) {
  // Both special cases have no row in the key table and borrow the key that means the same to the
  // game. The rest convert by a plain cast, since SDL numbers scan codes by USB usage as the table
  // does.
  switch (code) {
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::Return;
    case SDL_SCANCODE_AC_BACK:
      return KeyCode::Escape;  // the phone's back button
    default:
      return KeyCodeFromScanCode(static_cast<int>(code));
  }
}

// Returns false for a button the game has no name for, such as the guide button, and leaves `out`
// unset.
bool PadButtonOf(uint8_t sdlButton, PadButton& out) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A:
      out = PadButton::A;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = PadButton::B;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = PadButton::X;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = PadButton::Y;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      out = PadButton::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = PadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      out = PadButton::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      out = PadButton::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      out = PadButton::LeftStick;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      out = PadButton::RightStick;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = PadButton::DpadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = PadButton::DpadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = PadButton::DpadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = PadButton::DpadRight;
      return true;
    default:
      return false;
  }
}

// SDL's sticks read y down; the game's read y up (pushed away is +1).
bool PadAxisOf(uint8_t sdlAxis, int16_t raw, PadAxis& out, float& value) {
  // The 16-bit range is lopsided, so each side has its own divisor: -32768 gives exactly -1 and
  // 32767 exactly 1.
  const float v = raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f;
  switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      out = PadAxis::LeftX;
      value = v;
      return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
      out = PadAxis::LeftY;
      // A stick pushed fully away arrives as -32768, so v is -1 and the game reads +1.
      value = -v;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      out = PadAxis::RightX;
      value = v;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      out = PadAxis::RightY;
      value = -v;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      out = PadAxis::LeftTrigger;
      value = v;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      out = PadAxis::RightTrigger;
      value = v;
      return true;
    default:
      return false;
  }
}

// Poll reads index 0 as "Fire" and index 1 as the look button; -1 makes HandleEvent drop the
// event.
int MouseButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

SdlInputBackend::SdlInputBackend() = default;

// Pads registered without a controller are null and have nothing to close.
SdlInputBackend::~SdlInputBackend() {
  for (void* s : opened_) SDL_SensorClose(static_cast<SDL_Sensor*>(s));
  for (auto& [id, pad] : pads_)
    if (pad) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
}

// Only the first pad is announced to the collector; later ones wait in pads_ until RemovePad
// promotes one.
void SdlInputBackend::RegisterPad(int32_t instanceId, void* controller) {
  pads_[instanceId] = controller;
  if (activePad_ < 0) {
    activePad_ = instanceId;
    collector_.PadConnect();
  }
}

void SdlInputBackend::AddPad(int deviceIndex) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 || !SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    core::Log::Line(std::string("A game controller could not be opened: ") + SDL_GetError());
    return;
  }
  // The added event carries a device index, but button, axis and removal events carry the instance
  // id, so pads are stored under the latter.
  const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (pads_.count(id)) {
    SDL_GameControllerClose(pad);  // SDL counts each open; the first one stays
    return;
  }
  const char* name = SDL_GameControllerName(pad);
  core::Log::Line(std::string("Game controller connected: ") + (name ? name : "unnamed"));
  RegisterPad(id, pad);
}

void SdlInputBackend::RemovePad(int32_t instanceId) {
  auto it = pads_.find(instanceId);
  if (it == pads_.end()) return;
  if (it->second) SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
  pads_.erase(it);
  core::Log::Line("Game controller removed");
  // Losing a waiting pad changes nothing for the game.
  if (activePad_ != instanceId) return;
  collector_.PadDisconnect();
  activePad_ = -1;
  if (!pads_.empty()) {
    // The map is ordered, so the lowest instance id takes over: with 0, 1 and 2 attached, removing
    // 0 makes 1 active.
    activePad_ = pads_.begin()->first;
    collector_.PadConnect();
  }
}

// SDL gives fingers as fractions from the top left. On 1920 by 1080, (0.5, 0.25) becomes (960,
// 810).
Vec2 SdlInputBackend::ToPixels(float nx, float ny) const {
  return Vec2(nx * static_cast<float>(screenWidth_), (1.0f - ny) * static_cast<float>(screenHeight_));
}

// Scales before flipping, because the screen height is in pixels and y in window units: at scale 2
// and height 1080, y = 100 becomes 880.
Vec2 SdlInputBackend::FromWindow(int x, int y) const {
  return Vec2(static_cast<float>(x) * pixelScale_,
              static_cast<float>(screenHeight_) - static_cast<float>(y) * pixelScale_);
}

// Only a finger going down creates a slot; motion or release of an unknown finger gets -1 and is
// ignored.
int SdlInputBackend::FingerSlot(int64_t sdlFinger, bool create) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  int slot = 0;  // the lowest id not in use, as phones number fingers
  // With ids 0 and 2 in use, 0 is found taken, 1 is free, and the break leaves slot at 1.
  for (bool taken = true; taken; ++slot) {
    taken = false;
    for (auto& [_, id] : fingers_) taken = taken || id == slot;
    if (!taken) break;
  }
  fingers_[sdlFinger] = slot;
  return slot;
}

// True once at least one sensor opened; one that fails to open is skipped.
bool SdlInputBackend::OpenSensors() {
  if (SDL_WasInit(SDL_INIT_SENSOR) == 0) return false;
  bool any = false;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    SDL_SensorType type = SDL_SensorGetDeviceType(i);
    if (type != SDL_SENSOR_ACCEL && type != SDL_SENSOR_GYRO) continue;
    SDL_Sensor* s = SDL_SensorOpen(i);
    if (!s) continue;
    opened_.push_back(s);
    RegisterSensor(SDL_SensorGetInstanceID(s), type == SDL_SENSOR_ACCEL);
    any = true;
  }
  return any;
}

void SdlInputBackend::RegisterSensor(int32_t instanceId, bool accelerometer) {
  sensors_[instanceId] = accelerometer;
}

void SdlInputBackend::HandleEvent(const void* sdlEvent) {
  if (!sdlEvent) return;
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    case SDL_KEYDOWN:
      // SDL repeats key-down events while a key is held; only the first is a press.
      if (!e.key.repeat) collector_.KeyDown(FromScanCode(e.key.keysym.scancode));
      break;
    case SDL_KEYUP:
      collector_.KeyUp(FromScanCode(e.key.keysym.scancode));
      break;
    case SDL_CONTROLLERDEVICEADDED:
      AddPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      RemovePad(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton b;
      // Input from waiting pads is dropped here. The order of the test matters too, as b has a
      // value only when PadButtonOf returns true.
      if (e.cbutton.which == activePad_ && PadButtonOf(e.cbutton.button, b))
        collector_.SetPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      PadAxis a;
      float v = 0.0f;
      if (e.caxis.which == activePad_ && PadAxisOf(e.caxis.axis, e.caxis.value, a, v)) collector_.SetPadAxis(a, v);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as finger events
      collector_.MouseMove(FromWindow(e.motion.x, e.motion.y));
      // Summed, since several motion events can arrive in one frame; y is negated because SDL
      // counts it downwards.
      mouseMotion_ += Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel));
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped wheel reports opposite signs, so negating restores away as positive.
      wheel_ += static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int b = MouseButtonIndex(e.button.button);
      if (b < 0) break;
      // Moves the pointer first, so the press or release happens where the event says even if no
      // motion event came before it.
      collector_.MouseMove(FromWindow(e.button.x, e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN)
        collector_.MouseButtonDown(b);
      else
        collector_.MouseButtonUp(b);
      break;
    }
    case SDL_FINGERDOWN: {
      int id = FingerSlot(e.tfinger.fingerId, true);
      collector_.TouchDown(id, ToPixels(e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERMOTION: {
      int id = FingerSlot(e.tfinger.fingerId, false);
      if (id >= 0) collector_.TouchMove(id, ToPixels(e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERUP: {
      int id = FingerSlot(e.tfinger.fingerId, false);
      if (id >= 0) collector_.TouchUp(id, ToPixels(e.tfinger.x, e.tfinger.y));
      // Frees the id for the next finger that goes down.
      fingers_.erase(e.tfinger.fingerId);
      break;
    }
    case SDL_SENSORUPDATE: {
      auto it = sensors_.find(e.sensor.which);
      if (it == sensors_.end()) break;
      Vec3 v(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]);
      if (it->second) {
        // SDL reports m/s^2 with gravity pointing up the device; the game
        // reads g with gravity pointing down.
        realAccelerometer_ = true;
        // Lying face up, (0, 0, 9.80665) becomes (0, 0, -1). Once one reading has arrived, Poll
        // stops feeding the key tilt, which would overwrite it.
        collector_.SetAcceleration(-v / SDL_STANDARD_GRAVITY);
      } else {
        // Only the latest rate is kept; Poll applies it over the frame's time.
        gyroRate_ = v;  // radians per second about the device axes
      }
      break;
    }
    case SDL_WINDOWEVENT:
      // Holds until a Poll brings a device size above zero, which replaces it.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.window.data1 > 0 && e.window.data2 > 0) {
        screenWidth_ = e.window.data1;
        screenHeight_ = e.window.data2;
      }
      break;
    default:
      break;
  }
}

void SdlInputBackend::Poll(float dt, const core::DeviceState& device, InputState& out) {
  if (device.screenWidth > 0 && device.screenHeight > 0) {
    screenWidth_ = device.screenWidth;
    screenHeight_ = device.screenHeight;
  }
  // Either key of a pair counts once, and opposite keys cancel: A and D together give 0.
  auto held = [&](KeyCode a, KeyCode b) { return collector_.KeyHeld(a) || collector_.KeyHeld(b) ? 1.0f : 0.0f; };
  float right = held(KeyCode::D, KeyCode::RightArrow), left = held(KeyCode::A, KeyCode::LeftArrow);
  float up = held(KeyCode::W, KeyCode::UpArrow), down = held(KeyCode::S, KeyCode::DownArrow);
  collector_.SetAxis(kAxisHorizontal, right - left);
  collector_.SetAxis(kAxisVertical, up - down);
  collector_.SetAxis(kAxisMouseX, mouseMotion_.x * kMouseAxisScale);
  collector_.SetAxis(kAxisMouseY, mouseMotion_.y * kMouseAxisScale);
  collector_.SetAxis(kAxisMouseWheel, wheel_);
  // The wheel is finished with here, but mouseMotion_ must survive until the look touch has used
  // it.
  wheel_ = 0.0f;

  // The look touch: a finger that exists while looking and moves with the mouse.
  const Vec2 anchor(0.75f * static_cast<float>(screenWidth_), 0.5f * static_cast<float>(screenHeight_));
  // The first looking frame only puts the finger at the anchor, (1440, 540) on 1920 by 1080; mouse
  // motion moves it from the next frame on.
  bool look = relativeLook_ || collector_.MouseHeld(1);
  if (look && !collector_.HasTouch(kLookFingerId))
    collector_.TouchDown(kLookFingerId, anchor, false);
  else if (look && mouseMotion_ != Vec2(0.0f))
    collector_.TouchMove(kLookFingerId, collector_.TouchPosition(kLookFingerId) + mouseMotion_, false);
  else if (!look && collector_.HasTouch(kLookFingerId))
    collector_.TouchUp(kLookFingerId, false);

  if (!realAccelerometer_) {
    float target = kKeyTilt * (right - left);
    // Exponential smoothing, so the approach doesn't depend on frame rate. At dt = 1/60, k is
    // about 0.13, and holding D takes the tilt from 0 to about 0.065 g. A zero dt leaves it
    // unchanged.
    float k = dt > 0.0f ? 1.0f - std::exp(-dt / kTiltSmoothing) : 0.0f;
    tilt_.x += (target - tilt_.x) * k;
    collector_.SetAcceleration(tilt_);
  }
  if (gyroEnabled_ && dt > 0.0f) {
    float rate = glm::length(gyroRate_);
    // Turns by rate * dt about the rate's own direction, 0.02 radians for 1 rad/s over 0.02 s. The
    // turn multiplies on the right because the rate is in device axes, the test above avoids
    // dividing by zero, and normalizing stops rounding errors from building up.
    if (rate > 0.0f) attitude_ = glm::normalize(attitude_ * glm::angleAxis(rate * dt, gyroRate_ / rate));
    collector_.SetGyroAttitude(attitude_);
  }
  collector_.SetVirtualButton(kButtonFire, collector_.MouseHeld(0));
  // Whatever this frame should show must be set above this call.
  collector_.Emit(out);
  mouseMotion_ = Vec2(0.0f);

  // Keep the look touch on the right part of the screen without a jump in
  // its reported motion.
  if (collector_.HasTouch(kLookFingerId)) {
    Vec2 p = collector_.TouchPosition(kLookFingerId);
    // On a 1920 wide screen this is 640, so a finger at x = 641 or less goes back to the anchor.
    // It happens after Emit, so this frame still reports the place the mouse moved it to.
    float third = static_cast<float>(screenWidth_ / 3);
    if (p.x <= third + 1.0f || p.x >= static_cast<float>(screenWidth_) || p.y < 0.0f ||
        p.y >= static_cast<float>(screenHeight_))
      collector_.TouchWarp(kLookFingerId, anchor);
  }
}

}  // namespace platform::input
