// The city scene's own heads-up display, headless: every widget handed to
// UIManager, every label a real text of the string tables, and the desktop
// keys M, H and P with Escape.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/Content.h"
#include "content/hud/HoldButton.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/ui/UIManager.h"
#include "game/world/ProgressManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using namespace platform::core;
using game::ui::UIManager;

// Loads the city scene once per test and checks its display from the outside, through the public
// fields of UIManager, scripted keys and the buttons themselves. SetUp stores the prefs, creates
// the kept Boot object and only then loads scene 3, since the scene reads both as it comes up. The
// tests share the cached hud pointer, which each of them checks for null first and which is stale
// as soon as a test destroys the manager's object. Engine time moves only through Step and
// StepSeconds, so an effect is visible only after one of them.
class HudScene : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    Prefs::SetInt(game::ui::MyPlayerPrefs::SessionCount, 1);  // not the first entry
    content::RegisterContent(engine());
    auto& boot = GameObject::Create("Boot");
    boot.AddComponent<game::world::ProgressManager>();
    // Marked before LoadScene, so that the ProgressManager is still alive when scene 3 replaces
    // what was there.
    engine().KeepAcrossLoads(boot);
    engine().LoadScene(3);
    Step(5);
    hud = UIManager::Instance();
  }
  // Steps exactly one frame, enough for the key to be handled. Whatever moves over time, like the
  // phone, needs a StepSeconds after it.
  void Tap(input::KeyCode key) {
    engine().System<input::InputSystem>().UseScripted().TapKey(key);
    Step();
  }
  // An empty ref counts as not shown, so a missing widget fails an EXPECT_TRUE instead of crashing
  // the test.
  bool Shown(const Ref<GameObject>& o) const { return o && o->activeInHierarchy(); }

  UIManager* hud = nullptr;
};

TEST_F(HudScene, EveryWidgetIsHandedToTheDisplay) {
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->wantedText && hud->moneyText && hud->bulletCountText && hud->actionText && hud->fps);
  EXPECT_TRUE(hud->slowMoTxt && hud->SlowMoBTN && hud->healthBarImg);
  EXPECT_TRUE(hud->moneyButton && hud->weaponBuyButton && hud->ammoButton && hud->driveButton);
  EXPECT_TRUE(hud->FPSControls && hud->CarControls && hud->phone);
  EXPECT_TRUE(hud->Map && hud->Tutorial && hud->mapZSlider && hud->mapImage && hud->mapPlayerPos);
  EXPECT_TRUE(hud->miniMap && hud->miniMapRotAnchor);
  EXPECT_EQ(hud->tutPages.size(), 6u);
  EXPECT_FALSE(hud->actionMsgs.empty());
  for (const auto& button : {hud->moneyButton, hud->weaponBuyButton, hud->ammoButton})
    EXPECT_FALSE(button->activeSelf()) << button->name() << " hidden at start";
  EXPECT_FALSE(Shown(hud->Tutorial)) << "not the first entry";
  EXPECT_TRUE(Shown(hud->FPSControls));
}

// The display's widgets live apart from its manager: once the manager's
// object is gone, every button of the display does nothing (no pause, no
// scene change) and touches nothing of the manager.
TEST_F(HudScene, ButtonsThatOutliveTheDisplayManagerDoNothing) {
  ASSERT_NE(hud, nullptr);
  engine().Destroy(hud->gameObject());
  // The object goes away during this frame, and Instance() is null only afterwards. From here on
  // hud dangles and must not be used.
  Step();
  ASSERT_EQ(UIManager::Instance(), nullptr);
  // Compared as a whole with the names really pressed, so a renamed or removed button fails the
  // test instead of being skipped quietly. A new display button has to be added here to be
  // covered.
  const std::set<std::string> names = {
      "AimButton",          "PreviousWeapon",   "NextWeapon",     "DriveButton",   "PauseButton",  "MapButton",
      "PhoneButton",        "SaveButton",       "TutorialButton", "LocateButton",  "MapClose",     "ResumeButton",
      "MainMenuButton",     "TutorialPrevious", "TutorialNext",   "TutorialClose", "MiniMapFrame", "LookBackButton",
      "CollectMoneyButton", "BuyGunButton",     "BuyAmmoButton"};
  // Taken after loading and destruction, so host calls logged up to now don't count against the
  // buttons.
  const int hostCalls = log.Count("Host call");
  std::set<std::string> pressed;
  for (const auto& o : engine().objects()) {
    if (!names.count(o->name())) continue;
    o->SetActive(true);  // the pickup buttons start hidden
    if (auto* button = o->GetComponent<ui::Button>()) button->Press();
    // A hold button has no Press of its own here: its two callbacks are called directly, press
    // before release, and each may be unset.
    if (auto* hold = o->GetComponent<content::hud::HoldButton>()) {
      if (hold->onPress) hold->onPress();
      if (hold->onRelease) hold->onRelease();
    }
    pressed.insert(o->name());
  }
  EXPECT_EQ(pressed, names);
  EXPECT_EQ(log.Count("Host call"), hostCalls) << "no button asked for an advert point";
  // Gives a pause or a scene change that a button asked for a few frames to take effect before
  // both are ruled out.
  Step(3);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(engine().activeSceneIndex(), 3);
}

TEST_F(HudScene, EveryLabelShowsATextOfTheStringTables) {
  ASSERT_NE(hud, nullptr);
  int labels = 0;
  for (const char* canvas : {"HUD", "HUDPanels"}) {
    GameObject* root = engine().Find(canvas);
    ASSERT_NE(root, nullptr) << canvas;
    for (auto* label : root->GetComponentsInChildren<ui::Label>(true)) {
      ++labels;
      EXPECT_EQ(label->text().find("not found"), std::string::npos) << label->gameObject().name();
    }
  }
  // Without this floor the loop would also pass on canvases that hold no labels at all.
  EXPECT_GT(labels, 20);
}

TEST_F(HudScene, DesktopKeysOpenAndCloseThePanels) {
  ASSERT_NE(hud, nullptr);
  // The map stops game time at once, so one frame is enough to see both the panel and the time
  // scale of 0; the same key undoes both.
  Tap(input::KeyCode::M);
  EXPECT_TRUE(Shown(hud->Map));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  Tap(input::KeyCode::M);
  EXPECT_FALSE(Shown(hud->Map));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

  Tap(input::KeyCode::H);
  EXPECT_TRUE(Shown(hud->Tutorial));
  Tap(input::KeyCode::H);
  EXPECT_FALSE(Shown(hud->Tutorial));

  Tap(input::KeyCode::P);
  // The phone is checked half a second after the key, unlike the map, which is there after one
  // frame.
  StepSeconds(0.5);
  EXPECT_TRUE(Shown(hud->phone));
  Tap(input::KeyCode::P);
  StepSeconds(0.5);
  EXPECT_FALSE(Shown(hud->phone));
  Tap(input::KeyCode::P);
  // Comes one frame after P, while the phone has only just been asked for. Escape must go to the
  // phone and leave the Pause flag alone.
  Tap(input::KeyCode::Escape);
  StepSeconds(0.5);
  EXPECT_FALSE(Shown(hud->phone)) << "Escape closes the phone first";
  EXPECT_FALSE(hud->Anim()->GetBool("Pause"));

  // With the phone gone the same key now reaches the pause menu, and a further Escape leaves it
  // again with time back at 1.
  Tap(input::KeyCode::Escape);
  EXPECT_TRUE(hud->Anim()->GetBool("Pause"));
  Tap(input::KeyCode::M);
  EXPECT_FALSE(Shown(hud->Map)) << "the map waits while paused";
  Tap(input::KeyCode::Escape);
  EXPECT_FALSE(hud->Anim()->GetBool("Pause"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
