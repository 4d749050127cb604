// The keyboard's key rows and the game controller's settings and focus ring
// in the real menu: a key taken by a row does its action at once and is
// stored, a key another action has is refused and named, reset brings the
// defaults back; bad stored values are dropped with a line; the pad moves a
// visible ring between the menu's buttons and presses them; a process killed
// right after a change starts with it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "content/Content.h"
#include "game/ui/KeyBindingSettings.h"
#include "game/ui/KeyBindings.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/ui/PadNavigator.h"
#include "game/ui/PadSettings.h"
#include "game/ui/TouchLayout.h"
#include "game/ui/TouchLayoutEditor.h"
#include "game/ui/TouchLayoutHandle.h"
#include "game/world/SceneIndices.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using namespace platform::core;
using game::ui::KeyBindings;
using game::ui::MyPlayerPrefs;
using platform::input::Input;
using platform::input::KeyCode;
using platform::input::PadButton;

// Boots the real game from scene 0 into the menu on a DesktopHost and works it as a player would,
// by buttons, scripted keys and a scripted pad. Each change is then checked in up to three places:
// the widget that shows it, the stored pref, and the input system or settings reader that acts on
// it. The fixture's tests run in one process with one engine, and their steps build on each other,
// so the order inside a test matters. The last test stands outside the fixture because it needs
// two engines in two processes sharing one data directory.
class KeysAndPad : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    OpenMenu();
  }
  void OpenMenu() {
    host::Host::Current().Install(std::make_unique<host::DesktopHost>(engine(), host::DesktopHostSettings{}));
    content::RegisterContent(engine());
    engine().LoadScene(0);
    // Scene 0 leads to the menu by itself after some frames. The limit of 300 turns a boot that
    // never arrives into a failed assertion instead of an endless loop.
    for (int i = 0; i < 300 && engine().activeSceneIndex() != game::world::kMenuScene; ++i) Step();
    ASSERT_EQ(engine().activeSceneIndex(), game::world::kMenuScene);
    Step(3);
  }
  // The tests press in one call and release in a later one, so they count on getting the same
  // scripted device each time.
  input::ScriptedInput& in() { return engine().System<input::InputSystem>().UseScripted(); }
  // Null stands both for a missing object and for an object without the component; callers check
  // it before use.
  template <class T>
  T* Widget(const std::string& name) {
    auto* o = engine().Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // Calls the button directly, without a pointer or a hit test, then runs two frames for the
  // result to show. The ASSERT leaves only this helper, not the test that called it.
  void Press(const std::string& name) {
    auto* b = Widget<ui::Button>(name);
    ASSERT_NE(b, nullptr) << name;
    b->Press();
    Step(2);
  }
  // The key rows sit two levels deep: the Controls tab first, then its keys part. The half second
  // lets the panel finish opening.
  void OpenKeysPage() {
    Press("SettingsButton");
    StepSeconds(0.5);
    Press("ControlsTab");
    Press("ControlsKeysPart");
  }
  // Builds the label's name from the action's id: "MAP" reads "KeyButtonMAPLabel". A missing row
  // gives a text no key has, so the comparison fails with a readable message.
  std::string KeyShown(const std::string& id) {
    auto* l = Widget<ui::Label>("KeyButton" + id + "Label");
    return l ? l->text() : "(no row)";
  }
  // Down and up fall in separate frames, so a waiting row sees the press and no key is still held
  // when the next step begins.
  void TapKey(KeyCode key) {
    in().KeyDown(key);
    Step();
    in().KeyUp(key);
    Step();
  }
  // Reads the flag the menu's animator works from, not the visible fade, so it changes as soon as
  // the panel is asked to open or close.
  bool SettingsOpen() {
    auto* menu = engine().Find("Menu");
    auto* a = menu ? menu->GetComponent<animation::Animator>() : nullptr;
    return a && a->GetBool("ShowSettings");
  }
};

// One story in order: N is given to the map and stays there until the reset, which is what makes
// the phone's request for N a clash.
TEST_F(KeysAndPad, AKeyRowTakesTheNextKeyRefusesOneInUseAndResets) {
  OpenKeysPage();
  ASSERT_EQ(KeyShown("MAP"), "M");
  ASSERT_EQ(KeyShown("HBRK"), "Space");
  Press("KeyButtonMAP");
  EXPECT_EQ(KeyShown("MAP"), "Press a key");
  EXPECT_TRUE(game::ui::KeyBindingSettings::TakesKeys());
  TapKey(KeyCode::N);
  EXPECT_EQ(KeyShown("MAP"), "N");
  // The pref holds the key's scan code under the prefix plus the action's id, not the KeyCode's
  // own number.
  EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::KeyPrefix + "MAP"), input::ScanCodeOf(KeyCode::N)) << "stored at once";
  in().KeyDown(KeyCode::N);
  Step();
  // Game code keeps asking for the default key, and the remap answers from the key chosen for it:
  // N is down, so M reads as pressed. GetKeyDown is asked after a single step, in the frame of the
  // press itself.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::M)) << "N does the map's action now";
  in().KeyUp(KeyCode::N);
  Step();

  // The phone asks for N: refused, named, nothing stored.
  Press("KeyButtonPHONE");
  TapKey(KeyCode::N);
  EXPECT_EQ(KeyShown("PHONE"), "P");
  auto* status = Widget<ui::Label>("KeysStatus");
  ASSERT_NE(status, nullptr);
  EXPECT_NE(status->text().find("is already used by"), std::string::npos) << status->text();
  EXPECT_NE(status->text().find("Map"), std::string::npos) << status->text();
  // The phone's pref holds P's code although its row was never changed successfully, so the
  // refusal has to leave the stored value as it was.
  EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::KeyPrefix + "PHONE"), input::ScanCodeOf(KeyCode::P));
  EXPECT_TRUE(SettingsOpen());

  // Escape is a key like any other for a waiting row: it is taken, and the
  // panel stays open.
  Press("KeyButtonPAUSE");
  TapKey(KeyCode::Escape);
  EXPECT_TRUE(SettingsOpen()) << "the key went to the row, not to the panel";
  EXPECT_EQ(KeyShown("PAUSE"), "Esc");
  // A second click stops waiting without a change.
  Press("KeyButtonAIM");
  // Pressing the waiting row again cancels it. TakesKeys must then be false, or the next key meant
  // for the menu would end up in the row.
  Press("KeyButtonAIM");
  EXPECT_EQ(KeyShown("AIM"), "Z");
  EXPECT_FALSE(game::ui::KeyBindingSettings::TakesKeys()) << KeyShown("AIM") << " " << KeyShown("PAUSE");

  // The reset has to reach the row, the prefs and the live remap. Holding N afterwards shows the
  // last of these: it no longer counts as M.
  Press("KeysResetButton");
  EXPECT_EQ(KeyShown("MAP"), "M");
  EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::KeyPrefix + "MAP"), input::ScanCodeOf(KeyCode::M));
  in().KeyDown(KeyCode::N);
  Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::M));
}

// Every row stores one bad value and reads the settings back. The reader must fall back to a
// default and say so in the log.
TEST_F(KeysAndPad, BadStoredKeysAndPadValuesAreDroppedWithALine) {
  // `what` names the row in a failure, `store` writes the bad value, `expect` does the reading and
  // so produces the log entry, and `line` is a piece of text that entry must contain.
  struct Row {
    const char* what;
    std::function<void()> store;
    std::function<void()> expect;
    const char* line;
  };
  // The numbers into Stored() are positions in the list of actions: 0 is FWD, 7 is ACT and 12 is
  // MAP, so inserting an action shifts them. The NaN row matters because NaN is false in every
  // ordered comparison: a test such as "below the minimum or above the maximum" would let it
  // through.
  const Row rows[] = {
      {"an unknown key code", [] { Prefs::SetInt(MyPlayerPrefs::KeyPrefix + "MAP", 9999); },
       [] { EXPECT_EQ(KeyBindings::Stored()[12], KeyCode::M); }, "is no key the game can use"},
      {"the journal's mark key",
       [] { Prefs::SetInt(MyPlayerPrefs::KeyPrefix + "ACT", input::ScanCodeOf(KeyCode::F12)); },
       [] { EXPECT_EQ(KeyBindings::Stored()[7], KeyCode::F); }, "is no key the game can use"},
      {"two actions on one key",
       [] {
         // N is a valid key for either action alone; only the pair is wrong. The whole set then
         // returns to the defaults, not just these two.
         Prefs::SetInt(MyPlayerPrefs::KeyPrefix + "MAP", input::ScanCodeOf(KeyCode::N));
         Prefs::SetInt(MyPlayerPrefs::KeyPrefix + "PHONE", input::ScanCodeOf(KeyCode::N));
       },
       [] { EXPECT_EQ(KeyBindings::Stored(), KeyBindings::Defaults()); }, "every action is back on its default key"},
      {"a dead zone of 5", [] { Prefs::SetFloat(MyPlayerPrefs::PadDeadZone, 5.0f); },
       [] { EXPECT_FLOAT_EQ(game::ui::PadSettings::Stored().deadZone, game::ui::PadSettings::kDefaultDeadZone); },
       "PADDZ"},
      {"a look speed that is no number",
       [] { Prefs::SetFloat(MyPlayerPrefs::PadLookSpeed, std::numeric_limits<float>::quiet_NaN()); },
       [] { EXPECT_FLOAT_EQ(game::ui::PadSettings::Stored().lookSpeed, game::ui::PadSettings::kDefaultLookSpeed); },
       "PADSNS"},
      {"an invert of 7", [] { Prefs::SetInt(MyPlayerPrefs::PadInvertLook, 7); },
       [] { EXPECT_FALSE(game::ui::PadSettings::Stored().invertLook); }, "PADINVY"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Wipes the previous row's bad value, which would otherwise add its own line and its own
    // fallback to this one.
    Prefs::DeleteAll();
    row.store();
    // Must stand between store and expect: the line looked for below then comes from this row's
    // reading and not from an earlier one.
    log.Clear();
    row.expect();
    EXPECT_TRUE(log.Contains(row.line)) << "a line says what was dropped";
  }
  // A good set is taken whole.
  Prefs::DeleteAll();
  Prefs::SetInt(MyPlayerPrefs::KeyPrefix + "FWD", input::ScanCodeOf(KeyCode::I));
  EXPECT_EQ(KeyBindings::Stored()[0], KeyCode::I);
}

// The layout editor by pad alone: the ring chooses a stand-in by d-pad, the
// left stick moves it (stored when the stick lets go), the shoulders size
// it, Y resets, X saves and closes.
TEST_F(KeysAndPad, ThePadChoosesMovesSizesResetsAndSavesInTheLayoutEditor) {
  auto* navigator = engine().FindObjectOfType<game::ui::PadNavigator>();
  auto* editor = engine().FindObjectOfType<game::ui::TouchLayoutEditor>(true);
  ASSERT_TRUE(navigator && editor);
  Press("SettingsButton");
  StepSeconds(0.5);
  Press("ControlsTab");
  Press("TouchLayoutButton");
  ASSERT_TRUE(editor->isOpen());
  in().PadConnect();
  Step();
  in().TapPadButton(PadButton::DpadLeft);  // nothing lies left of the first stand-in: the ring just shows
  Step(2);
  auto ringed = [&]() { return dynamic_cast<game::ui::TouchLayoutHandle*>(navigator->focused()); };
  GameObject* ring = &navigator->ring->gameObject();
  EXPECT_TRUE(ring->activeSelf()) << "the ring shows";
  ASSERT_NE(ringed(), nullptr) << "the ring is on a stand-in";
  EXPECT_EQ(ringed()->key, "FootJoystick");

  // The d-pad chooses: down to the fire button (a little lower), which
  // becomes the chosen control, with the ring around it.
  in().TapPadButton(PadButton::DpadDown);
  Step(2);
  ASSERT_TRUE(ringed() && ringed()->key == std::string("FootFire"))
      << (navigator->focused() ? navigator->focused()->gameObject().name() : "(none)");
  // The navigator's focus and the editor's selection are separate state; the stick and the
  // shoulders act on the chosen control, so the two must agree.
  EXPECT_EQ(editor->selected(), "FootFire") << "the ringed stand-in is the chosen control";
  const Vec2 ringAt = navigator->ring->screenRect().center();
  // Copied before the stick is touched, as the starting point for the distance checked further
  // down.
  const Vec2 fireAt = ringed()->gameObject().GetComponent<ui::RectTransform>()->screenRect().center();
  EXPECT_NEAR(ringAt.x, fireAt.x, 1.0f) << "the ring around it";
  EXPECT_NEAR(ringAt.y, fireAt.y, 1.0f);

  // The left stick moves it left; the ring stays on it; stored on letting go.
  in().SetPadAxis(input::PadAxis::LeftX, -1.0f);
  // The axis keeps its value until it is set again, so the stick is held for all of these frames.
  // Nothing may be stored meanwhile.
  StepSeconds(0.3);
  EXPECT_EQ(game::ui::TouchLayout::Stored().placed.count("FootFire"), 0u) << "not yet stored";
  in().SetPadAxis(input::PadAxis::LeftX, 0.0f);
  Step(2);
  ASSERT_TRUE(ringed() && ringed()->key == std::string("FootFire")) << "the stick moved the control, not the ring";
  const Vec2 movedTo = ringed()->gameObject().GetComponent<ui::RectTransform>()->screenRect().center();
  // More than 100 pixels in 0.3 seconds means the control travels at over 330 pixels a second.
  EXPECT_LT(movedTo.x, fireAt.x - 100.0f) << "to the left";
  EXPECT_NEAR(movedTo.y, fireAt.y, 1.0f);
  EXPECT_NEAR(navigator->ring->screenRect().center().x, movedTo.x, 1.0f) << "the ring went with it";
  // An ASSERT, because the at() calls below would throw if the entry were missing.
  ASSERT_EQ(game::ui::TouchLayout::Stored().placed.count("FootFire"), 1u);

  // The shoulders size it, stored at once.
  in().TapPadButton(PadButton::RightShoulder);
  Step(2);
  // The move left the size at 1.0, and one press of the right shoulder adds 0.1, giving 1.1.
  EXPECT_NEAR(game::ui::TouchLayout::Stored().placed.at("FootFire").scale, 1.1f, 1e-4f);
  in().TapPadButton(PadButton::LeftShoulder);
  Step(2);
  in().TapPadButton(PadButton::LeftShoulder);
  Step(2);
  // Two presses of the left shoulder take 1.1 to 1.0 and then to 0.9. The tolerance covers the
  // rounding of the float steps.
  EXPECT_NEAR(game::ui::TouchLayout::Stored().placed.at("FootFire").scale, 0.9f, 1e-4f);

  // Y resets, X saves and closes.
  in().TapPadButton(PadButton::Y);
  Step(2);
  // Nothing remains of the fire button's entry, neither the new place nor the new size.
  EXPECT_TRUE(game::ui::TouchLayout::Stored().placed.empty());
  in().TapPadButton(PadButton::X);
  Step(2);
  EXPECT_FALSE(editor->isOpen());
  // Back in the settings the stick moves the ring again.
  ASSERT_NE(navigator->focused(), nullptr);
  // In the editor the left stick belonged to the control being moved. The navigator must have it
  // back on closing, or the ring would stay deaf to the stick.
  EXPECT_TRUE(navigator->stickNavigates);
}

// Follows one pad from plugging in to pulling out. Focus and ring are separate: the focus exists
// as soon as a pad is connected, while the ring shows only once the pad is used and hides again on
// a touch.
TEST_F(KeysAndPad, ThePadMovesAVisibleRingBetweenTheMenusButtonsAndPressesThem) {
  auto* navigator = engine().FindObjectOfType<game::ui::PadNavigator>();
  ASSERT_NE(navigator, nullptr);
  ASSERT_NE(navigator->ring.get(), nullptr);
  GameObject* ring = &navigator->ring->gameObject();
  Step();
  EXPECT_EQ(navigator->focused(), nullptr) << "no pad, no focus";
  in().PadConnect();
  Step();
  ASSERT_NE(navigator->focused(), nullptr);
  EXPECT_FALSE(ring->activeSelf()) << "the ring waits for the pad to be used";
  EXPECT_EQ(navigator->focused()->gameObject().name(), "PlayButton");
  // The first press both shows the ring and moves it, from PlayButton to SettingsButton.
  in().TapPadButton(PadButton::DpadDown);
  Step(2);
  EXPECT_TRUE(ring->activeSelf());
  EXPECT_EQ(navigator->focused()->gameObject().name(), "SettingsButton");
  in().TapPadButton(PadButton::A);
  Step(2);
  StepSeconds(0.5);
  EXPECT_TRUE(SettingsOpen()) << "A pressed the focused button";
  ASSERT_NE(navigator->focused(), nullptr);
  // The focus must have left SettingsButton for something inside the panel; otherwise the next A
  // would press a button behind it.
  EXPECT_TRUE(navigator->focused()->transform().IsChildOf(engine().Find("SettingsPanel")->transform()))
      << "the main screen behind the panel is out of reach: " << navigator->focused()->gameObject().name();

  // A held stick repeats; a focused slider moves by a step.
  auto* sound = engine().Find("SoundTab");
  ASSERT_NE(sound, nullptr);
  Press("SoundTab");
  auto* master = Widget<ui::Slider>("MasterVolumeSlider");
  ASSERT_NE(master, nullptr);
  std::string path;
  // Walks down until the slider is reached, so the test does not depend on how many widgets lie
  // above it. The limit of 12 ends a walk that misses it, and path then lists the widgets passed.
  for (int i = 0; i < 12 && navigator->focused() != master; ++i) {
    path += navigator->focused()->gameObject().name() + " ";
    in().TapPadButton(PadButton::DpadDown);
    Step(2);
  }
  ASSERT_EQ(navigator->focused(), master) << path;
  const float before = master->value();
  in().TapPadButton(PadButton::DpadLeft);
  Step(2);
  // One press is one step of 0.05: a slider at 0.80 would go to 0.75. The volume must start at
  // least one step above its minimum for this to hold.
  EXPECT_NEAR(master->value(), before - 0.05f, 1e-4f);
  EXPECT_NEAR(Prefs::GetFloat(MyPlayerPrefs::MasterVolume), master->value(), 1e-4f) << "stored like a drag";

  in().TapPadButton(PadButton::B);
  Step(2);
  StepSeconds(0.5);
  EXPECT_FALSE(SettingsOpen()) << "B goes back";
  in().TouchDown(0, {10, 10});
  Step();
  EXPECT_FALSE(ring->activeSelf()) << "a touch hides the ring";
  // Without a pad the focus is dropped and the input system leaves pad navigation, as it was
  // before the connection.
  in().PadDisconnect();
  Step();
  EXPECT_EQ(navigator->focused(), nullptr);
  EXPECT_FALSE(engine().System<input::InputSystem>().padNavigating());
}

// The child process changes the settings and ends abruptly; the parent then starts a fresh engine
// on the same data directory. The parent shares no memory with the child after the fork, so what
// it finds can only have come from storage.
TEST(KeysAndPadKept, AKeyAndPadSettingsChangedJustBeforeTheProcessDiesAreThereAtTheNextStart) {
  Log::SetStderr(false);
  // Created before the fork, so both processes use the same path. The child leaves by _exit and
  // never runs this destructor, which keeps the directory there for the parent.
  testing_support::TempDir data;
  // Used by both processes, so the second start goes through exactly the same boot as the first.
  // The caller owns the engine, to which the installed host keeps a reference.
  auto start = [&data] {
    EngineOptions options;
    options.seed = 7;
    options.dataDir = data.path();
    options.headless = true;
    auto engine = std::make_unique<Engine>(options);
    host::Host::Current().Install(std::make_unique<host::DesktopHost>(*engine, host::DesktopHostSettings{}));
    content::RegisterContent(*engine);
    engine->LoadScene(0);
    for (int i = 0; i < 300 && engine->activeSceneIndex() != game::world::kMenuScene; ++i) engine->Step(1.0f / 60);
    engine->StepFrames(3);
    return engine;
  };
  // Forked before any engine exists, so the child boots from a clean state and the parent has no
  // settings loaded yet that could hide a missing write.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto engine = start();
    // No gtest assertions in the child: the parent sees only its exit status. A missing button is
    // passed over here and shows up in a later check.
    auto press = [&](const char* name) {
      if (auto* o = engine->Find(name))
        if (auto* b = o->GetComponent<ui::Button>()) b->Press();
      engine->StepFrames(2);
    };
    press("SettingsButton");
    engine->StepSeconds(0.5);
    press("ControlsTab");
    press("ControlsKeysPart");
    press("KeyButtonFWD");
    auto& in = engine->System<input::InputSystem>().UseScripted();
    in.KeyDown(KeyCode::I);
    // A single frame with the key down is enough for the waiting row to take I; the key is never
    // released.
    engine->StepFrames(1);
    press("ControlsPadPart");
    auto* o = engine->Find("PadDeadZoneSlider");
    // Goes through the widget and not through Prefs, so that the slider's own storing is what gets
    // tested.
    if (o) o->GetComponent<ui::Slider>()->SetValue(0.35f);
    auto* t = engine->Find("PadInvertLookToggle");
    if (t) t->GetComponent<ui::Toggle>()->SetIsOn(true);
    _exit(o && t ? 0 : 2);  // no destructors, no flush
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WEXITSTATUS has a meaning only after a normal exit, so a child killed by a signal has to fail
  // here first. Status 2 means that a pad widget was not found.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the dying run reached the settings";

  auto engine = start();
  EXPECT_EQ(KeyBindings::Stored()[0], KeyCode::I);
  EXPECT_EQ(engine->System<input::InputSystem>().keyRemap().SourceOf(KeyCode::W), KeyCode::I)
      << "the stored key walks from the first frame on";
  EXPECT_NEAR(engine->System<input::InputSystem>().padDeadZone(), 0.35f, 1e-5f);
  EXPECT_TRUE(game::ui::PadSettings::Stored().invertLook);
}

}  // namespace
