#pragma once
// The SDL back end. The app hands it every SDL event of the frame through
// HandleEvent (a pointer to an SDL_Event; no SDL type appears here).
//
// Real touch screens report fingers; SDL sensors report the accelerometer
// (converted to g, device axes, a phone face up reads (0, 0, -1)) and the
// gyroscope (its rates are integrated into the attitude while the game
// enables it). On desktop the mouse and keyboard feed the same state:
//  - W/A/S/D and the arrow keys: "Horizontal" and "Vertical" (-1, 0, 1);
//  - A/D and left/right also tilt the virtual accelerometer's x to -0.5 /
//    +0.5 g, smoothed (time constant kTiltSmoothing), for steering by tilt;
//  - mouse motion: "Mouse X" / "Mouse Y" (pixels times 0.1, y up);
//  - the mouse wheel: "Mouse ScrollWheel" (notches this frame, away = +);
//  - right button held (or relative look switched on): a virtual look touch
//    kLookFingerId near the right of the screen moves with the mouse;
//  - left button: the virtual button "Fire" and pointer press / release for
//    the interface widgets; the mouse position is reported in pixels with the
//    origin at the bottom-left;
//  - every other key (F, Tab, Escape, K, digits …) reaches the game as a key.
// Keys are read by scan code (their place on the keyboard, see KeyCode.h).
// Game controllers come through SDL's game-controller events (the app
// initialises SDL_INIT_GAMECONTROLLER; SDL announces the pads attached at
// start as it does later ones): the first attached pad plays, a pad removed
// is dropped at once and the next attached one, if any, takes over.
#include "platform/input/InputBackend.h"
#include "platform/input/InputCollector.h"
#include "platform/input/Touch.h"

#include <cstdint>
#include <map>

namespace platform::input {

class SdlInputBackend : public InputBackend {
 public:
  static constexpr int kLookFingerId = kMouseLookFingerId;
  static constexpr float kTiltSmoothing = 0.12f;  // seconds
  static constexpr float kKeyTilt = 0.5f;         // g
  static constexpr float kMouseAxisScale = 0.1f;

  SdlInputBackend();
  ~SdlInputBackend() override;

  // `sdlEvent` points to an SDL_Event; events of other kinds are ignored.
  void HandleEvent(const void* sdlEvent);
  void Poll(float unscaledDeltaTime, const core::DeviceState& device, InputState& out) override;

  // Opens the device's accelerometer and gyroscope if SDL's sensor subsystem
  // is up (the app calls it after SDL_Init); false when there are none.
  bool OpenSensors();
  // Tells the back end which SDL sensor instance is which (OpenSensors does
  // this; tests use it to feed sensor events without a device).
  void RegisterSensor(int32_t instanceId, bool accelerometer);
  // Mouse motion moves the look touch without holding the right button
  // (the app pairs it with SDL's relative mouse mode).
  void SetRelativeLook(bool on) { relativeLook_ = on; }
  void SetGyroEnabled(bool on) { gyroEnabled_ = on; }
  // Drawable pixels per window unit (above 1 on high-density screens and in
  // the browser, where mouse positions come in page units).
  void SetPixelScale(float scale) { pixelScale_ = scale > 0.0f ? scale : 1.0f; }
  // Takes SDL game controller `instanceId` as attached (`controller` is its
  // SDL_GameController, or null in tests that feed events without a device).
  void RegisterPad(int32_t instanceId, void* controller = nullptr);
  bool padConnected() const { return activePad_ >= 0; }

 private:
  int FingerSlot(int64_t sdlFinger, bool create);
  void AddPad(int deviceIndex);
  void RemovePad(int32_t instanceId);
  Vec2 ToPixels(float nx, float ny) const;
  Vec2 FromWindow(int x, int y) const;

  InputCollector collector_;
  float pixelScale_ = 1.0f;
  std::map<int64_t, int> fingers_;   // SDL finger id -> touch fingerId
  std::map<int32_t, bool> sensors_;  // instance id -> is accelerometer
  std::vector<void*> opened_;
  std::map<int32_t, void*> pads_;  // instance id -> SDL_GameController
  int32_t activePad_ = -1;
  int screenWidth_ = 1920, screenHeight_ = 1080;
  Vec2 mouseMotion_{0.0f};
  float wheel_ = 0.0f;  // notches since the last poll
  Vec3 tilt_{0.0f};
  bool realAccelerometer_ = false;
  bool relativeLook_ = false;
  bool gyroEnabled_ = false;
  Vec3 gyroRate_{0.0f};
  Quat attitude_{1, 0, 0, 0};
};

}  // namespace platform::input
