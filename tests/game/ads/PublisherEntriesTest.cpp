// Data clearing and the publisher entries (e-mail line, more games, policy).
#include "game/ads/ClearPackageData.h"
#include "game/ads/EmailManager.h"
#include "game/ads/MoreGameManager.h"
#include "game/ads/PolicyManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/support/TestWorld.h"

namespace {

using game::ads::ClearPackageData;
using game::ads::EmailManager;
using game::ads::MoreGameManager;
using game::ads::PolicyManager;
using platform::core::GameObject;
using platform::core::Prefs;
using platform::host::Host;
using platform::host::RecordingHost;
using platform::ui::Button;
using platform::ui::Label;

// The e-mail line, more games and policy entries send the host a request when they are enabled,
// naming their own object and the method to answer. The recording host keeps those requests and
// lets a test send the answer itself; the desktop host answers on its own.
class PublisherEntriesTest : public testing_support::TestWorld {
 protected:
  PublisherEntriesTest() {
    auto recording = std::make_unique<RecordingHost>(engine());
    host = recording.get();
    Host::Current().Install(std::move(recording));
  }
  // Builds an entry beside its button in one construction scope, with the button added first. The
  // object name matters, because the host addresses its answers to it.
  template <class T>
  T& Entry(const std::string& name) {
    engine().BeginConstruction();
    GameObject& object = engine().CreateObject(name);
    object.AddComponent<Button>();
    T& entry = object.AddComponent<T>();
    engine().EndConstruction();
    return entry;
  }
  EmailManager& EmailLine() {
    engine().BeginConstruction();
    GameObject& object = engine().CreateObject("EmailLine");
    object.AddComponent<Button>();
    // The label sits on a child object and must exist before Reset is called, as Reset is what
    // looks it up.
    GameObject& text = engine().CreateObject("Text", &object.transform());
    text.AddComponent<Label>().SetText("客服邮箱");
    EmailManager& email = object.AddComponent<EmailManager>();
    email.Reset();  // takes the label below, as the scene tool does
    engine().EndConstruction();
    return email;
  }
  void UseDesktopHost(platform::host::DesktopHostSettings settings = {}) {
    Host::Current().Install(std::make_unique<platform::host::DesktopHost>(engine(), std::move(settings)));
    // The recording host has been replaced, so the pointer is cleared rather than left pointing at
    // it.
    host = nullptr;
  }
  RecordingHost* host = nullptr;
};

// ---- data clearing ----

TEST_F(PublisherEntriesTest, ConfirmingSendsTheRequestAndClosesThePopUp) {
  ClearPackageData& clear = Entry<ClearPackageData>("ClearData");
  GameObject& pop = engine().CreateObject("ClearDataPop");
  clear.pop = platform::core::RefTo(&pop);
  clear.ClearData();
  EXPECT_FALSE(pop.activeSelf());
  pop.SetActive(true);
  clear.ClearData();  // confirming twice asks twice
  // Each confirmation sends one request without arguments, and nothing is filtered out when the
  // same request repeats.
  EXPECT_EQ(host->calls, (std::vector<RecordingHost::Record>{{"CleanPackageData", {}}, {"CleanPackageData", {}}}));
  EXPECT_FALSE(pop.activeSelf());

  host->missingMethods = {"CleanPackageData"};  // a host without it: the pop-up still closes
  pop.SetActive(true);
  clear.ClearData();
  EXPECT_FALSE(pop.activeSelf());
  // The pop-up reference is optional: without one ClearData must still run, and the extra frame
  // lets anything deferred take place.
  clear.pop = nullptr;
  clear.ClearData();
  Step();
}

TEST_F(PublisherEntriesTest, TheDesktopHostClearsTheStoreOnlyAfterConfirmation) {
  UseDesktopHost();
  Prefs::SetInt("MyMoney", 4200);
  // Saving first means the clear has to remove a value that is already stored, not just one held
  // in memory.
  ASSERT_TRUE(Prefs::Save());
  ClearPackageData& clear = Entry<ClearPackageData>("ClearData");
  GameObject& pop = engine().CreateObject("ClearDataPop");
  pop.SetActive(false);
  clear.pop = platform::core::RefTo(&pop);

  pop.SetActive(true);  // the pop-up opens: nothing is cleared yet
  Step();
  EXPECT_EQ(Prefs::GetInt("MyMoney"), 4200);
  // The first name is the object and the second its method, so this reaches ClearPackageData by
  // message and not by a direct call.
  engine().SendMessage("ClearData", "ClearData", "");  // its confirm button
  EXPECT_FALSE(Prefs::HasKey("MyMoney"));
  EXPECT_FALSE(pop.activeSelf());
  // The new engine opens the same data folder, so a key that is still absent shows the clearing
  // reached the stored data.
  RestartEngine();
  EXPECT_FALSE(Prefs::HasKey("MyMoney"));
}

TEST_F(PublisherEntriesTest, ResetsAnnounceThemselves) {
  Entry<ClearPackageData>("A").Reset();
  Entry<MoreGameManager>("B").Reset();
  Entry<PolicyManager>("C").Reset();
  // EmailLine calls Reset while building, so it needs no separate call here; a second one would
  // log its line twice.
  EmailLine();
  for (const char* line : {"注销按钮就绪", "更多精彩检测器已就绪", "隐私政策检测器已就绪", "邮箱检测器已就绪"})
    EXPECT_EQ(log.Count(line), 1) << line;
}

// ---- the e-mail line ----

TEST_F(PublisherEntriesTest, TheEmailLineAsksOnEveryEnablingAndIsNotClickable) {
  EmailManager& email = EmailLine();
  ASSERT_NE(email.emailNum(), nullptr);
  email.gameObject().SetActive(false);
  email.gameObject().SetActive(true);
  // Building the line sends the first request and switching it on again the second. The last
  // argument, "-1", is the same value that hides an entry when it comes back as an answer.
  RecordingHost::Record request{"SetEmail", {"EmailLine", "setEmail", "-1"}};
  EXPECT_EQ(host->calls, (std::vector<RecordingHost::Record>{request, request}));
  EXPECT_FALSE(email.GetComponent<Button>()->enabled());
  Step(5);  // no answer: the label keeps its scene text
  EXPECT_EQ(email.emailNum()->text(), "客服邮箱");
  EXPECT_TRUE(email.gameObject().activeSelf());
}

TEST_F(PublisherEntriesTest, AnEmailAnswerFillsTheLabelWithTheMailDomain) {
  EmailManager& email = EmailLine();
  // The domain is set after the line was built and has already sent its request, so it must be
  // read when the answer arrives.
  email.mailDomain = "@publisher.example";
  host->Answer("EmailLine", "setEmail", "service");
  Step();
  EXPECT_EQ(email.emailNum()->text(), "客服邮箱：service@publisher.example");
  EXPECT_TRUE(email.gameObject().activeSelf());
}

TEST_F(PublisherEntriesTest, TheMailDomainIsASetting) {
  // The default domain is static and would carry over into later tests, so it is saved here. It is
  // restored as soon as the line is built, which also shows that the line took its own copy: the
  // later answer still uses "@help.example".
  std::string saved = EmailManager::DefaultMailDomain();
  EmailManager::SetDefaultMailDomain("@help.example");
  EmailManager& email = EmailLine();
  EmailManager::SetDefaultMailDomain(saved);
  host->Answer("EmailLine", "setEmail", "kf");
  Step();
  EXPECT_EQ(email.emailNum()->text(), "客服邮箱：kf@help.example");
}

// ---- all three entries ----

TEST_F(PublisherEntriesTest, MinusOneHidesEachEntry) {
  struct Case {
    const char* object;
    const char* request;
    const char* answer;
  };
  // The build order fixes the order of the recorded requests, and the cases below must list the
  // entries in that same order.
  EmailLine();
  Entry<MoreGameManager>("MoreGameButton");
  Entry<PolicyManager>("PolicyButton");
  const Case cases[] = {{"EmailLine", "SetEmail", "setEmail"},
                        {"MoreGameButton", "SetMoreGame", "setMoreGame"},
                        {"PolicyButton", "SetPolicy", "setPolicy"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    // The address difference gives the index of the case, 0 to 2, and works because c is a
    // reference into the array and not a copy.
    EXPECT_EQ(host->calls.at(&c - cases), (RecordingHost::Record{c.request, {c.object, c.answer, "-1"}}));
    GameObject* object = engine().Find(c.object);
    ASSERT_NE(object, nullptr);
    // An answer other than "-1" keeps the entry visible, so the hiding below is caused by the
    // value and not by the mere arrival of an answer.
    host->Answer(c.object, c.answer, "shown");
    Step();
    EXPECT_TRUE(object->activeSelf());
    host->Answer(c.object, c.answer, "-1");
    Step();
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(log.Count(std::string(c.object) + "隐藏"), 1);
  }
}

TEST_F(PublisherEntriesTest, TheDesktopHostsDefaultHidesAllThree) {
  // The host is switched before the entries are built, because they send their requests on being
  // enabled. One frame then delivers its answers.
  UseDesktopHost();
  EmailManager& email = EmailLine();
  MoreGameManager& more = Entry<MoreGameManager>("MoreGameButton");
  PolicyManager& policy = Entry<PolicyManager>("PolicyButton");
  Step();
  EXPECT_FALSE(email.gameObject().activeSelf());
  EXPECT_FALSE(more.gameObject().activeSelf());
  EXPECT_FALSE(policy.gameObject().activeSelf());
}

TEST_F(PublisherEntriesTest, PageButtonsAskOnEveryEnablingButListenOnce) {
  MoreGameManager& more = Entry<MoreGameManager>("MoreGameButton");
  PolicyManager& policy = Entry<PolicyManager>("PolicyButton");
  for (int i = 0; i < 2; ++i) {
    more.gameObject().SetActive(false);
    more.gameObject().SetActive(true);
    policy.gameObject().SetActive(false);
    policy.gameObject().SetActive(true);
  }
  // Building enables each entry once and the loop twice more, which makes three requests. The
  // listener count stays at 1; a listener added at each enabling would open the page three times
  // per click.
  EXPECT_EQ(host->CountOf("SetMoreGame"), 3);
  EXPECT_EQ(host->CountOf("SetPolicy"), 3);
  EXPECT_EQ(more.GetComponent<Button>()->onClick.listenerCount(), 1);
  EXPECT_EQ(policy.GetComponent<Button>()->onClick.listenerCount(), 1);
  EXPECT_TRUE(more.firstEnable());

  more.GetComponent<Button>()->Press();
  policy.GetComponent<Button>()->Press();
  EXPECT_EQ(host->CountOf("MoreGame"), 1);
  EXPECT_EQ(host->CountOf("Policy"), 1);

  // A failed page call must leave the button in place: only an answer of "-1" hides an entry.
  host->missingMethods = {"MoreGame", "Policy"};  // a host without the pages: clicks fail silently
  more.GetComponent<Button>()->Press();
  policy.GetComponent<Button>()->Press();
  Step();
  EXPECT_TRUE(more.gameObject().activeSelf());
  EXPECT_TRUE(policy.gameObject().activeSelf());
}

}  // namespace
