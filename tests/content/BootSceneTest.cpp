// The boot scene: its loading screen speaks the run's language, and looking a
// text up while the scene is built leaves exactly one language selector.
#include "content/Content.h"
#include "game/localisation/LanguageSelector.h"
#include "game/localisation/Localizator.h"
#include "game/world/Loader.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "tests/support/TestWorld.h"

namespace {

using game::localisation::LanguageSelector;

class BootSceneTest : public testing_support::TestWorld {};

TEST_F(BootSceneTest, LoadingScreenInTheRunsLanguageWithOneSelector) {
  struct Case {
    const char* language;
    LanguageSelector::Language expected;
  };
  for (const Case& c : {Case{"en", LanguageSelector::English}, Case{"zh", LanguageSelector::Chinese}}) {
    SCOPED_TRACE(c.language);
    // Each language gets a new engine, so the selector and texts of the previous round cannot
    // count in this one.
    RestartEngine();
    content::RegisterContent(engine(), {.language = c.language});
    engine().LoadScene(0);
    Step(2);
    // Inactive objects are included, so a second, switched-off selector would be found. The count
    // is taken before this test calls Instance or GetLoc itself, so its own lookups cannot
    // influence it.
    EXPECT_EQ(engine().FindObjectsOfType<LanguageSelector>(true).size(), 1u);
    EXPECT_EQ(LanguageSelector::Instance().language, c.expected);
    auto* text = engine().Find("LoadingText");
    ASSERT_NE(text, nullptr);
    auto* label = text->GetComponent<platform::ui::Label>();
    ASSERT_NE(label, nullptr);
    // Compared with the lookup, not a fixed word, so the check holds for both languages; the
    // selector's language was checked above.
    EXPECT_EQ(label->text(), game::localisation::Localizator::GetLoc("Loading"));
  }
}

TEST_F(BootSceneTest, LoaderHasALoopingClip) {
  // No language is given here; the clip and its looping are checked with the default options.
  content::RegisterContent(engine());
  engine().LoadScene(0);
  Step(2);
  auto* loader = game::world::Loader::Instance();
  ASSERT_NE(loader, nullptr);
  auto* sound = loader->GetComponent<platform::audio::AudioSource>();
  ASSERT_NE(sound, nullptr);
  EXPECT_NE(sound->clip, nullptr);
  EXPECT_TRUE(sound->loop);
}

}  // namespace
