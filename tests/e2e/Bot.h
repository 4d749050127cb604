#pragma once
// A player made of scripted input: it runs the real game headless through
// the same shell as the executable and acts only through what a person has
// (fingers, keys, the mouse, the joystick axes), reading back what the game
// shows (labels, visible widgets, scenes, stored values, log lines).
//
// Every step is explicit and bounded: a walk, a turn or a wait gives up after
// its budget of real (unscaled) seconds and reports false, so a road that
// cannot be played fails at the step that broke instead of hanging. Time
// advances only in fixed 1/60 s frames, and the game's generator is seeded,
// so a run is the same every time.
//
//   e2e::Bot bot({.dataDir = dir});
//   ASSERT_TRUE(bot.EnterCity());
//   ASSERT_TRUE(bot.WalkTo(display, 2.0f));
//   bot.Press(KeyCode::F);
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "app/GameApp.h"
#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"
#include "platform/input/ScriptedInput.h"

namespace platform::core {
class GameObject;
class Transform;
}  // namespace platform::core

namespace e2e {

struct BotOptions {
  std::string dataDir;
  uint64_t seed = 1;
  // How the desktop host answers rewarded adverts: "now", "countdown", "never".
  std::string adReward = "now";
  std::string language = "en";
  int startScene = 0;
  int width = 1280;
  int height = 720;
  // False: the engine is made for a window (the screenshot tour attaches one).
  bool headless = true;
  // When set, every frame's input is written to this input journal.
  std::string record;
};

class Bot {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr float kCornerRadius = 1.0f;
  // The body walks only when it faces the target within this many degrees.
  static constexpr float kWalkCone = 35.0f;

  explicit Bot(const BotOptions& options);
  explicit Bot(const std::string& dataDir, uint64_t seed = 1);
  ~Bot();

  platform::core::Engine& engine() { return app_->engine(); }
  platform::input::ScriptedInput& input() { return *input_; }

  // ---- time ----
  void Step(int frames = 1);
  void StepSeconds(double seconds);
  // Steps until `done` holds or `seconds` of real time pass; false on time-out.
  bool WaitFor(const std::function<bool()>& done, double seconds);
  bool WaitForScene(int buildIndex, double seconds = 10.0);

  // ---- the way in ----
  // Boot, menu, Play, loading screen, city, loading screen gone.
  bool EnterCity();
  // The menu, waited for and settled (its first frame run).
  bool ReachMenu();
  // Waits until no scene is loading and the loading screen has faded out.
  bool LoadingScreenGone(double seconds);

  // ---- widgets ----
  // The active object named `name` (null when there is none).
  platform::core::GameObject* Find(const std::string& name);
  // The first active object with one of the names.
  platform::core::GameObject* FindAny(std::initializer_list<const char*> names);
  // True when an object of that name is active in the hierarchy.
  bool Shown(const std::string& name);
  // Taps the centre of the active widget named `objectName` with a finger;
  // false when there is no such widget.
  bool Tap(const std::string& objectName);
  bool TapObject(platform::core::GameObject* target);
  // Taps the first of the named widgets that is shown; false when none is.
  bool TapAny(std::initializer_list<const char*> names);
  // Taps the first shown widget whose name contains `part` (ignoring case).
  bool TapContaining(const std::string& part);
  platform::core::GameObject* FindContaining(const std::string& part);
  // The text of the active label named `objectName` ("" when there is none).
  std::string LabelText(const std::string& objectName);
  // Presses a finger on the widget and keeps it down (ReleaseWidget lifts it).
  bool PressWidget(const std::string& objectName, int finger = 3);
  void ReleaseWidget(int finger = 3);
  // Moves a finger that is down by `delta` pixels (x right, y up) and steps.
  void DragFinger(int finger, const platform::Vec2& delta);

  // ---- keys and mouse ----
  // Down this frame, up the frame after; steps two frames.
  void Press(platform::input::KeyCode key);
  void KeyDown(platform::input::KeyCode key);
  void KeyUp(platform::input::KeyCode key);
  // Holds the key for `seconds` of real time.
  void Hold(platform::input::KeyCode key, double seconds);
  // The left mouse button held at the screen's centre (the crosshair).
  void FireDown();
  void FireUp();
  void HoldFire(double seconds);

  // ---- on foot ----
  // The player's body (tagged "Player"), its first-person camera.
  platform::core::Transform* Body();
  platform::core::Transform* Eye();
  platform::Vec3 BodyPosition();
  // Turns the view toward `target` and pushes the stick forward each frame
  // until the body is within `radius` (ground distance); the stick rests
  // afterwards. False after `seconds`.
  bool WalkTo(const platform::Vec3& target, float radius, double seconds = 20.0);
  void StopWalking();
  // Like WalkTo, along the corners of a path on the navigation mesh (a
  // straight walk when there is no mesh or no path).
  bool WalkPathTo(const platform::Vec3& target, float radius, double seconds = 30.0);
  // Drags a finger on the right of the screen until the camera looks at
  // `target` within `toleranceDeg`; false after `seconds`.
  bool LookAt(const platform::Vec3& target, float toleranceDeg = 1.0f, double seconds = 6.0);
  // The angle in degrees between the camera's view and `target`.
  float AngleTo(const platform::Vec3& target);

  // ---- the game controller ----
  // With the pad on, the bot plays by the scripted game controller alone:
  // walking pushes the left stick, looking pushes the right stick (both
  // past the game's dead zone), and no finger or key is used.
  void UsePad(bool on);
  bool usesPad() const { return pad_; }
  // Down this frame, up the frame after; steps two frames.
  void PadPress(platform::input::PadButton button);
  void PadHold(platform::input::PadButton button, double seconds);
  // A trigger or stick held at `value` for `seconds`, then let go.
  void PadHoldAxis(platform::input::PadAxis axis, float value, double seconds);
  // The menu, the pad attached, A on the focused Play button, the city.
  bool EnterCityByPad();

  // One frame of the look finger toward a yaw (and a pitch, when given);
  // false when the view cannot turn (no look, time stopped). The finger
  // stays down until EndLookDrag.
  bool SteerLook(float wantYaw, std::optional<float> wantPitch);
  void EndLookDrag();

 private:
  platform::Vec2 ScreenCentre();
  // The raw stick values that read `wanted` (each -1..1) past the dead zone.
  platform::Vec2 StickFor(platform::Vec2 wanted);
  bool SteerLookByPad(float wantYaw, std::optional<float> wantPitch);

  std::unique_ptr<app::GameApp> app_;
  platform::input::ScriptedInput* input_ = nullptr;
  bool lookFinger_ = false;
  bool pad_ = false;
};

}  // namespace e2e
