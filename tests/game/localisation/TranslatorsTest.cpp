/*
 * Puts the translating components on widgets and checks what those show after a frame.
 * TextLocalize looks up a key through Localizator, while TextTranslator, TMPTranslator and
 * LanguageTexture choose from their own list of entries by the live selector's language. Tests
 * therefore set the language and the entries first and then call Step, as a text already set does
 * not follow later changes. The fixture gives Localizator a table with one line and forgets it
 * afterwards.
 */
#include "game/localisation/LanguageTexture.h"
#include "game/localisation/Localizator.h"
#include "game/localisation/TMPTranslator.h"
#include "game/localisation/TextLocalize.h"
#include "game/localisation/TextTranslator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include "tests/support/TestWorld.h"

namespace {

using game::localisation::LanguageSelector;
using game::localisation::LanguageTexture;
using game::localisation::Localizator;
using game::localisation::TextLocalize;
using game::localisation::TextTranslator;
using game::localisation::TMPTranslator;
using platform::core::GameObject;
using platform::core::Image;
using platform::ui::Label;
using Lang = LanguageSelector::Language;

class TranslatorsTest : public testing_support::TestWorld {
 protected:
  TranslatorsTest() {
    // Without this, a table imported by an earlier test would stay in use and the text added below
    // would never be read.
    Localizator::Forget();
    engine().AddText("loc",
                     "<body><Languages><English tag=\"en\"/><Chinese tag=\"cn\"/></Languages><Text>"
                     "<Line text=\"Game Saved\"><en>Game saved</en><cn>游戏已保存</cn></Line></Text></body>");
  }
  ~TranslatorsTest() override { Localizator::Forget(); }
  // Instance makes a selector if there is none yet, so this works as the first call of a test.
  void SetLanguage(Lang l) { LanguageSelector::Instance().language = l; }
  // The starting text is a marker: a label that still shows it was left alone by the component
  // under test.
  Label& MakeLabel(const std::string& authored = "authored") {
    Label& l = engine().CreateObject("label").AddComponent<Label>();
    l.SetText(authored);
    return l;
  }
};

TEST_F(TranslatorsTest, TextLocalizeTakesAnEmptyKeyFromTheLabel) {
  SetLanguage(LanguageSelector::English);
  // Key and English text differ only in one capital letter: "Game Saved" is the key and "Game
  // saved" the translation.
  Label& label = MakeLabel("Game Saved");
  TextLocalize& t = label.gameObject().AddComponent<TextLocalize>();
  Step();
  EXPECT_EQ(label.text(), "Game saved");
  // The label's first text is kept as the key, although the label itself now shows the
  // translation.
  EXPECT_EQ(t.localizeKey, "Game Saved");
  EXPECT_EQ(t.text.get(), &label);
}

TEST_F(TranslatorsTest, TextLocalizeShowsTheNotFoundTextForAMissingKey) {
  SetLanguage(LanguageSelector::English);
  Label& label = MakeLabel();
  // With a key of its own, the component ignores the label's text, and a missing key is shown
  // openly instead of leaving "authored".
  label.gameObject().AddComponent<TextLocalize>().localizeKey = "X";
  Step();
  EXPECT_EQ(label.text(), "String 'X' not found (dl: English)");
}

TEST_F(TranslatorsTest, WithoutAWidgetNothingHappens) {
  GameObject& o = engine().CreateObject("bare");
  TextLocalize& t = o.AddComponent<TextLocalize>();
  o.AddComponent<TextTranslator>().fields = {{LanguageSelector::Chinese, "A"}};
  o.AddComponent<TMPTranslator>().fields = {{LanguageSelector::Chinese, "A"}};
  o.AddComponent<LanguageTexture>().fields = {{LanguageSelector::Chinese, Image::Make("cn", 1, 1)}};
  Step(2);
  EXPECT_TRUE(t.localizeKey.empty());
  EXPECT_FALSE(t.text);
  // With no label to write to, TextLocalize does not even ask for a text, so the import never ran.
  EXPECT_FALSE(Localizator::isInited);
}

// One list of entries serves both text translators, which are expected to show the same result.
struct PickCase {
  Lang language;
  std::vector<TextTranslator::LanguageField> fields;
  std::string shown;
};

TEST_F(TranslatorsTest, TranslatorsShowTheFirstEntryForTheLanguage) {
  // The language decides and not the position, the first of two entries for the same language
  // wins, and a list without a match leaves the authored text.
  const std::vector<PickCase> cases{
      {LanguageSelector::English, {{LanguageSelector::Chinese, "A"}, {LanguageSelector::English, "B"}}, "B"},
      {LanguageSelector::Chinese, {{LanguageSelector::Chinese, "A"}, {LanguageSelector::English, "B"}}, "A"},
      {LanguageSelector::English,
       {{LanguageSelector::English, "first"}, {LanguageSelector::English, "second"}},
       "first"},
      {LanguageSelector::English, {{LanguageSelector::Chinese, "A"}}, "authored"},
      {LanguageSelector::Chinese, {}, "authored"},
  };
  for (const PickCase& c : cases) {
    SetLanguage(c.language);
    // Every case gets new labels, because a translator sets its text once and a used label would
    // keep the result of the case before.
    Label& label = MakeLabel();
    label.gameObject().AddComponent<TextTranslator>().fields = c.fields;
    Label& rich = MakeLabel();
    auto& tmp = rich.gameObject().AddComponent<TMPTranslator>();
    // The two components have entry types of their own, so the entries are copied one at a time.
    for (const auto& f : c.fields) tmp.fields.push_back({f.language, f.explain});
    Step();
    EXPECT_EQ(label.text(), c.shown);
    EXPECT_EQ(rich.text(), c.shown);
  }
}

TEST_F(TranslatorsTest, TextsAreSetOnceAndIgnoreLaterLanguageChanges) {
  SetLanguage(LanguageSelector::English);
  Label& label = MakeLabel();
  label.gameObject().AddComponent<TextTranslator>().fields = {{LanguageSelector::Chinese, "A"},
                                                              {LanguageSelector::English, "B"}};
  Label& keyed = MakeLabel("Game Saved");
  keyed.gameObject().AddComponent<TextLocalize>();
  Step();
  // The texts were set in the step above. Three more frames in the other language must leave both
  // as they are.
  SetLanguage(LanguageSelector::Chinese);
  Step(3);
  EXPECT_EQ(label.text(), "B");
  EXPECT_EQ(keyed.text(), "Game saved");
}

TEST_F(TranslatorsTest, SetFieldChangesOnlyTheFirstEntryOfItsLanguage) {
  TextTranslator& t = engine().CreateObject("t").AddComponent<TextTranslator>();
  t.fields = {{LanguageSelector::English, "a"}, {LanguageSelector::English, "b"}};
  t.SetField(LanguageSelector::English, "x");
  // There is no Chinese entry, and SetField does not add one, so the size below is still 2.
  t.SetField(LanguageSelector::Chinese, "ignored");
  ASSERT_EQ(t.fields.size(), 2u);
  EXPECT_EQ(t.fields[0].explain, "x");
  EXPECT_EQ(t.fields[1].explain, "b");
  TMPTranslator& r = engine().CreateObject("r").AddComponent<TMPTranslator>();
  r.fields = {{LanguageSelector::Chinese, "c"}};
  r.SetField(LanguageSelector::Chinese, "y");
  EXPECT_EQ(r.fields[0].explain, "y");
  LanguageTexture& tex = engine().CreateObject("i").AddComponent<LanguageTexture>();
  tex.fields = {{LanguageSelector::Chinese, nullptr}};
  auto pic = Image::Make("cn", 1, 1);
  // A call for a language without an entry must not fall on the Chinese one, whose picture stays
  // null until its own call.
  tex.SetField(LanguageSelector::English, pic);
  EXPECT_EQ(tex.fields[0].texture, nullptr);
  tex.SetField(LanguageSelector::Chinese, pic);
  EXPECT_EQ(tex.fields[0].texture, pic);
}

TEST_F(TranslatorsTest, ResetDefaultsWithAndWithoutTheLanguageList) {
  TextTranslator& t = engine().CreateObject("t").AddComponent<TextTranslator>();
  TMPTranslator& r = engine().CreateObject("r").AddComponent<TMPTranslator>();
  LanguageSelector::Instance();  // a selector builds the list
  // With the list present, Reset makes one placeholder entry for each language, in the order of
  // the list.
  t.Reset();
  r.Reset();
  ASSERT_EQ(t.fields.size(), 2u);
  ASSERT_EQ(r.fields.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const Lang expected = i == 0 ? LanguageSelector::Chinese : LanguageSelector::English;
    EXPECT_EQ(t.fields[i].language, expected);
    EXPECT_EQ(t.fields[i].explain, "undefined");
    EXPECT_EQ(r.fields[i].language, expected);
    EXPECT_EQ(r.fields[i].explain, "undefined");
  }

  // Without the list the two components differ: TextTranslator falls back to two fixed entries
  // with other placeholder texts, while TMPTranslator ends up empty. The entries from the first
  // Reset are gone, so Reset replaces what was there and does not add to it.
  LanguageSelector::languageList.reset();
  t.Reset();
  r.Reset();
  ASSERT_EQ(t.fields.size(), 2u);
  EXPECT_EQ(t.fields[0].language, LanguageSelector::Chinese);
  EXPECT_EQ(t.fields[0].explain, "ChExplain");
  EXPECT_EQ(t.fields[1].language, LanguageSelector::English);
  EXPECT_EQ(t.fields[1].explain, "EnExplain");
  EXPECT_TRUE(r.fields.empty());
}

TEST_F(TranslatorsTest, LanguageTextureShowsThePictureOfTheLanguage) {
  SetLanguage(LanguageSelector::Chinese);
  auto cn = Image::Make("cn", 1, 1);
  auto en = Image::Make("en", 1, 1);
  auto authored = Image::Make("authored", 1, 1);
  platform::ui::Image& image = engine().CreateObject("image").AddComponent<platform::ui::Image>();
  // English comes first in the list, so showing the Chinese picture proves that the match is by
  // language.
  image.gameObject().AddComponent<LanguageTexture>().fields = {{LanguageSelector::English, en},
                                                               {LanguageSelector::Chinese, cn}};
  platform::ui::Image& other = engine().CreateObject("other").AddComponent<platform::ui::Image>();
  other.sprite = authored;
  // This list has no Chinese entry, so the picture set above must stay.
  other.gameObject().AddComponent<LanguageTexture>().fields = {{LanguageSelector::English, en}};
  Step();
  EXPECT_EQ(image.sprite, cn);
  EXPECT_EQ(other.sprite, authored);
}

}  // namespace
