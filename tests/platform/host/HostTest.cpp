// The host access point: both call forms reach the installed host, and
// every failure is swallowed with one log line per method and kind.
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"
#include "tests/support/TestWorld.h"

#include <stdexcept>

namespace {

using platform::host::CallResult;
using platform::host::Host;
using platform::host::HostActivity;
using platform::host::RecordingHost;

// One form throws a standard exception with a message and the other a plain int, so a handler for
// std::exception alone would let the second through.
class ThrowingHost : public HostActivity {
 public:
  CallResult Call(const std::string&) override { throw std::runtime_error("device gone"); }
  CallResult Call(const std::string&, const std::string&, const std::string&, const std::string&) override { throw 42; }
  std::string name() const override { return "throwing"; }
};

class HostTest : public testing_support::TestWorld {};

TEST_F(HostTest, BothFormsReachTheInstalledHostInOrder) {
  auto recording = std::make_unique<RecordingHost>(engine());
  // The pointer is taken before ownership moves to Host, and is used later to read the recorded
  // calls.
  RecordingHost* host = recording.get();
  Host::Current().Install(std::move(recording));
  EXPECT_EQ(Host::Current().activityAs<RecordingHost>(), host);

  Host::Current().Call("GetCarVideo");
  Host::Current().Call("SetEmail", "Email", "setEmail", "-1");

  // The short form is recorded with no arguments, the long form with the three strings that follow
  // the method name.
  std::vector<RecordingHost::Record> expected{{"GetCarVideo", {}}, {"SetEmail", {"Email", "setEmail", "-1"}}};
  EXPECT_EQ(host->calls, expected);
  EXPECT_FALSE(log.Contains("failed"));
}

TEST_F(HostTest, WithoutAHostCallsAreSwallowedAndLoggedOncePerMethod) {
  Host::Current().Call("MapAD");
  // The repeat must not add a second line, while another method name gets its own.
  Host::Current().Call("MapAD");
  Host::Current().Call("SetPolicy", "Policy", "setPolicy", "-1");
  Step();
  EXPECT_EQ(log.Count("Host call MapAD failed: no host activity"), 1);
  EXPECT_EQ(log.Count("Host call SetPolicy failed: no host activity"), 1);
  EXPECT_FALSE(Host::Current().countdown().active);
}

TEST_F(HostTest, FailuresOfEachKindAreLoggedOnce) {
  struct Case {
    const char* method;
    const char* line;
  };
  auto recording = std::make_unique<RecordingHost>(engine());
  // The recording host is told how to fail before it is handed over: one method is reported as
  // missing and the other throws.
  recording->missingMethods = {"Policy"};
  recording->throwingMethods = {"MoreGame"};
  Host::Current().Install(std::move(recording));
  for (const Case& c : {Case{"Policy", "Host call Policy failed: no such method"},
                        Case{"MoreGame", "Host call MoreGame failed: the method raised an error"}}) {
    SCOPED_TRACE(c.method);
    // Three failing calls with the same method and kind must leave one line.
    for (int i = 0; i < 3; ++i) Host::Current().Call(c.method);
    EXPECT_EQ(log.Count(c.line), 1);
  }
}

TEST_F(HostTest, ExceptionsFromAHostNeverReachTheGame) {
  Host::Current().Install(std::make_unique<ThrowingHost>());
  EXPECT_NO_THROW(Host::Current().Call("GetGunVideo"));
  EXPECT_NO_THROW(Host::Current().Call("SetEmail", "Email", "setEmail", "-1"));
  // The exception's message is added in brackets. The int thrown by the other form has no text, so
  // its line ends without one.
  EXPECT_EQ(log.Count("Host call GetGunVideo failed: the method raised an error (device gone)"), 1);
  EXPECT_EQ(log.Count("Host call SetEmail failed: the method raised an error"), 1);
  Step();  // the game goes on
}

TEST_F(HostTest, EachEngineHasItsOwnHostPoint) {
  Host::Current().Install(std::make_unique<RecordingHost>(engine()));
  // The restart brings a new engine, whose host point must start empty rather than keep the
  // recording host.
  RestartEngine();
  EXPECT_EQ(Host::Current().activity(), nullptr);
}

}  // namespace
