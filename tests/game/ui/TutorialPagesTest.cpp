// The city's tutorial pages tell the player's own controls: the keys lines
// name the keys bound when the tutorial opens (a key moved while the city
// runs shows on the next opening), the first touch line follows the stored
// hand, in both languages; TutorialText fills the placeholders.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "game/ui/KeyBindings.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/ui/TouchLayout.h"
#include "game/ui/TutorialText.h"
#include "game/ui/UIManager.h"
#include "game/world/SceneIndices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using namespace platform::core;
using game::ui::KeyBindings;
using game::ui::TutorialText;
using game::ui::UIManager;
using input::KeyCode;

// Looks up an action's position by its id. That position doubles as the index into a Keys array,
// which is how the tests move "ACT" without fixing a number. Callers cast the result straight to
// size_t, so the id must be one that Actions() lists.
int ActionIndex(const std::string& id) {
  const auto& actions = KeyBindings::Actions();
  for (size_t i = 0; i < actions.size(); ++i)
    if (id == actions[i].id) return static_cast<int>(i);
  return -1;
}

// Only "ACT" is moved here, so the other names show their default keys. An unknown name such as
// {NOPE} is copied through and the scan goes on after it, so the {ACT} behind it still becomes G;
// a brace that is never closed stays plain text.
TEST(TutorialText, FillsEveryActionAndLeavesOtherBracesAlone) {
  KeyBindings::Keys keys = KeyBindings::Defaults();
  keys[static_cast<size_t>(ActionIndex("ACT"))] = KeyCode::G;
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Press {ACT} to pick up", "Press G to pick up"},
      {"{FWD} {LEFT} {BACK} {RIGHT}", "W A S D"},
      {"{BOOST} boosts, {PAUSE} pauses", "Left Shift boosts, Esc pauses"},
      {"{NOPE} and {ACT}", "{NOPE} and G"},
      {"open { and {ACT", "open { and {ACT"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TutorialText::Fill(c.text, keys), c.expected) << c.text;
}

// The texts are fragments searched for inside a page, not whole pages.
struct PageCase {
  const char* language;
  const char* defaultAct;  // page 3 with F on the context action
  const char* movedAct;    // page 3 with G on it
  const char* rightHand;   // page 1, right-handed layout
  const char* leftHand;    // page 1, left-handed layout
};

// GoogleTest finds this overload by argument-dependent lookup and prints the language for a case
// instead of its raw bytes.
void PrintTo(const PageCase& c, std::ostream* os) {
  *os << c.language;
}

class TutorialPages : public testing_support::TestWorld, public ::testing::WithParamInterface<PageCase> {
 protected:
  // Reaches the city the way a player does: boot scene, menu, play button. The session count and
  // the language must be set before scene 0 loads. A failed ASSERT here also keeps the test body
  // from running.
  void SetUp() override {
    // With 1 already stored the city entry counts as the second, so the tutorial stays closed
    // until the test opens it.
    Prefs::SetInt(game::ui::MyPlayerPrefs::SessionCount, 1);  // not the first entry
    content::ContentSettings settings;
    settings.language = GetParam().language;
    content::RegisterContent(engine(), settings);
    engine().LoadScene(0);  // from the boot scene, which sets the language
    ASSERT_TRUE(WaitForScene(game::world::kMenuScene));
    Step(2);
    auto* play = engine().Find("PlayButton");
    ASSERT_TRUE(play && play->GetComponent<ui::Button>());
    play->GetComponent<ui::Button>()->Press();
    ASSERT_TRUE(WaitForScene(game::world::kCityScene));
    Step(5);
    hud = UIManager::Instance();
  }
  // Steps frames until the scene is active or the limit runs out. It measures unscaled time, so a
  // stopped time scale cannot make it wait forever.
  bool WaitForScene(int index, double limit = 10.0) {
    const double start = Time::unscaledTime();
    while (engine().activeSceneIndex() != index && Time::unscaledTime() - start < limit) Step();
    return engine().activeSceneIndex() == index;
  }
  // Pages are counted from 1 here and the lists from 0, so page 3 reads index 2. A null label
  // gives "(missing)", which fails a search for wanted text with a readable message but passes the
  // check for leftover braces.
  std::string Shown(const std::vector<Ref<ui::Label>>& labels, int page) const {
    const auto& label = labels.at(static_cast<size_t>(page - 1));
    return label ? label->text() : "(missing)";
  }
  // Closes first so that the second call is a real opening, the moment at which the pages take up
  // the stored keys and hand.
  void Reopen() {
    hud->ShowTutorial(false);
    hud->ShowTutorial(true);
    Step();
  }

  UIManager* hud = nullptr;
};

TEST_P(TutorialPages, ShowTheBoundKeysAndTheStoredHand) {
  ASSERT_NE(hud, nullptr);
  // The label lists run parallel to the pages; equal sizes are what make the same index mean the
  // same page.
  ASSERT_EQ(hud->tutKeyTexts.size(), hud->tutPages.size());
  ASSERT_EQ(hud->tutTouchTexts.size(), hud->tutPages.size());
  Reopen();
  EXPECT_NE(Shown(hud->tutKeyTexts, 3).find(GetParam().defaultAct), std::string::npos) << Shown(hud->tutKeyTexts, 3);
  EXPECT_NE(Shown(hud->tutTouchTexts, 1).find(GetParam().rightHand), std::string::npos) << Shown(hud->tutTouchTexts, 1);
  // A brace left in a keys line means a placeholder that no action matched, since Fill leaves
  // unknown names as they are.
  for (int page = 1; page <= static_cast<int>(hud->tutPages.size()); ++page)
    EXPECT_EQ(Shown(hud->tutKeyTexts, page).find('{'), std::string::npos) << Shown(hud->tutKeyTexts, page);

  // Moved while the city runs, as the settings page stores it.
  KeyBindings::Keys keys = KeyBindings::Stored();
  keys[static_cast<size_t>(ActionIndex("ACT"))] = KeyCode::G;
  KeyBindings::Store(keys);
  game::ui::TouchLayout layout = game::ui::TouchLayout::Stored();
  layout.leftHanded = true;
  layout.Store();
  Reopen();
  EXPECT_NE(Shown(hud->tutKeyTexts, 3).find(GetParam().movedAct), std::string::npos) << Shown(hud->tutKeyTexts, 3);
  // The old key must be gone as well, so the text was replaced and not just added to.
  EXPECT_EQ(Shown(hud->tutKeyTexts, 3).find(GetParam().defaultAct), std::string::npos) << Shown(hud->tutKeyTexts, 3);
  EXPECT_NE(Shown(hud->tutTouchTexts, 1).find(GetParam().leftHand), std::string::npos) << Shown(hud->tutTouchTexts, 1);
  // Puts the default keys back so the moved one does not stay in the store.
  KeyBindings::Store(KeyBindings::Defaults());
}

// The language becomes the suffix of the test's name. The trailing space in "Press F " keeps a
// longer key name starting with F from matching. A right-handed layout has its joystick on the
// left.
INSTANTIATE_TEST_SUITE_P(Languages, TutorialPages,
                         ::testing::Values(PageCase{"en", "Press F ", "Press G ", "joystick on the left",
                                                    "joystick on the right"},
                                           PageCase{"zh", "按 F 键", "按 G 键", "用左侧摇杆", "用右侧摇杆"}),
                         [](const auto& info) { return std::string(info.param.language); });

}  // namespace
