// ADMaker shows its point without a reward at the configured moment.
#include "game/ads/ADMaker.h"

#include "game/ads/ADManager.h"
#include "platform/core/Engine.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"
#include "platform/ui/Button.h"
#include "tests/support/TestWorld.h"

namespace {

using game::ads::ADMaker;
using game::ads::ADShowPoint;
using platform::core::GameObject;
using platform::host::Host;
using platform::host::RecordingHost;
namespace ads = game::ads;

class ADMakerTest : public testing_support::TestWorld {
 protected:
  ADMakerTest() {
    auto recording = std::make_unique<RecordingHost>(engine());
    host = recording.get();
    Host::Current().Install(std::move(recording));
  }
  // An object with a button and a maker, built in one construction scope as
  // a scene would.
  GameObject& Build(ADShowPoint when, bool withButton = true) {
    engine().BeginConstruction();
    GameObject& object = engine().CreateObject("Maker");
    if (withButton) object.AddComponent<platform::ui::Button>();
    ADMaker& maker = object.AddComponent<ADMaker>();
    maker.ShowTime = when;
    maker.AD = ads::PauseAD;
    engine().EndConstruction();
    return object;
  }
  RecordingHost* host = nullptr;
};

TEST_F(ADMakerTest, ShowsAtTheConfiguredMoment) {
  struct Case {
    ADShowPoint when;
    int afterFirstFrame;    // calls once the object has run its first frame
    int afterTwoReenables;  // after it is switched off and on twice
    int afterClick;         // after one click of its button
  };
  const Case cases[] = {{ads::Start, 1, 1, 1}, {ads::Enable, 1, 3, 3}, {ads::Click, 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.when));
    host->calls.clear();
    GameObject& object = Build(c.when);
    Step();
    EXPECT_EQ(host->CountOf("PauseAD"), c.afterFirstFrame);
    for (int i = 0; i < 2; ++i) {
      object.SetActive(false);
      object.SetActive(true);
      Step();
    }
    EXPECT_EQ(host->CountOf("PauseAD"), c.afterTwoReenables);
    object.GetComponent<platform::ui::Button>()->Press();
    EXPECT_EQ(host->CountOf("PauseAD"), c.afterClick);
    engine().DestroyImmediate(object);
  }
  EXPECT_EQ(ads::ADManager::CurrentAD(), ads::PauseAD);
}

TEST_F(ADMakerTest, AClickMakerWithoutAButtonDoesNothing) {
  Build(ads::Click, false);
  Step(3);
  EXPECT_TRUE(host->calls.empty());
}

TEST_F(ADMakerTest, AClickAfterTheMakerIsGoneShowsNothing) {
  GameObject& object = Build(ads::Click);
  auto* button = object.GetComponent<platform::ui::Button>();
  engine().Destroy(*object.GetComponent<ADMaker>());
  Step();
  button->Press();
  EXPECT_TRUE(host->calls.empty());
}

}  // namespace
