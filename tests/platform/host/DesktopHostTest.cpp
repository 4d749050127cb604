// The desktop host: rewarded adverts answer at once, after a countdown, or
// never; publisher requests answer from the settings; "CleanPackageData"
// empties the store.
#include "platform/host/DesktopHost.h"

#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/host/Host.h"
#include "platform/host/HostAnswer.h"
#include "tests/platform/host/AnswerRecorder.h"
#include "tests/support/TestWorld.h"

namespace {

using host_tests::AnswerRecorder;
using platform::core::Prefs;
using platform::host::DesktopHost;
using platform::host::DesktopHostSettings;
using platform::host::Host;
using platform::host::RewardMode;

class DesktopHostTest : public testing_support::TestWorld {
 protected:
  // Ownership passes to the current Host, but the object itself does not move, so the reference
  // taken beforehand stays valid until another host is installed or the engine restarts.
  DesktopHost& Install(DesktopHostSettings settings = {}) {
    auto host = std::make_unique<DesktopHost>(engine(), std::move(settings));
    DesktopHost& ref = *host;
    Host::Current().Install(std::move(host));
    return ref;
  }
  // Answers are addressed by object name, so the name given here must be the one the host sends
  // to.
  AnswerRecorder& Recorder(const std::string& name) {
    return engine().CreateObject(name).AddComponent<AnswerRecorder>();
  }
};

TEST_F(DesktopHostTest, AtOnceAnswersOnTheNextFrameNotInsideTheCall) {
  AnswerRecorder& manager = Recorder("ADManager");
  Install({.rewardMode = RewardMode::AtOnce});
  Host::Current().Call("GetCarVideo");
  // Nothing may arrive inside the call itself; the first step delivers the answer, and ten more
  // steps must not repeat it.
  EXPECT_EQ(manager.CountOf("Video_CallBack"), 0);
  Step();
  EXPECT_EQ(manager.CountOf("Video_CallBack"), 1);
  EXPECT_EQ(manager.answers[0].thread, std::this_thread::get_id());
  Step(10);
  EXPECT_EQ(manager.CountOf("Video_CallBack"), 1);
}

TEST_F(DesktopHostTest, CountdownShowsTheAdvertThenAnswersInRealTime) {
  AnswerRecorder& manager = Recorder("ADManager");
  DesktopHost& host = Install({.rewardMode = RewardMode::Countdown, .countdownSeconds = 3.0f});
  platform::core::Time::SetTimeScale(0.0f);  // a paused game does not stop the advert
  Host::Current().Call("GetGunVideo");
  auto shown = Host::Current().countdown();
  EXPECT_TRUE(shown.active);
  EXPECT_EQ(shown.advertName, "GetGunVideo");
  // No step has run yet, so the whole countdown is still left.
  EXPECT_FLOAT_EQ(shown.secondsLeft, 3.0f);

  StepSeconds(2.0, 0.1f);
  EXPECT_TRUE(host.countdown().active);
  // Two of three seconds have passed. The margin is just over one 0.1 second frame, so a step more
  // or less does not fail the test.
  EXPECT_NEAR(host.countdown().secondsLeft, 1.0f, 0.11f);
  EXPECT_EQ(manager.CountOf("Video_CallBack"), 0);

  // The total is now 3.2 seconds, past the 3 second countdown. The five seconds after that show
  // that the answer is given only once.
  StepSeconds(1.2, 0.1f);
  EXPECT_FALSE(host.countdown().active);
  EXPECT_EQ(manager.CountOf("Video_CallBack"), 1);
  StepSeconds(5.0, 0.1f);
  EXPECT_EQ(manager.CountOf("Video_CallBack"), 1);
}

TEST_F(DesktopHostTest, ANewRewardedAdvertReplacesTheOneCountingDown) {
  AnswerRecorder& manager = Recorder("ADManager");
  DesktopHost& host = Install({.rewardMode = RewardMode::Countdown, .countdownSeconds = 1.0f});
  Host::Current().Call("GetGunVideo");
  StepSeconds(0.5, 0.1f);
  // Half of the first countdown is gone, yet the new advert starts again from a full second. The
  // replaced advert gives no answer, so the total stays at one.
  Host::Current().Call("GetCoinVideo");
  Host::Current().Call("MapAD");  // an interstitial leaves the countdown alone
  EXPECT_EQ(host.countdown().advertName, "GetCoinVideo");
  EXPECT_FLOAT_EQ(host.countdown().secondsLeft, 1.0f);
  StepSeconds(3.0, 0.1f);
  EXPECT_EQ(manager.CountOf("Video_CallBack"), 1);
}

TEST_F(DesktopHostTest, NeverAndInterstitialsGiveNoAnswer) {
  AnswerRecorder& manager = Recorder("ADManager");
  Install({.rewardMode = RewardMode::Never});
  Host::Current().Call("GetCarVideo");
  Host::Current().Call("StartAD");
  StepSeconds(10.0, 0.1f);
  // The whole list is checked, not one method, so an answer of another kind would fail too. The
  // interstitial is logged as shown, not as failed.
  EXPECT_EQ(manager.answers.size(), 0u);
  EXPECT_FALSE(Host::Current().countdown().active);
  EXPECT_TRUE(log.Contains("Host: advert StartAD"));
  EXPECT_FALSE(log.Contains("failed"));
}

TEST_F(DesktopHostTest, PublisherRequestsAnswerTheNamedObjectFromTheSettings) {
  struct Case {
    const char* request;
    const char* answer;
    // A pointer to member lets each case change its own setting, so the other cases still start
    // from their defaults.
    std::string DesktopHostSettings::*field;
  };
  const Case cases[] = {{"SetEmail", "setEmail", &DesktopHostSettings::emailAnswer},
                        {"SetMoreGame", "setMoreGame", &DesktopHostSettings::moreGameAnswer},
                        {"SetPolicy", "setPolicy", &DesktopHostSettings::policyAnswer}};
  AnswerRecorder& entry = Recorder("Entry");
  AnswerRecorder& other = Recorder("Other");
  DesktopHost& host = Install();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    entry.answers.clear();
    Host::Current().Call(c.request, "Entry", c.answer, "ignored");
    // The setting changes between two calls, before either answer is delivered. The first answer
    // still carries "-1", so the value is taken when the call is made, not at the step.
    host.settings().*c.field = "support";
    Host::Current().Call(c.request, "Entry", c.answer, "ignored");
    Step();
    // This must stop the test on a wrong count, because the lines below index both answers.
    ASSERT_EQ(entry.answers.size(), 2u);
    EXPECT_EQ(entry.answers[0].method, c.answer);
    EXPECT_EQ(entry.answers[0].value, "-1");  // the default hides the entry
    EXPECT_EQ(entry.answers[1].value, "support");
  }
  EXPECT_TRUE(other.answers.empty());
}

// A host's answer may end up on screen (the mailbox name): one longer than
// the limit is refused with a log line and never reaches the object.
TEST_F(DesktopHostTest, AnAnswerLongerThanTheLimitIsRefused) {
  struct Case {
    std::string value;
    bool delivered;
  };
  const size_t limit = platform::host::kMaxHostAnswerBytes;
  // The limit itself is still allowed and one byte more is not. The last case is 10 MiB, far past
  // the edge.
  const Case cases[] = {
      {std::string(limit, 'a'), true}, {std::string(limit + 1, 'a'), false}, {std::string(10u << 20, 'm'), false}};
  AnswerRecorder& entry = Recorder("Entry");
  DesktopHost& host = Install();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.size());
    entry.answers.clear();
    // Without this, a refusal line from an earlier case could still be found in the log.
    log.Clear();
    host.settings().emailAnswer = c.value;
    Host::Current().Call("SetEmail", "Entry", "setEmail", "ignored");
    Step();
    EXPECT_EQ(entry.answers.size(), c.delivered ? 1u : 0u);
    EXPECT_EQ(log.Contains("Host answer setEmail to Entry refused: " + std::to_string(c.value.size()) + " bytes"),
              !c.delivered);
  }
  // A long object name or method is refused the same way.
  EXPECT_FALSE(platform::host::PostHostAnswer(engine(), std::string(limit + 1, 'E'), "setEmail", "x"));
  EXPECT_FALSE(platform::host::PostHostAnswer(engine(), "Entry", std::string(limit + 1, 's'), "x"));
  // The same call with short names is accepted, which shows that length caused the two refusals
  // above.
  EXPECT_TRUE(platform::host::PostHostAnswer(engine(), "Entry", "setEmail", "x"));
}

TEST_F(DesktopHostTest, AnUnknownRequestIsReportedAsMissing) {
  Install();
  Host::Current().Call("SetSomethingElse", "Entry", "setSomething", "-1");
  // The request is made once, so exactly one line is expected.
  EXPECT_EQ(log.Count("Host call SetSomethingElse failed: no such method"), 1);
}

TEST_F(DesktopHostTest, CleanPackageDataEmptiesTheCommittedStore) {
  Prefs::SetInt("MyMoney", 5000);
  Prefs::SetString("GC", "O_Lambo");
  // The values must be committed first, or the check after the restart would pass without proving
  // anything.
  ASSERT_TRUE(Prefs::Save());
  Install();
  Host::Current().Call("CleanPackageData");
  EXPECT_FALSE(Prefs::HasKey("MyMoney"));
  // The check above sees the running engine; the restart makes the keys be looked up afresh, so a
  // value left in the saved store would show here.
  RestartEngine();
  EXPECT_FALSE(Prefs::HasKey("MyMoney"));
  EXPECT_FALSE(Prefs::HasKey("GC"));
}

TEST_F(DesktopHostTest, PublisherPagesOpenOnlyWhenAnAddressIsSet) {
  DesktopHost& host = Install({.policyUrl = "https://citygame.example/policy"});
  Host::Current().Call("Policy");
  // Only the policy address is set, so this call opens nothing. Once the setting is filled in on
  // the installed host, the next call opens the second page.
  Host::Current().Call("MoreGame");
  EXPECT_EQ(engine().device().openedUrls, std::vector<std::string>{"https://citygame.example/policy"});
  host.settings().moreGameUrl = "https://citygame.example/games";
  Host::Current().Call("MoreGame");
  EXPECT_EQ(engine().device().openedUrls.size(), 2u);
}

TEST(RewardModeTest, ParsesTheOptionValues) {
  using platform::host::ParseRewardMode;
  // "now" is a second spelling of AtOnce. A word that is not known gives nullopt rather than a
  // default mode.
  EXPECT_EQ(ParseRewardMode("now"), RewardMode::AtOnce);
  EXPECT_EQ(ParseRewardMode("AtOnce"), RewardMode::AtOnce);
  EXPECT_EQ(ParseRewardMode("Countdown"), RewardMode::Countdown);
  EXPECT_EQ(ParseRewardMode("never"), RewardMode::Never);
  EXPECT_EQ(ParseRewardMode("sometimes"), std::nullopt);
  // Each name that RewardModeName gives must parse back to the same mode, so the two functions
  // have to change together.
  for (RewardMode m : {RewardMode::AtOnce, RewardMode::Countdown, RewardMode::Never})
    EXPECT_EQ(ParseRewardMode(platform::host::RewardModeName(m)), m);
}

}  // namespace
