/*
 * Plays the game as a player would, by feeding touches, keys, mouse and pad input to the app and
 * advancing its engine in frames of kFrame. Input calls only change the input state; the game gets
 * to act on it when Step runs, so most actions here step by themselves. Waits poll a condition
 * between frames, measured on the engine's unscaled clock. Entering the city chains these pieces:
 * wait for the menu, press play, wait for the scene and for the loading screen to fade.
 */
#include "tests/e2e/Bot.h"

#include "game/ui/PadNavigator.h"
#include "platform/ui/Selectable.h"

#include "game/world/Loader.h"
#include "game/world/SceneIndices.h"
#include "platform/core/Engine.h"

#include <cctype>
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace e2e {

using namespace platform;
using input::KeyCode;

namespace {

app::RunOptions ToRunOptions(const BotOptions& o) {
  app::RunOptions options;
  options.headless = o.headless;
  options.dataDir = o.dataDir;
  options.seed = o.seed;
  options.adReward = o.adReward;
  options.language = o.language;
  options.startScene = o.startScene;
  options.width = o.width;
  options.height = o.height;
  options.record = o.record;
  return options;
}

// Each tap puts this finger down and lifts it, so a widget held through PressWidget meanwhile
// needs another finger number.
constexpr int kTapFinger = 0;

}  // namespace

// The screen size is also written to the device because TouchPoint and ScreenCentre read it from
// there.
Bot::Bot(const BotOptions& options) {
  app_ = std::make_unique<app::GameApp>(ToRunOptions(options));
  engine().device().screenWidth = options.width;
  engine().device().screenHeight = options.height;
  input_ = &app_->PrepareHeadless();
}

Bot::Bot(const std::string& dataDir, uint64_t seed) : Bot(BotOptions{.dataDir = dataDir, .seed = seed}) {}

Bot::~Bot() = default;

void Bot::Step(int frames) { engine().StepFrames(frames, kFrame); }

// Unscaled time keeps running while the game is paused, so this ends there too. The small margin
// absorbs rounding in the summed frame times: a clock 1e-10 short of the end counts as there,
// without an extra frame.
void Bot::StepSeconds(double seconds) {
  const double end = engine().time().unscaledTime + seconds;
  while (engine().time().unscaledTime + 1e-9 < end) Step();
}

// The condition is tested before the deadline, so one that already holds costs no frame, and one
// that comes true on the last frame still counts.
bool Bot::WaitFor(const std::function<bool()>& done, double seconds) {
  const double end = engine().time().unscaledTime + seconds;
  while (!done()) {
    if (engine().time().unscaledTime >= end) return false;
    Step();
  }
  return true;
}

bool Bot::WaitForScene(int buildIndex, double seconds) {
  return WaitFor([&] { return engine().activeSceneIndex() == buildIndex; }, seconds);
}

// No loader counts as gone. The fade has its own limit of 2 seconds on top of the given one, and a
// loader without a group counts as faded.
bool Bot::LoadingScreenGone(double seconds) {
  auto* loader = game::world::Loader::Instance();
  if (!loader) return true;
  if (!WaitFor([&] { return !loader->IsLoading; }, seconds)) return false;
  // The loading screen takes the taps until it has faded out.
  return WaitFor(
      [&] {
        auto* group = loader->group();
        return !group || group->alpha <= 0.0f;
      },
      2.0);
}

bool Bot::ReachMenu() {
  if (!WaitForScene(game::world::kMenuScene) || !LoadingScreenGone(2.0)) return false;
  Step(2);
  return true;
}

bool Bot::EnterCity() {
  if (!ReachMenu() || !Tap("PlayButton")) return false;
  if (!WaitForScene(game::world::kCityScene, 8.0) || !LoadingScreenGone(2.0)) return false;
  Step(2);
  return true;
}

// ---- widgets ----

core::GameObject* Bot::Find(const std::string& name) { return engine().Find(name); }

// The order of the names decides, not the order of the objects in the scene.
core::GameObject* Bot::FindAny(std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (auto* o = engine().Find(n)) return o;
  return nullptr;
}

bool Bot::Shown(const std::string& name) { return Find(name) != nullptr; }

namespace {

// The widget's centre on the touch screen (origin bottom left); the widgets'
// frame has its origin top left.
std::optional<Vec2> TouchPoint(core::Engine& engine, core::GameObject* target) {
  auto* rect = target ? target->GetComponent<ui::RectTransform>() : nullptr;
  if (!rect) return std::nullopt;
  Vec2 c = rect->screenRect().center();
  // Flips y: on a screen 720 high, a centre 100 below the top becomes 620 above the bottom.
  return Vec2(c.x, static_cast<float>(engine.device().screenHeight) - c.y);
}

}  // namespace

bool Bot::Tap(const std::string& objectName) { return TapObject(Find(objectName)); }

// Down and up fall in separate frames so that the game sees a press and then a release. True means
// the widget was there to touch, not that it reacted.
bool Bot::TapObject(core::GameObject* target) {
  auto touch = TouchPoint(engine(), target);
  if (!touch) return false;
  input_->TouchDown(kTapFinger, *touch);
  Step();
  input_->TouchUp(kTapFinger, *touch);
  Step();
  return true;
}

bool Bot::TapAny(std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (Tap(n)) return true;
  return false;
}

// Ignores case, skips inactive objects and those without a RectTransform, and returns the first
// match in the engine's object order.
core::GameObject* Bot::FindContaining(const std::string& part) {
  auto lower = [](std::string s) {
    // The cast matters because tolower is undefined for negative values, which bytes beyond ASCII
    // can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string want = lower(part);
  for (auto& o : engine().objects()) {
    if (!o->activeInHierarchy() || !o->GetComponent<ui::RectTransform>()) continue;
    if (lower(o->name()).find(want) != std::string::npos) return o.get();
  }
  return nullptr;
}

bool Bot::TapContaining(const std::string& part) {
  return TapObject(FindContaining(part));
}

// An object's own label wins over one in its children. A missing object or label gives an empty
// string, just like an empty label.
std::string Bot::LabelText(const std::string& objectName) {
  core::GameObject* target = Find(objectName);
  auto* label = target ? target->GetComponent<ui::Label>() : nullptr;
  if (!label && target) label = target->GetComponentInChildren<ui::Label>();
  return label ? label->text() : std::string();
}

// The finger stays down across later steps until ReleaseWidget lifts it.
bool Bot::PressWidget(const std::string& objectName, int finger) {
  auto touch = TouchPoint(engine(), Find(objectName));
  if (!touch) return false;
  input_->TouchDown(finger, *touch);
  Step();
  return true;
}

void Bot::DragFinger(int finger, const Vec2& delta) {
  if (!input_->HasTouch(finger)) return;
  input_->TouchDrag(finger, delta);
  Step();
}

void Bot::ReleaseWidget(int finger) {
  if (!input_->HasTouch(finger)) return;
  input_->TouchUp(finger);
  Step();
}

// ---- keys and mouse ----

void Bot::Press(KeyCode key) {
  input_->TapKey(key);
  Step(2);
}

void Bot::UsePad(bool on) {
  pad_ = on;
  if (on)
    input_->PadConnect();
  else
    input_->PadDisconnect();
}

void Bot::PadPress(input::PadButton button) {
  input_->TapPadButton(button);
  Step(2);
}

void Bot::PadHold(input::PadButton button, double seconds) {
  input_->PadButtonDown(button);
  StepSeconds(seconds);
  input_->PadButtonUp(button);
  Step();
}

void Bot::PadHoldAxis(input::PadAxis axis, float value, double seconds) {
  input_->SetPadAxis(axis, value);
  StepSeconds(seconds);
  input_->SetPadAxis(axis, 0.0f);
  Step();
}

bool Bot::EnterCityByPad() {
  if (!ReachMenu()) return false;
  UsePad(true);
  auto* play = Find("PlayButton");
  auto* navigator = engine().FindObjectOfType<game::ui::PadNavigator>();
  if (!play || !navigator) return false;
  // A is pressed only once the navigator has its focus on the play button, since the press names
  // no widget itself.
  if (!WaitFor([&] { return navigator->focused() && &navigator->focused()->gameObject() == play; }, 1.0)) return false;
  PadPress(input::PadButton::A);
  if (!WaitForScene(game::world::kCityScene, 8.0) || !LoadingScreenGone(2.0)) return false;
  Step(2);
  return true;
}

void Bot::KeyDown(KeyCode key) { input_->KeyDown(key); }
void Bot::KeyUp(KeyCode key) { input_->KeyUp(key); }

void Bot::Hold(KeyCode key, double seconds) {
  input_->KeyDown(key);
  StepSeconds(seconds);
  input_->KeyUp(key);
  Step();
}

Vec2 Bot::ScreenCentre() {
  const auto& d = engine().device();
  return Vec2(static_cast<float>(d.screenWidth) * 0.5f, static_cast<float>(d.screenHeight) * 0.5f);
}

// Neither this nor FireUp steps, so the caller must step between them for the button to be held
// for any frame.
void Bot::FireDown() {
  input_->MouseMove(ScreenCentre());
  input_->MouseButtonDown(0);
}

void Bot::FireUp() { input_->MouseButtonUp(0); }

void Bot::HoldFire(double seconds) {
  FireDown();
  StepSeconds(seconds);
  FireUp();
  Step();
}

}  // namespace e2e
