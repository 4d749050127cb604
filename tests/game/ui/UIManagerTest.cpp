// UIManager on a small hand-built display: the health bar and "Hurt", the F
// shortcut's precedence, the map and minimap placement and the zoom reset,
// Escape's three cases, tutorial page clamping and the first-entry rule, the
// praise text and the frame-rate counter. HudEffects answering the
// display's parameters.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <set>

#include "game/economy/Bank.h"
#include "game/localisation/Localizator.h"
#include "game/player/PlayerController.h"
#include "game/ui/HudEffects.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/ui/UIManager.h"
#include "game/world/FxManager.h"
#include "game/world/GameManager.h"
#include "game/world/ProgressManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using namespace platform::core;
using game::ui::UIManager;

// Each test starts from one Build(), which has already run a first frame as the first entry, so
// the tutorial is open when the test body begins. The raw pointers belong to the current engine:
// after RestartEngine(), Build() must run again before any of them is used.
class UIManagerTest : public testing_support::TestWorld {
 protected:
  void SetUp() override { Build(); }

  // The boot object, a player, the managers with the display and a canvas
  // holding the display's widgets, built as a scene builder would.
  void Build(bool showFps = false) {
    // The plain pointer is taken before the move because Install() takes over ownership; the tests
    // need it afterwards to count the recorded calls.
    auto recording = std::make_unique<host::RecordingHost>(engine());
    host = recording.get();
    host::Host::Current().Install(std::move(recording));

    // ShowFps, the widget references and the messages are all filled in before EndConstruction()
    // and the first Step(), so they are in place when the first frame runs.
    engine().BeginConstruction();
    auto& boot = engine().CreateObject("Boot");
    progress = &boot.AddComponent<game::world::ProgressManager>();
    progress->ShowFps = showFps;

    auto& body = GameObject::Create("Player");
    body.SetTag("Player");
    body.AddComponent<physics::CapsuleCollider>();
    player = &body.AddComponent<game::player::PlayerController>();

    auto& managers = GameObject::Create("GameManager");
    managers.AddComponent<game::world::GameManager>();
    bank = &managers.AddComponent<game::economy::Bank>();
    hud = &managers.AddComponent<UIManager>();
    animator = &managers.AddComponent<animation::Animator>();

    auto& canvas = GameObject::Create("HUD");
    canvas.AddComponent<ui::Canvas>();
    auto& crt = canvas.AddComponent<ui::RectTransform>();
    crt.SetAnchors({0, 0}, {1, 1});
    Transform* root = &canvas.transform();

    hud->healthBarImg = RefTo(&Widget<ui::Image>("Health", root));
    hud->actionText = RefTo(&Widget<ui::Label>("Praise", root));
    hud->fps = RefTo(&Widget<ui::Label>("Fps", root));
    // A marker text that the counter would overwrite: while it still reads "designer", no frame
    // rate has been written. The label also starts hidden, so a visible one shows that the manager
    // switched it on.
    hud->fps->SetText("designer");
    hud->fps->gameObject().SetActive(false);
    // Drive and Money stay visible while Gun and Ammo are hidden below. The test of F's precedence
    // relies on two buttons showing at once.
    hud->driveButton = RefTo(&Widget<ui::Image>("Drive", root).gameObject());
    hud->moneyButton = RefTo(&Widget<ui::Image>("Money", root).gameObject());
    hud->weaponBuyButton = RefTo(&Widget<ui::Image>("Gun", root).gameObject());
    hud->ammoButton = RefTo(&Widget<ui::Image>("Ammo", root).gameObject());
    hud->weaponBuyButton->SetActive(false);
    hud->ammoButton->SetActive(false);

    auto& map = Widget<ui::Image>("Map", root);
    hud->Map = RefTo(&map.gameObject());
    auto& picture = Widget<ui::RectTransform>("MapImage", &map.transform());
    hud->mapImage = RefTo(&picture);
    // The marker is a child of the picture, so it moves and scales with it, and its position is in
    // the picture's own units.
    hud->mapPlayerPos = RefTo(&Widget<ui::RectTransform>("Marker", &picture.transform()));
    hud->mapZSlider = RefTo(&Widget<ui::Slider>("Zoom", &map.transform()));
    // The range holds the reset zoom of 8 and the values the tests set (3, 5 and 12).
    hud->mapZSlider->minValue = 1.0f;
    hud->mapZSlider->maxValue = 20.0f;
    map.gameObject().SetActive(false);
    auto& frame = Widget<ui::RectTransform>("MiniRot", root);
    hud->miniMapRotAnchor = RefTo(&frame);
    // The minimap hangs under the frame that turns, so the frame's rotation carries it round while
    // its own position only follows the player's place.
    hud->miniMap = RefTo(&Widget<ui::RectTransform>("Mini", &frame.transform()));

    auto& tutorial = Widget<ui::Image>("Tutorial", root);
    tutorial.gameObject().SetActive(false);
    hud->Tutorial = RefTo(&tutorial.gameObject());
    for (int i = 0; i < 3; ++i) {
      auto& page = Widget<ui::RectTransform>("Page" + std::to_string(i), &tutorial.transform()).gameObject();
      // Only the first page starts active, matching page 0 as the current one.
      page.SetActive(i == 0);
      hud->tutPages.push_back(RefTo(&page));
    }
    hud->actionMsgs = {"Nice", "Great", "Awesome"};
    engine().EndConstruction();
    Step();
  }

  // Makes an object with a RectTransform and the wanted component. When T is the RectTransform
  // itself it is added once only, which is what the compile-time branch is for.
  template <typename T>
  T& Widget(const std::string& name, Transform* parent) {
    auto& o = GameObject::Create(name, parent);
    if constexpr (!std::is_same_v<T, ui::RectTransform>) {
      o.AddComponent<ui::RectTransform>();
      return o.AddComponent<T>();
    } else {
      return o.AddComponent<ui::RectTransform>();
    }
  }

  void PlacePlayer(float x, float z, float yaw) {
    player->transform().SetPositionAndRotation({x, 1.0f, z}, QuatFromEuler({0, yaw, 0}));
  }
  // Gives the angle in degrees between two rotations. The absolute value is needed because q and
  // -q are the same rotation, and the min keeps rounding from handing acos a value above 1. A
  // quarter turn against no turn has a dot product of about 0.707, so acos gives 45 and the result
  // is 90.
  static float AngleBetween(const Quat& a, const Quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
  }
  input::ScriptedInput& Keys() { return engine().System<input::InputSystem>().UseScripted(); }
  // Queues the key and runs one frame, the one in which the manager sees it. To put two keys in
  // the same frame, call TapKey twice before a single Step().
  void Tap(input::KeyCode key) {
    Keys().TapKey(key);
    Step();
  }
  // Counts from the latest Build(), since each one installs a new recorder.
  int Ads(const char* name) const { return host->CountOf(name); }

  host::RecordingHost* host = nullptr;
  game::world::ProgressManager* progress = nullptr;
  game::player::PlayerController* player = nullptr;
  game::economy::Bank* bank = nullptr;
  UIManager* hud = nullptr;
  animation::Animator* animator = nullptr;
};

// The health passed in is what remains after the hit: 40 with damage 10 fills 0.4 of the bar, not
// 0.3. A call with no damage must leave the trigger alone.
TEST_F(UIManagerTest, HealthBarFillsToHealthAndHurtFiresOnDamage) {
  struct Case {
    int health, damage;
    float fill;
    bool hurt;
  };
  for (const Case c : {Case{100, 0, 1.0f, false}, Case{40, 10, 0.4f, true}, Case{0, 25, 0.0f, true},
                       Case{70, 1, 0.7f, true}}) {
    // Nothing here consumes the trigger, so one left from the previous case would otherwise be
    // read as this case's result.
    animator->ResetTrigger("Hurt");
    hud->UpdateHealthBar(c.health, c.damage);
    EXPECT_FLOAT_EQ(hud->healthBarImg->fillAmount, c.fill) << c.health;
    EXPECT_EQ(animator->GetTrigger("Hurt"), c.hurt) << c.health << " " << c.damage;
  }
}

TEST_F(UIManagerTest, FActsOnTheDriveButtonAloneWhenMoneyShowsToo) {
  const int money = bank->MyMoney;
  Tap(input::KeyCode::F);
  EXPECT_EQ(Ads("EnterExitCarAD"), 1);
  EXPECT_EQ(Ads("CollectMoneyAD"), 0);
  EXPECT_EQ(bank->MyMoney, money);
  // With the drive button gone the same key reaches the money button, so the first press was held
  // back by precedence and not by a dead button.
  hud->ShowDriveButton(false);
  Tap(input::KeyCode::F);
  EXPECT_EQ(Ads("EnterExitCarAD"), 1);
  EXPECT_EQ(Ads("CollectMoneyAD"), 1) << "the next button in line";
}

TEST_F(UIManagerTest, FInTheSameFrameAsEscapeLeavesEscapeAlone) {
  Keys().TapKey(input::KeyCode::F);
  Keys().TapKey(input::KeyCode::Escape);
  Step();
  EXPECT_EQ(Ads("PauseAD"), 0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // The tutorial is open from the first entry and would take Escape before the pause does. The
  // pause checks alone could therefore pass even if Escape had been handled.
  EXPECT_TRUE(hud->Tutorial->activeSelf()) << "nor did Escape close the tutorial";
}

TEST_F(UIManagerTest, MapAndMinimapFollowThePlayer) {
  PlacePlayer(10.0f, -20.0f, 90.0f);
  hud->OpenMap(true);
  EXPECT_TRUE(hud->Map->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_NEAR(hud->mapImage->anchoredPosition.x, -34.0f, 1e-3f);
  EXPECT_NEAR(hud->mapImage->anchoredPosition.y, 68.0f, 1e-3f);
  EXPECT_NEAR(hud->mapPlayerPos->anchoredPosition.x, 4.28f, 1e-3f);
  EXPECT_NEAR(hud->mapPlayerPos->anchoredPosition.y, -8.56f, 1e-3f);
  // A yaw of 90 turns the marker by -90, while the minimap's frame below turns by +90: on the map
  // the marker shows the heading, on the minimap the map turns instead.
  EXPECT_LT(AngleBetween(hud->mapPlayerPos->transform().localRotation(), QuatFromEuler({0, 0, -90})), 0.5f);
  EXPECT_FLOAT_EQ(hud->mapImage->transform().localScale().x, 8.0f);
  Step();  // the minimap moves every frame, also while time stands still
  EXPECT_NEAR(hud->miniMap->anchoredPosition.x, -12.85f, 1e-3f);
  EXPECT_NEAR(hud->miniMap->anchoredPosition.y, 25.7f, 1e-3f);
  EXPECT_LT(AngleBetween(hud->miniMapRotAnchor->transform().localRotation(), QuatFromEuler({0, 0, 90})), 0.5f);
  hud->OpenMap(false);
  EXPECT_FALSE(hud->Map->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // Opening and closing through OpenMap() each count once.
  EXPECT_EQ(Ads("MapAD"), 2);
}

TEST_F(UIManagerTest, ZoomFollowsTheSliderAndOpeningResetsIt) {
  hud->OpenMap(true);
  hud->mapZSlider->SetValue(3.0f);
  EXPECT_FLOAT_EQ(hud->mapImage->transform().localScale().y, 3.0f);
  hud->OpenMap(false);
  hud->OpenMap(true);
  // The zoom goes back on the picture and on the slider together; if only one were reset, the
  // handle would no longer match what is shown.
  EXPECT_FLOAT_EQ(hud->mapImage->transform().localScale().y, 8.0f);
  EXPECT_FLOAT_EQ(hud->mapZSlider->value(), 8.0f);
  // Recentring resets the zoom too, and keeps time as it is.
  PlacePlayer(-5.0f, 5.0f, 0.0f);
  hud->mapZSlider->SetValue(12.0f);
  hud->LocatePlayerOnMap();
  EXPECT_FLOAT_EQ(hud->mapImage->transform().localScale().z, 8.0f);
  // The same -3.4 factor: -5 gives 17.
  EXPECT_NEAR(hud->mapImage->anchoredPosition.x, 17.0f, 1e-3f);
  // The map is still open from the second OpenMap(true), so time must still stand.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

// The zoom slider sits on the display, apart from the manager: once the
// manager's object is gone, moving the slider changes nothing and touches
// nothing of the manager (a sanitizer build reports any such touch).
TEST_F(UIManagerTest, TheZoomSliderOutlivingTheManagerIsHarmless) {
  // Copies of the references are needed because hud itself may not be used once its object is
  // destroyed.
  Ref<ui::Slider> slider = hud->mapZSlider;
  Ref<ui::RectTransform> picture = hud->mapImage;
  hud->OpenMap(true);
  slider->SetValue(3.0f);
  ASSERT_FLOAT_EQ(picture->transform().localScale().x, 3.0f);
  engine().Destroy(hud->gameObject());
  // Gives the engine a frame in which to carry out the destruction before the slider is moved
  // again.
  Step();
  ASSERT_TRUE(slider);
  slider->SetValue(5.0f);
  EXPECT_FLOAT_EQ(slider->value(), 5.0f);
  // The slider takes 5 but the picture keeps the 3 set while the manager lived, so the link
  // between them went with the manager.
  EXPECT_FLOAT_EQ(picture->transform().localScale().x, 3.0f) << "no manager, no zoom";
}

TEST_F(UIManagerTest, EscapeClosesTheMapThenPausesThenResumes) {
  hud->ShowTutorial(false);  // the first entry's tutorial would take the first Escape
  hud->OpenMap(true);
  // Taken after the opening has counted, so the check below sees only what Escape adds.
  const int mapAds = Ads("MapAD");
  Tap(input::KeyCode::Escape);  // map open: closed, no advert
  EXPECT_FALSE(hud->Map->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Ads("MapAD"), mapAds);
  EXPECT_EQ(Ads("PauseAD") + Ads("ResumeAD"), 0);

  Tap(input::KeyCode::Escape);  // running: paused
  EXPECT_EQ(Ads("PauseAD"), 1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(animator->GetBool("Pause"));

  Tap(input::KeyCode::Escape);  // paused, map closed: resumed
  EXPECT_EQ(Ads("ResumeAD"), 1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(animator->GetBool("Pause"));
}

// Escape closes the tutorial as it closes the map and the phone, through
// the panel's own way out (its advert point included); the next one pauses.
TEST_F(UIManagerTest, EscapeClosesTheTutorialFirst) {
  ASSERT_TRUE(hud->Tutorial->activeSelf()) << "the first entry shows it";
  Tap(input::KeyCode::Escape);
  EXPECT_FALSE(hud->Tutorial->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // The opening on first entry records nothing, so this one comes from closing.
  EXPECT_EQ(Ads("TutorialAD"), 1);
  EXPECT_EQ(Ads("PauseAD"), 0);
  Tap(input::KeyCode::Escape);
  EXPECT_EQ(Ads("PauseAD"), 1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  hud->ShowTutorial(true);  // opened under the pause menu: Escape resumes first
  Tap(input::KeyCode::Escape);
  EXPECT_EQ(Ads("ResumeAD"), 1);
  // One Escape does one thing: it resumed the game and left the tutorial for the next press.
  EXPECT_TRUE(hud->Tutorial->activeSelf());
}

// Both the resume and closing the map let slow motion go on as it was (the
// map used to drop the time scale to 1 under a slowed physics step and look).
TEST_F(UIManagerTest, ResumeAndLeavingTheMapRestoreSlowMotion) {
  // Added after Build(), so it needs a frame of its own before it is used.
  auto& fx = hud->gameObject().AddComponent<game::world::FxManager>();
  Step();
  fx.SLowMo(fx.scale);
  ASSERT_FLOAT_EQ(Time::timeScale(), fx.scale);
  hud->OpenMap(true);
  hud->OpenMap(false);
  EXPECT_FLOAT_EQ(Time::timeScale(), fx.scale);
  // The flag must survive along with the scale; otherwise the game would run slowly while no
  // longer counting as slow motion.
  EXPECT_TRUE(fx.IsSlowMo);
  hud->PauseGame();
  hud->ResumeGame();
  EXPECT_FLOAT_EQ(Time::timeScale(), fx.scale);
}

// Moves are relative and stop at pages 0 and 2: from 0 a move of 5 lands on 2, and from 2 a move
// of 1 stays there.
TEST_F(UIManagerTest, TutorialPagesClampAtBothEnds) {
  struct Case {
    int start, move, expected;
  };
  for (const Case c : {Case{2, 1, 2}, Case{0, -1, 0}, Case{0, 5, 2}, Case{2, -1, 1}}) {
    // A move of -10 ends on page 0 from wherever the last case stopped, which makes the next move
    // an absolute start page.
    hud->NavTutorial(-10);
    hud->NavTutorial(c.start);
    hud->NavTutorial(c.move);
    EXPECT_EQ(hud->currentTutorialPage(), c.expected) << c.start << " " << c.move;
    // Exactly one page may be active, so the page being left must be switched off too.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hud->tutPages[i]->activeSelf(), i == c.expected) << i;
  }
}

TEST_F(UIManagerTest, TutorialOpensByItselfOnlyOnTheFirstEntry) {
  EXPECT_TRUE(hud->Tutorial->activeSelf());
  EXPECT_EQ(Ads("TutorialAD"), 0) << "shown directly";
  EXPECT_EQ(Prefs::GetInt(game::ui::MyPlayerPrefs::SessionCount), 1);
  // Stored values outlast RestartEngine() while the world does not, so each Build() is a further
  // entry: the count reads 2, then 3, and the tutorial stays closed.
  for (int entry = 2; entry <= 3; ++entry) {
    RestartEngine();
    Build();
    EXPECT_FALSE(hud->Tutorial->activeSelf()) << entry;
    EXPECT_EQ(Prefs::GetInt(game::ui::MyPlayerPrefs::SessionCount), entry);
  }
}

TEST_F(UIManagerTest, HeadShotAlwaysShowsTheHeadShotText) {
  const std::string headShot = game::localisation::Localizator::GetLoc("HeadShot");
  std::set<std::string> others;
  // The label shows translated text, so the keys are translated first. A set is used because any
  // one of the messages is acceptable.
  for (const auto& key : hud->actionMsgs) others.insert(game::localisation::Localizator::GetLoc(key));
  // The praise and its colour may differ from call to call, so the checks are repeated 40 times
  // instead of resting on one result.
  for (int i = 0; i < 40; ++i) {
    animator->ResetTrigger("AT");
    hud->ShowActionMessage(true);
    EXPECT_EQ(hud->actionText->text(), headShot);
    EXPECT_TRUE(animator->GetTrigger("AT"));
    const Vec4 c = hud->actionText->color;
    // The largest of the three channels is the value of a colour in HSV terms; the small allowance
    // is for rounding in the conversion.
    EXPECT_GE(std::max({c.r, c.g, c.b}), 0.5f - 1e-4f) << "value at least one half";
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    hud->ShowActionMessage(false);
    EXPECT_EQ(others.count(hud->actionText->text()), 1u) << hud->actionText->text();
  }
}

TEST_F(UIManagerTest, FrameRateCounterOffNeverRuns) {
  StepSeconds(2.0);
  EXPECT_EQ(hud->fps->text(), "designer");
  EXPECT_FALSE(hud->fps->gameObject().activeSelf());
  // Two seconds at 60 frames a second is about 120 frames, so 100 leaves some room. Counting goes
  // on even though nothing is displayed.
  EXPECT_GT(hud->framesCounted(), 100) << "frames are still counted";
}

TEST_F(UIManagerTest, FrameRateCounterOnShowsFramesTimesFrequency) {
  // SetUp() has already built a world with the counter off, so the engine is restarted and built
  // again with it on.
  RestartEngine();
  Build(true);
  EXPECT_TRUE(hud->fps->gameObject().activeSelf());
  // Gets past the first half-second period, after which some number has replaced the marker text.
  // The exact figure is checked only after the next period, which holds 30 frames: 30 x 2 = 60.
  StepSeconds(0.55);
  EXPECT_NE(hud->fps->text(), "designer");
  StepSeconds(0.5);  // one whole period of 30 frames at 60 per second
  EXPECT_EQ(hud->fps->text(), "60");
}

// The counter measures real time: slow motion, the stopped time of the map
// and a slower frame rate each read as what the screen shows.
TEST_F(UIManagerTest, FrameRateCounterCountsRealTime) {
  RestartEngine();
  Build(true);
  struct Case {
    const char* what;
    float timeScale;
    float frameTime;
    const char* shows;
  };
  // A half-second period measured in scaled time would last two real seconds at 0.25 and would
  // never end at 0. At thirty frames a second a period holds 15 frames, and 15 x 2 = 30.
  for (const Case c : {Case{"slow motion", 0.25f, 1.0f / 60.0f, "60"}, Case{"time stopped", 0.0f, 1.0f / 60.0f, "60"},
                       Case{"thirty frames a second", 1.0f, 1.0f / 30.0f, "30"}}) {
    SCOPED_TRACE(c.what);
    Time::SetTimeScale(c.timeScale);
    // The period under way when the rate changes mixes old and new frames. Running 0.6 s finishes
    // it, and the 0.5 s after that completes one made up of the new rate alone.
    StepSeconds(0.6, c.frameTime);  // into a period that runs at this rate throughout
    StepSeconds(0.5, c.frameTime);
    EXPECT_EQ(hud->fps->text(), c.shows);
  }
  // Time scale goes back to normal so the last case's setting does not linger.
  Time::SetTimeScale(1.0f);
}

TEST_F(UIManagerTest, EffectsAnswerTheDisplayParameters) {
  auto& effects = hud->gameObject().AddComponent<game::ui::HudEffects>();
  // The canvas is not kept by the fixture, so it is reached as the root above the frame-rate
  // label.
  auto& flash = Widget<ui::Image>("Flash", &hud->fps->transform().root());
  effects.hurtFlash = RefTo(&flash);
  auto& phoneSlot = Widget<ui::RectTransform>("Slot", &hud->fps->transform().root());
  auto& phone = GameObject::Create("Phone", &phoneSlot.transform());
  effects.phoneSlot = RefTo(&phoneSlot);
  effects.phoneRoot = RefTo(&phone);
  // The effects component needs a frame after its references are set; the phone, created active,
  // is hidden by then.
  Step();
  EXPECT_FALSE(phone.activeSelf());

  hud->UpdateHealthBar(50, 20);
  // Advance() is handed its time directly, so the test can look at the flash early and late
  // without running frames. After 0.05 s the trigger is used up and the flash is visible; a
  // further second fades it out completely.
  effects.Advance(0.05f);
  EXPECT_FALSE(animator->GetTrigger("Hurt")) << "consumed";
  EXPECT_GT(flash.color.a, 0.3f);
  effects.Advance(1.0f);
  EXPECT_FLOAT_EQ(flash.color.a, 0.0f);

  hud->ShowMobile(true);
  effects.Advance(1.0f);
  EXPECT_TRUE(phone.activeSelf());
  // One second is enough for the slide to finish, with the slot at rest at height 0.
  EXPECT_NEAR(phoneSlot.anchoredPosition.y, 0.0f, 1e-3f);
  hud->ShowMobile(false);
  effects.Advance(1.0f);
  // The phone object is switched off once it has slid away, not merely moved out of sight.
  EXPECT_FALSE(phone.activeSelf());
  // Showing and hiding the phone each count once.
  EXPECT_EQ(Ads("ShowMobileAD"), 2);
}

}  // namespace
