#include "platform/input/SdlInputBackend.h"

#include "platform/core/Device.h"
#include "platform/core/Log.h"

#include <SDL.h>

#include <cmath>

namespace platform::input {

namespace {

KeyCode FromSdlKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;  // the phone's back button
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    default:
      return KeyCode::None;
  }
}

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

SdlInputBackend::~SdlInputBackend() {
  for (void* s : opened_) SDL_SensorClose(static_cast<SDL_Sensor*>(s));
}

Vec2 SdlInputBackend::ToPixels(float nx, float ny) const {
  return Vec2(nx * static_cast<float>(screenWidth_), (1.0f - ny) * static_cast<float>(screenHeight_));
}

Vec2 SdlInputBackend::FromWindow(int x, int y) const {
  return Vec2(static_cast<float>(x) * pixelScale_,
              static_cast<float>(screenHeight_) - static_cast<float>(y) * pixelScale_);
}

int SdlInputBackend::FingerSlot(int64_t sdlFinger, bool create) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  int slot = 0;  // the lowest id not in use, as phones number fingers
  for (bool taken = true; taken; ++slot) {
    taken = false;
    for (auto& [_, id] : fingers_) taken = taken || id == slot;
    if (!taken) break;
  }
  fingers_[sdlFinger] = slot;
  return slot;
}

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
      if (!e.key.repeat) collector_.KeyDown(FromSdlKey(e.key.keysym.sym));
      break;
    case SDL_KEYUP:
      collector_.KeyUp(FromSdlKey(e.key.keysym.sym));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as finger events
      collector_.MouseMove(FromWindow(e.motion.x, e.motion.y));
      mouseMotion_ += Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel));
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      wheel_ += static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int b = MouseButtonIndex(e.button.button);
      if (b < 0) break;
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
        collector_.SetAcceleration(-v / SDL_STANDARD_GRAVITY);
      } else {
        gyroRate_ = v;  // radians per second about the device axes
      }
      break;
    }
    case SDL_WINDOWEVENT:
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
  auto held = [&](KeyCode a, KeyCode b) { return collector_.KeyHeld(a) || collector_.KeyHeld(b) ? 1.0f : 0.0f; };
  float right = held(KeyCode::D, KeyCode::RightArrow), left = held(KeyCode::A, KeyCode::LeftArrow);
  float up = held(KeyCode::W, KeyCode::UpArrow), down = held(KeyCode::S, KeyCode::DownArrow);
  collector_.SetAxis(kAxisHorizontal, right - left);
  collector_.SetAxis(kAxisVertical, up - down);
  collector_.SetAxis(kAxisMouseX, mouseMotion_.x * kMouseAxisScale);
  collector_.SetAxis(kAxisMouseY, mouseMotion_.y * kMouseAxisScale);
  collector_.SetAxis(kAxisMouseWheel, wheel_);
  wheel_ = 0.0f;

  // The look touch: a finger that exists while looking and moves with the mouse.
  const Vec2 anchor(0.75f * static_cast<float>(screenWidth_), 0.5f * static_cast<float>(screenHeight_));
  bool look = relativeLook_ || collector_.MouseHeld(1);
  if (look && !collector_.HasTouch(kLookFingerId))
    collector_.TouchDown(kLookFingerId, anchor, false);
  else if (look && mouseMotion_ != Vec2(0.0f))
    collector_.TouchMove(kLookFingerId, collector_.TouchPosition(kLookFingerId) + mouseMotion_, false);
  else if (!look && collector_.HasTouch(kLookFingerId))
    collector_.TouchUp(kLookFingerId, false);

  if (!realAccelerometer_) {
    float target = kKeyTilt * (right - left);
    float k = dt > 0.0f ? 1.0f - std::exp(-dt / kTiltSmoothing) : 0.0f;
    tilt_.x += (target - tilt_.x) * k;
    collector_.SetAcceleration(tilt_);
  }
  if (gyroEnabled_ && dt > 0.0f) {
    float rate = glm::length(gyroRate_);
    if (rate > 0.0f) attitude_ = glm::normalize(attitude_ * glm::angleAxis(rate * dt, gyroRate_ / rate));
    collector_.SetGyroAttitude(attitude_);
  }
  collector_.SetVirtualButton(kButtonFire, collector_.MouseHeld(0));
  collector_.Emit(out);
  mouseMotion_ = Vec2(0.0f);

  // Keep the look touch on the right part of the screen without a jump in
  // its reported motion.
  if (collector_.HasTouch(kLookFingerId)) {
    Vec2 p = collector_.TouchPosition(kLookFingerId);
    float third = static_cast<float>(screenWidth_ / 3);
    if (p.x <= third + 1.0f || p.x >= static_cast<float>(screenWidth_) || p.y < 0.0f ||
        p.y >= static_cast<float>(screenHeight_))
      collector_.TouchWarp(kLookFingerId, anchor);
  }
}

}  // namespace platform::input
