/*
 * Checks which language selector is the live one as selectors are made on demand, placed by a
 * scene, doubled and destroyed, and how names given as text turn into languages. Place stands in
 * for a scene that holds a selector, while Instance returns the live one or makes it. The language
 * list is static and outlives a test, so the test that depends on it clears it first.
 */
#include "game/localisation/LanguageSelector.h"

#include "tests/support/TestWorld.h"

namespace {

using game::localisation::LanguageSelector;
using platform::core::GameObject;

class LanguageSelectorTest : public testing_support::TestWorld {
 protected:
  int SelectorObjects() {
    int n = 0;
    // Destroyed objects can still be in the engine's list, so they are left out of the count.
    for (auto& o : engine().objects())
      if (!o->IsDestroyed() && o->GetComponent<LanguageSelector>()) ++n;
    return n;
  }
  LanguageSelector& Place(LanguageSelector::Language language, const std::string& name) {
    engine().BeginConstruction();
    GameObject& o = engine().CreateObject(name);
    LanguageSelector& s = o.AddComponent<LanguageSelector>();
    // Set before the construction closes, so that the creation hooks run on a selector that
    // already has its language.
    s.language = language;
    engine().EndConstruction();
    return s;
  }
};

TEST_F(LanguageSelectorTest, InstanceMadeOnDemandOnceAndKeptAcrossLoads) {
  LanguageSelector& a = LanguageSelector::Instance();
  LanguageSelector& b = LanguageSelector::Instance();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(SelectorObjects(), 1);
  EXPECT_EQ(a.gameObject().name(), "LanguageSelector");
  EXPECT_EQ(a.language, LanguageSelector::Chinese);
  EXPECT_TRUE(a.gameObject().survivesLoads());
}

TEST_F(LanguageSelectorTest, LanguageListIsAlwaysChineseThenEnglish) {
  // With the list cleared, it must be built by the placements below. English is placed first to
  // show that the order does not follow creation.
  LanguageSelector::languageList.reset();
  Place(LanguageSelector::English, "one");
  Place(LanguageSelector::Chinese, "two");
  ASSERT_TRUE(LanguageSelector::languageList.has_value());
  EXPECT_EQ(*LanguageSelector::languageList,
            (std::vector<LanguageSelector::Language>{LanguageSelector::Chinese, LanguageSelector::English}));
}

TEST_F(LanguageSelectorTest, APlacedSelectorIsRenamedAndSurvivesSceneLoads) {
  engine().RegisterScene(0, "boot", [this] { Place(LanguageSelector::English, "Boot Language"); });
  engine().RegisterScene(2, "menu", [] {});
  engine().LoadScene(0);
  LanguageSelector* placed = &LanguageSelector::Instance();
  EXPECT_EQ(placed->gameObject().name(), "LanguageSelector");
  engine().LoadScene(2);
  Step();
  EXPECT_EQ(&LanguageSelector::Instance(), placed);
  // A selector made on demand would be Chinese, so English confirms that the one placed by scene 0
  // came through the load.
  EXPECT_EQ(LanguageSelector::Instance().language, LanguageSelector::English);
  EXPECT_EQ(SelectorObjects(), 1);
}

TEST_F(LanguageSelectorTest, TheLastCreatedOfTwoIsLiveAndADestroyedOneIsReplaced) {
  Place(LanguageSelector::English, "first");
  LanguageSelector& second = Place(LanguageSelector::Chinese, "second");
  EXPECT_EQ(&LanguageSelector::Instance(), &second);
  EXPECT_EQ(SelectorObjects(), 2);
  engine().DestroyImmediate(second.gameObject());
  // The earlier one is not taken back: a fresh selector is made.
  LanguageSelector& fresh = LanguageSelector::Instance();
  EXPECT_EQ(fresh.language, LanguageSelector::Chinese);
  // The two are "first", which is still there but not live, and the fresh one. The destroyed
  // selector no longer counts.
  EXPECT_EQ(SelectorObjects(), 2);
}

TEST(LanguageNames, ParseForTheCommandLine) {
  using game::localisation::ParseLanguage;
  // Full names and short codes are both accepted, capitals do not matter, and an unknown name
  // gives an empty result instead of a default language.
  EXPECT_EQ(ParseLanguage("English"), LanguageSelector::English);
  EXPECT_EQ(ParseLanguage("en"), LanguageSelector::English);
  EXPECT_EQ(ParseLanguage("CHINESE"), LanguageSelector::Chinese);
  EXPECT_EQ(ParseLanguage("zh"), LanguageSelector::Chinese);
  EXPECT_FALSE(ParseLanguage("fr").has_value());
}

}  // namespace
