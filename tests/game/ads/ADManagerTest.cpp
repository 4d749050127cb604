// Advert points: what reaches the host, which reward an answer runs, and the
// manager's life across scene loads.
#include "game/ads/ADManager.h"

#include "platform/core/Engine.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"
#include "tests/support/TestWorld.h"

namespace {

using game::ads::ADManager;
using game::ads::ADName;
using platform::host::Host;
using platform::host::RecordingHost;
namespace ads = game::ads;

// Each test gets a fresh engine with a recording host, so advert calls end up in host->calls and
// nothing answers until the test does. A typical run calls ShowAD, which stores the callback under
// its point and makes that point current, and then Watched, which makes the manager run the
// current point's entry.
class ADManagerTest : public testing_support::TestWorld {
 protected:
  ADManagerTest() {
    // The raw pointer is taken before the move, because Install receives the owning pointer. It
    // stays usable only while this host is installed.
    auto recording = std::make_unique<RecordingHost>(engine());
    host = recording.get();
    Host::Current().Install(std::move(recording));
  }
  // The host reports a watched video; delivered on the next frame.
  void Watched() {
    // The answer is addressed by object and method name and says nothing about which advert was
    // watched, so the manager has to choose the reward from CurrentAD.
    host->Answer("ADManager", "Video_CallBack");
    Step();
  }
  RecordingHost* host = nullptr;
};

TEST_F(ADManagerTest, ShowingNoneDoesNothing) {
  ADManager::ShowAD(ads::None, [] { FAIL() << "no callback may be stored for None"; });
  EXPECT_TRUE(host->calls.empty());
  EXPECT_EQ(engine().Find("ADManager"), nullptr);
  EXPECT_EQ(ADManager::CurrentAD(), ads::None);

  // With a reward pending, None must leave the current point alone. If it became current, the
  // answer below would find None's empty entry and rewards would stay 0.
  int rewards = 0;
  ADManager::ShowAD(ads::GetCarVideo, [&] { ++rewards; });
  ADManager::ShowAD(ads::None, nullptr);
  EXPECT_EQ(host->calls.size(), 1u);
  EXPECT_EQ(ADManager::CurrentAD(), ads::GetCarVideo);
  ASSERT_TRUE(ADManager::CallBackDictionary()[ads::GetCarVideo]);
  EXPECT_FALSE(ADManager::CallBackDictionary()[ads::None]);
  Step();
  Watched();
  EXPECT_EQ(rewards, 1);
}

TEST_F(ADManagerTest, EachPointCallsTheHostMethodOfItsName) {
  struct Point {
    ADName point;
    int value;
    const char* name;
  };
  // Number and name are pinned together: a reordered enumerator fails on its value even if the
  // host call still carries the right name.
  const Point points[] = {{ads::GetGunVideo, 1, "GetGunVideo"},
                          {ads::GetCarVideo, 2, "GetCarVideo"},
                          {ads::GetCoinVideo, 3, "GetCoinVideo"},
                          {ads::StartAD, 4, "StartAD"},
                          {ads::SettingAD, 5, "SettingAD"},
                          {ads::MapAD, 6, "MapAD"},
                          {ads::TutorialAD, 7, "TutorialAD"},
                          {ads::CollectMoneyAD, 8, "CollectMoneyAD"},
                          {ads::EnterExitCarAD, 9, "EnterExitCarAD"},
                          {ads::PauseAD, 10, "PauseAD"},
                          {ads::ResumeAD, 11, "ResumeAD"},
                          {ads::ShowMobileAD, 12, "ShowMobileAD"},
                          {ads::BackMenuAD, 13, "BackMenuAD"}};
  EXPECT_EQ(static_cast<int>(ads::None), 0);
  for (const Point& p : points) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(static_cast<int>(p.point), p.value);
    ADManager::ShowAD(p.point, nullptr);
    // back() on an empty vector is undefined, so the test stops here if the point made no call.
    ASSERT_FALSE(host->calls.empty());
    EXPECT_EQ(host->calls.back(), (RecordingHost::Record{p.name, {}}));
    EXPECT_EQ(ADManager::CurrentAD(), p.point);
  }
  // One host call for each of the 13 points shown; the table below has 14 entries because None has
  // one too.
  EXPECT_EQ(host->calls.size(), 13u);
  EXPECT_EQ(ADManager::CallBackDictionary().size(), 14u);  // every point has an entry
}

TEST_F(ADManagerTest, ARewardShownAsTheRunsFirstAdvertIsGranted) {
  int rewards = 0;
  // No manager exists yet, so this call creates it and stores the callback before its first frame.
  // A first frame that rebuilt the table would lose the reward.
  ADManager::ShowAD(ads::GetCarVideo, [&] { ++rewards; });
  ASSERT_NE(engine().Find("ADManager"), nullptr);
  Step();  // the new manager's first frame keeps the table it found
  Watched();
  EXPECT_EQ(rewards, 1);
}

// Only the current point moves when another advert is shown; stored callbacks stay. The answer
// therefore looks up MapAD, finds no callback and grants nothing.
TEST_F(ADManagerTest, ALateAnswerRunsTheEntryOfThePointShownLast) {
  bool gunUnlocked = false;
  ADManager::ShowAD(ads::GetGunVideo, [&] { gunUnlocked = true; });
  Step();
  ADManager::ShowAD(ads::MapAD, nullptr);                          // the map opens before the host answers
  ASSERT_TRUE(ADManager::CallBackDictionary()[ads::GetGunVideo]);  // the gun's reward is still stored
  Watched();
  EXPECT_FALSE(gunUnlocked);
  EXPECT_EQ(ADManager::CurrentAD(), ads::MapAD);

  int coins = 0;  // and a later rewarded point is granted as usual
  ADManager::ShowAD(ads::GetCoinVideo, [&] { coins += 1000; });
  Watched();
  EXPECT_EQ(coins, 1000);
  EXPECT_FALSE(gunUnlocked);
}

// Running a reward does not remove it from the table, so a second answer without a new ShowAD pays
// again: 2 x 1000 = 2000.
TEST_F(ADManagerTest, TwoAnswersRewardTwice) {
  int coins = 0;
  ADManager::ShowAD(ads::GetCoinVideo, [&] { coins += 1000; });
  Watched();
  Watched();
  EXPECT_EQ(coins, 2000);
}

TEST_F(ADManagerTest, ShowingAPointWithoutACallbackClearsItsEarlierOne) {
  int rewards = 0;
  ADManager::ShowAD(ads::GetCarVideo, [&] { ++rewards; });
  // The null callback overwrites the stored one while GetCarVideo stays current, so the answer
  // finds an empty entry.
  ADManager::ShowAD(ads::GetCarVideo, nullptr);
  Watched();
  EXPECT_EQ(rewards, 0);
}

TEST_F(ADManagerTest, AMissingHostMethodIsSwallowed) {
  // The recording host fails calls to the methods listed here. The failure is logged once and does
  // not reach the caller of ShowAD.
  host->missingMethods = {"GetCarVideo"};
  int rewards = 0;
  ADManager::ShowAD(ads::GetCarVideo, [&] { ++rewards; });
  Step(5);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(log.Count("Host call GetCarVideo failed"), 1);
  ADManager::ShowAD(ads::MapAD, nullptr);  // the game carries on
  EXPECT_EQ(host->CountOf("MapAD"), 1);
}

TEST_F(ADManagerTest, TheManagerLivesAcrossSceneLoads) {
  // Both scenes build nothing, so a manager found after a load can only be the one ShowAD created.
  engine().RegisterScene(1, "One", [] {});
  engine().RegisterScene(2, "Two", [] {});
  engine().LoadScene(1);
  int rewards = 0;
  ADManager::ShowAD(ads::GetCarVideo, [&] { ++rewards; });
  ADManager* manager = &ADManager::Instance();
  // Surviving this load cannot depend on work done in the manager's first frame, since that frame
  // has not run yet.
  engine().LoadScene(2);  // before the new manager has had its first frame
  Step();
  engine().LoadScene(1);
  Step();
  EXPECT_EQ(&ADManager::Instance(), manager);
  EXPECT_EQ(engine().FindObjectsOfType<ADManager>().size(), 1u);
  Watched();
  EXPECT_EQ(rewards, 1);
}

TEST_F(ADManagerTest, APlacedManagerIsTheInstanceAndKeepsStoredRewards) {
  int rewards = 0;
  // Here the scene creates the manager before any advert is shown, so Instance and ShowAD must
  // adopt it and not add a second one.
  engine().RegisterScene(1, "WithManager",
                         [] { platform::core::Engine::Current().CreateObject("ADManager").AddComponent<ADManager>(); });
  engine().LoadScene(1);
  ADManager* placed = engine().FindObjectOfType<ADManager>();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(&ADManager::Instance(), placed);
  ADManager::ShowAD(ads::GetGunVideo, [&] { ++rewards; });
  EXPECT_EQ(engine().FindObjectsOfType<ADManager>().size(), 1u);
  Step();  // its first frame: keeps the table and its object
  EXPECT_TRUE(placed->gameObject().survivesLoads());
  Watched();
  EXPECT_EQ(rewards, 1);
}

TEST_F(ADManagerTest, RewardsGateThroughTheDesktopHost) {
  // This replaces the recording host, so the test watches only the coins from here on and no
  // longer uses host.
  Host::Current().Install(std::make_unique<platform::host::DesktopHost>(
      engine(), platform::host::DesktopHostSettings{.rewardMode = platform::host::RewardMode::Countdown,
                                                    .countdownSeconds = 2.0f}));
  int coins = 0;
  ADManager::ShowAD(ads::GetCoinVideo, [&] { coins += 1000; });
  // At 1.5 of the 2.0 seconds no reward may arrive. The next second brings the total to 2.5, far
  // enough past the limit that rounding in the 0.1 steps does not matter.
  StepSeconds(1.5, 0.1f);
  EXPECT_EQ(coins, 0);
  StepSeconds(1.0, 0.1f);
  EXPECT_EQ(coins, 1000);
}

// Each value from 0 up to kADNameCount must have a name that parses back to it. Value 14, one past
// BackMenuAD, gives an empty name, and parsing is case-sensitive, so the lower-case spelling gives
// nothing.
TEST(ADNameTest, NamesRoundTrip) {
  for (int i = 0; i < game::ads::kADNameCount; ++i) {
    auto name = game::ads::ADNameString(static_cast<ADName>(i));
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(game::ads::ParseADName(name), static_cast<ADName>(i));
  }
  EXPECT_EQ(game::ads::ADNameString(static_cast<ADName>(14)), "");
  EXPECT_EQ(game::ads::ParseADName("getcarvideo"), std::nullopt);
}

}  // namespace
