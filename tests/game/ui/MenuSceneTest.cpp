// The real menu scene from boot: one background and one group of characters
// shown, the settings panel faded in and out by the menu's animator, the
// buttons wired to MenuUI, the data-clearing pop-up and the publisher
// entries asking the host.
#include <gtest/gtest.h>

#include <memory>

#include "content/Content.h"
#include "content/menu/MenuContent.h"
#include "content/menu/MenuPanelFader.h"
#include "game/ui/MenuUI.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/world/Loader.h"
#include "platform/animation/Animator.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using namespace platform::core;
using game::ui::MenuUI;

// Boots from scene 0 to the menu on a RecordingHost, which counts the requests the menu sends out
// and lets a test play the answers. Requests are checked by CountOf, whose counts run on through a
// test, and the panel by two measures: the animator's ShowSettings flag, which changes at once,
// and the fader's openAmount, which follows over several frames. Press calls a button directly,
// while Tap sends a finger through the UI system, so only Tap can show whether a fading panel lets
// a touch through.
class MenuScene : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    auto recording = std::make_unique<host::RecordingHost>(engine());
    // The raw pointer is taken before the move, since Install takes over ownership. It stays good
    // as long as this host remains installed.
    host = recording.get();
    // Has to be in place before the scene loads: the menu sends its publisher requests while it
    // starts, and the last assertions on them would otherwise count 0.
    host::Host::Current().Install(std::move(recording));
    content::RegisterContent(engine());
    content::RegisterMenuContent(engine());
    engine().LoadScene(0);
    // The boot scene moves on to the menu, scene 2, by itself; the limit makes a stuck boot fail
    // instead of hang.
    for (int i = 0; i < 200 && engine().activeSceneIndex() != 2; ++i) Step();
    ASSERT_EQ(engine().activeSceneIndex(), 2);
    Step(2);
    menu = engine().FindObjectOfType<MenuUI>();
    fader = engine().FindObjectOfType<content::menu::MenuPanelFader>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(fader, nullptr);
  }
  // Runs no frame, so a test can check what a press does at once, before any fade has moved.
  void Press(const char* name) {
    GameObject* o = engine().Find(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_NE(o->GetComponent<ui::Button>(), nullptr) << name;
    o->GetComponent<ui::Button>()->Press();
  }
  // A finger pressed on the named widget's centre this frame and lifted the next.
  void Tap(const char* name) {
    GameObject* o = engine().Find(name);
    ASSERT_NE(o, nullptr) << name;
    // Uses the same point for down and up, so the lift still lands on the widget. A Tap takes two
    // frames, which the fade tests rely on.
    const Vec2 at = o->GetComponent<ui::RectTransform>()->screenRect().center();
    auto& ui = engine().System<ui::UiSystem>();
    ui.PointerDown(kFinger, at);
    Step();
    ui.PointerUp(kFinger, at);
    Step();
  }
  static constexpr int kFinger = 0;
  // Empty refs count as inactive. With three backgrounds of which one is on, the result is 1.
  static int ActiveCount(const std::vector<Ref<GameObject>>& objects) {
    int n = 0;
    for (auto& o : objects) n += o && o->activeSelf() ? 1 : 0;
    return n;
  }

  host::RecordingHost* host = nullptr;
  MenuUI* menu = nullptr;
  content::menu::MenuPanelFader* fader = nullptr;
};

TEST_F(MenuScene, ShowsOneBackgroundAndOneGroupAndStoresTheSettings) {
  EXPECT_EQ(menu->backs.size(), 3u);
  EXPECT_EQ(ActiveCount(menu->backs), 1);
  EXPECT_EQ(ActiveCount(menu->peeps), 1);
  EXPECT_FALSE(game::world::Loader::Instance()->IsLoading);
  EXPECT_TRUE(Prefs::HasKey(game::ui::MyPlayerPrefs::Quality));
  // The pref holds the menu's own quality choice, and QualityFor turns it into the engine's level;
  // the two numbers need not be equal.
  EXPECT_EQ(Quality::level(), game::ui::MenuUI::QualityFor(Prefs::GetInt("QT")).engineLevel);
  EXPECT_FLOAT_EQ(fader->openAmount(), 0.0f);
}

TEST_F(MenuScene, TheSettingsPanelOpensAndClosesAndItsButtonsWork) {
  Press("SettingsButton");
  EXPECT_EQ(host->CountOf("SettingAD"), 1);
  StepSeconds(0.4);
  // Compared with exactly 1: after 0.4 seconds the fade must have ended and stopped at its limit.
  // The main screen behind it takes no input meanwhile.
  EXPECT_FLOAT_EQ(fader->openAmount(), 1.0f);
  EXPECT_FALSE(fader->main->interactable);
  Press("QualityLow");
  EXPECT_EQ(Quality::level(), 6);
  // The marker has to move to the chosen button, so its position shows which level is selected.
  EXPECT_EQ(menu->qualitySelecter->anchoredPosition, Vec2(-187.0f, -68.0f));
  Press("SettingsBack");
  // The request goes out on closing too, so the running count is now 2.
  EXPECT_EQ(host->CountOf("SettingAD"), 2);
  StepSeconds(0.4);
  EXPECT_FLOAT_EQ(fader->openAmount(), 0.0f);
  EXPECT_TRUE(fader->main->interactable);
}

// The main buttons take a finger from the moment the panel starts to close:
// a quick tap on Play after Back is not lost in the panel's fade.
TEST_F(MenuScene, ATapOnPlayRightAfterBackStartsTheCity) {
  Tap("SettingsButton");
  StepSeconds(0.4);
  ASSERT_FLOAT_EQ(fader->openAmount(), 1.0f);
  Tap("SettingsBack");
  // An ASSERT, since with the fade already over the tap on Play would prove nothing. Only the two
  // frames of the last Tap have passed here.
  ASSERT_GT(fader->openAmount(), 0.5f) << "the panel is still fading out";
  Tap("PlayButton");
  EXPECT_TRUE(game::world::Loader::Instance()->IsLoading);
  EXPECT_EQ(host->CountOf("StartAD"), 1);
}

// While the panel opens nothing behind it takes a finger, and the panel
// itself only once it is fully there.
TEST_F(MenuScene, AnOpeningPanelTakesNoTapThrough) {
  Tap("SettingsButton");
  // Makes sure that the tap on Play really falls into the opening fade.
  ASSERT_LT(fader->openAmount(), 1.0f);
  Tap("PlayButton");
  EXPECT_FALSE(game::world::Loader::Instance()->IsLoading);
  StepSeconds(0.4);
  // The lost tap must not have turned the panel back either: it is still meant to be open.
  EXPECT_TRUE(menu->animator()->GetBool("ShowSettings"));
}

TEST_F(MenuScene, ClearingDataAsksForConfirmationFirst) {
  Press("SettingsButton");
  StepSeconds(0.4);
  Press("ClearDataButton");
  // Looked up while the pop-up is shown and then kept. Closing only deactivates the object, so the
  // pointer stays usable for the checks after No and Yes.
  GameObject* pop = engine().Find("ClearDataPopup");
  ASSERT_NE(pop, nullptr);
  // Opening the pop-up must not clear anything yet. Only Yes sends the request, once, and both
  // answers close the pop-up.
  EXPECT_EQ(host->CountOf("CleanPackageData"), 0);
  Press("ClearDataNo");
  EXPECT_FALSE(pop->activeSelf());
  Press("ClearDataButton");
  Press("ClearDataYes");
  EXPECT_EQ(host->CountOf("CleanPackageData"), 1);
  EXPECT_FALSE(pop->activeSelf());
}

TEST_F(MenuScene, PublisherEntriesAskTheHostAndHideOnItsAnswer) {
  EXPECT_EQ(host->CountOf("SetEmail"), 1);
  EXPECT_EQ(host->CountOf("SetMoreGame"), 1);
  EXPECT_EQ(host->CountOf("SetPolicy"), 1);
  // An answer goes to a named object and one of its methods. "-1" takes the entry off the menu,
  // while another text, like the "service" below, becomes part of what is shown.
  host->Answer("MoreGameButton", "setMoreGame", "-1");
  host->Answer("EmailLine", "setEmail", "service");
  Step();
  GameObject* mail = engine().Find("EmailText");
  ASSERT_NE(mail, nullptr);
  // rfind with position 0 looks only at the very start, so the result is 0 when the text begins
  // with this prefix and npos otherwise.
  EXPECT_EQ(mail->GetComponent<ui::Label>()->text().rfind("客服邮箱：service@", 0), 0u);
  // A hidden entry shows here as an object that Find no longer returns. The policy entry got no
  // answer and must still be there.
  EXPECT_EQ(engine().Find("MoreGameButton"), nullptr);
  ASSERT_NE(engine().Find("PolicyButton"), nullptr);
  Press("PolicyButton");
  EXPECT_EQ(host->CountOf("Policy"), 1);
}

TEST_F(MenuScene, PlayLoadsTheCityAndExitQuits) {
  Press("PlayButton");
  EXPECT_TRUE(game::world::Loader::Instance()->IsLoading);
  EXPECT_EQ(host->CountOf("StartAD"), 1);
  Press("ExitButton");  // refused while loading
  EXPECT_FALSE(Application::quitRequested());
}

TEST_F(MenuScene, EscapeClosesThePopUpThenThePanelAndReturnPlays) {
  auto& keys = engine().System<input::InputSystem>().UseScripted();
  Press("SettingsButton");
  StepSeconds(0.4);
  Press("ClearDataButton");
  GameObject* pop = engine().Find("ClearDataPopup");
  ASSERT_NE(pop, nullptr);
  // Escape goes to the topmost layer only: the pop-up closes and the panel under it stays open
  // until the next Escape.
  keys.TapKey(input::KeyCode::Escape);
  Step();
  EXPECT_FALSE(pop->activeSelf());
  EXPECT_TRUE(menu->animator()->GetBool("ShowSettings")) << "one key, one step back";
  keys.TapKey(input::KeyCode::Return);  // ignored while the panel is open
  Step();
  EXPECT_FALSE(game::world::Loader::Instance()->IsLoading);
  keys.TapKey(input::KeyCode::Escape);
  Step();
  EXPECT_FALSE(menu->animator()->GetBool("ShowSettings"));
  // The panel counts as closed as soon as ShowSettings is false, so Return works one frame later,
  // without waiting for the fade to end.
  keys.TapKey(input::KeyCode::Return);
  Step();
  EXPECT_TRUE(game::world::Loader::Instance()->IsLoading);
}

// The counterpart to the refusal during loading: with no load running, the same button asks the
// application to quit.
TEST_F(MenuScene, ExitQuitsWhenNothingLoads) {
  Press("ExitButton");
  EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
