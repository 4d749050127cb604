/*
 * Feeds small XML string tables to Localizator and checks what its lookups return. The texts go in
 * as the engine resources "loc" and "user_loc"; the first GetString imports them, and later
 * lookups use that table until Init reads the resources again. This state is static, so the
 * fixture calls Forget before and after each test. A failed import leaves an empty table and no
 * log line, so it shows up as the not found text and in LastImportFailure.
 */
#include "game/localisation/LanguageSelector.h"
#include "game/localisation/Localizator.h"

#include "tests/support/TestWorld.h"

#include <optional>
#include <string>

namespace {

using game::localisation::DeviceLanguage;
using game::localisation::LanguageSelector;
using game::localisation::Localizator;

// A main file declaring English as "en" and Chinese as "cn" around `lines`.
std::string Main(const std::string& lines) {
  // The tags declared here tie the children of a Line to languages: <cn> is Chinese text only
  // because Chinese is declared with the tag "cn".
  return "<body><Languages><English tag=\"en\"/><Chinese tag=\"cn\"/></Languages><Text>" + lines + "</Text></body>";
}
// An extension file declares no languages of its own. Its lines use the tags of the main file.
std::string Ext(const std::string& lines) {
  return "<body><Text>" + lines + "</Text></body>";
}

// A valid line shared by many cases. Where the import is meant to fail, looking up this key shows
// that the whole table was dropped and not just the bad part.
const std::string kSold = "<Line text=\"SOLD\"><en>Sold out</en><cn>已售出</cn></Line>";

// Must match the text of Localizator letter for letter. The language is given by its name, such as
// English, and not by its tag.
std::string NotFound(const std::string& key, const std::string& language) {
  return "String '" + key + "' not found (dl: " + language + ")";
}

class LocalizatorTest : public testing_support::TestWorld {
 protected:
  LocalizatorTest() { Localizator::Forget(); }
  ~LocalizatorTest() override { Localizator::Forget(); }
  // nullopt registers nothing, so that resource is missing, which is a different case from one
  // with empty or broken text.
  void Resources(const std::optional<std::string>& loc, const std::optional<std::string>& userLoc) {
    if (loc) engine().AddText("loc", *loc);
    if (userLoc) engine().AddText("user_loc", *userLoc);
  }
};

// One import followed by one lookup. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct TableCase {
  const char* name;
  std::optional<std::string> loc;
  std::optional<std::string> userLoc;
  std::string key;
  DeviceLanguage language;
  std::string expected;
};

// Found by GoogleTest through the argument's type. It makes reports show the case's name where
// they would otherwise dump the bytes of the struct.
void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.name;
}

class LocalizatorTableTest : public LocalizatorTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(LocalizatorTableTest, LooksUpWhatTheImportRulesLeave) {
  const TableCase& c = GetParam();
  Resources(c.loc, c.userLoc);
  // The import's failure reason is added to the message, since the not found text alone does not
  // tell why a table is empty.
  EXPECT_EQ(Localizator::GetString(c.key, c.language), c.expected) << Localizator::LastImportFailure();
}

// Seventy nested elements, all properly closed, so that depth is the only thing wrong with them.
// Inside body, Text, Line and en the innermost one is at level 74.
const std::string kDeep = [] {
  std::string s;
  for (int i = 0; i < 70; ++i) s += "<x>";
  for (int i = 0; i < 70; ++i) s += "</x>";
  return s;
}();

// The main file wins over the extension, which can only add keys or missing languages. Within a
// file the later one wins: with English declared as "en" and then "e", <en>a</en> is an unknown
// tag and the lookup gives "b". A tag used twice stays with its first language, so "t" serves
// English and Chinese finds nothing. A Line without a key fails the import only if it has text
// under a declared tag; with just <fr> it is skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizatorTableTest,
    ::testing::Values(
        TableCase{"EnglishText", Main(kSold), std::nullopt, "SOLD", DeviceLanguage::English, "Sold out"},
        TableCase{"ChineseText", Main(kSold), std::nullopt, "SOLD", DeviceLanguage::Chinese, "已售出"},
        TableCase{"EmptyTextGivesTheKey", Main("<Line text=\"SOLD\"><en>Sold</en><cn></cn></Line>"), std::nullopt,
                  "SOLD", DeviceLanguage::Chinese, "SOLD"},
        TableCase{"LaterLineWins",
                  Main("<Line text=\"k\"><en>first</en></Line><Line text=\"k\"><en>second</en></Line>"), std::nullopt,
                  "k", DeviceLanguage::English, "second"},
        TableCase{"LastTagInALineWins", Main("<Line text=\"k\"><en>one</en><en>two</en></Line>"), std::nullopt, "k",
                  DeviceLanguage::English, "two"},
        TableCase{"MainFileWins", Main(kSold), Ext("<Line text=\"SOLD\"><en>changed</en></Line>"), "SOLD",
                  DeviceLanguage::English, "Sold out"},
        TableCase{"ExtensionAddsAKey", Main(kSold), Ext("<Line text=\"Play\"><en>Play</en></Line>"), "Play",
                  DeviceLanguage::English, "Play"},
        TableCase{"ExtensionAddsALanguage", Main("<Line text=\"k\"><en>en</en></Line>"),
                  Ext("<Line text=\"k\"><cn>中</cn></Line>"), "k", DeviceLanguage::Chinese, "中"},
        TableCase{"ExtensionLanguagesAreIgnored", Main(kSold),
                  "<body><Languages><French tag=\"fr\"/></Languages><Text><Line text=\"k\"><fr>oui</fr></Line>"
                  "</Text></body>",
                  "k", DeviceLanguage::French, NotFound("k", "French")},
        TableCase{"UndeclaredTagIgnored", Main("<Line text=\"k\" note=\"x\"><fr>oui</fr><en>yes</en></Line>"),
                  std::nullopt, "k", DeviceLanguage::English, "yes"},
        TableCase{"OnlyUndeclaredTagsGiveNothing", Main("<Line text=\"k\"><fr>oui</fr></Line>"), std::nullopt, "k",
                  DeviceLanguage::English, NotFound("k", "English")},
        TableCase{"NoExtensionServesTheMainFile", Main(kSold), std::nullopt, "SOLD", DeviceLanguage::English,
                  "Sold out"},
        TableCase{"NoLanguagesEmptiesTheTable", "<body><Text>" + kSold + "</Text></body>", std::nullopt, "SOLD",
                  DeviceLanguage::English, NotFound("SOLD", "English")},
        TableCase{"NoTextEmptiesTheTable", "<body><Languages><English tag=\"en\"/></Languages></body>", std::nullopt,
                  "SOLD", DeviceLanguage::English, NotFound("SOLD", "English")},
        TableCase{"ExtensionWithoutTextEmptiesTheTable", Main(kSold), "<body/>", "SOLD", DeviceLanguage::English,
                  NotFound("SOLD", "English")},
        TableCase{"NoMainFileEmptiesTheTable", std::nullopt, Ext(kSold), "SOLD", DeviceLanguage::English,
                  NotFound("SOLD", "English")},
        TableCase{"BrokenXmlEmptiesTheTable", Main(kSold) + "<", std::nullopt, "SOLD", DeviceLanguage::English,
                  NotFound("SOLD", "English")},
        TableCase{"AttributeOnLanguagesFails",
                  "<body><Languages x=\"1\"><English tag=\"en\"/></Languages><Text>" + kSold + "</Text></body>",
                  std::nullopt, "SOLD", DeviceLanguage::English, NotFound("SOLD", "English")},
        TableCase{
            "UnknownLanguageFails",
            "<body><Languages><English tag=\"en\"/><Elvish tag=\"el\"/></Languages><Text>" + kSold + "</Text></body>",
            std::nullopt, "SOLD", DeviceLanguage::English, NotFound("SOLD", "English")},
        TableCase{"LanguageCaseMatters",
                  "<body><Languages><english tag=\"en\"/></Languages><Text>" + kSold + "</Text></body>", std::nullopt,
                  "SOLD", DeviceLanguage::English, NotFound("SOLD", "English")},
        TableCase{"LanguageWithoutTagFails",
                  "<body><Languages><English tag=\"en\"/><Chinese/></Languages><Text>" + kSold + "</Text></body>",
                  std::nullopt, "SOLD", DeviceLanguage::English, NotFound("SOLD", "English")},
        TableCase{"LineWithTextButNoKeyFails", Main(kSold + "<Line><en>orphan</en></Line>"), std::nullopt, "SOLD",
                  DeviceLanguage::English, NotFound("SOLD", "English")},
        TableCase{"LineWithoutKeyOrTextIsSkipped", Main(kSold + "<Line><fr>x</fr></Line>"), std::nullopt, "SOLD",
                  DeviceLanguage::English, "Sold out"},
        TableCase{"LastBodyIsRead", Main("<Line text=\"k\"><en>old</en></Line>") + Main(kSold), std::nullopt, "k",
                  DeviceLanguage::English, NotFound("k", "English")},
        TableCase{"LastLanguagesIsRead",
                  "<body><Languages><English tag=\"en\"/></Languages><Languages><English tag=\"e\"/></Languages>"
                  "<Text><Line text=\"k\"><en>a</en><e>b</e></Line></Text></body>",
                  std::nullopt, "k", DeviceLanguage::English, "b"},
        TableCase{"ATakenTagIsNotReassigned",
                  "<body><Languages><English tag=\"t\"/><Chinese tag=\"t\"/></Languages>"
                  "<Text><Line text=\"k\"><t>x</t></Line></Text></body>",
                  std::nullopt, "k", DeviceLanguage::Chinese, NotFound("k", "Chinese")},
        TableCase{"TooDeepFails", Main(kSold + "<Line text=\"d\"><en>" + kDeep + "</en></Line>"), std::nullopt, "SOLD",
                  DeviceLanguage::English, NotFound("SOLD", "English")},
        TableCase{"TrailingSpacesInKeysCount", Main("<Line text=\"over Million  \"><en>Unlimited</en></Line>"),
                  std::nullopt, "over Million  ", DeviceLanguage::English, "Unlimited"}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

TEST_F(LocalizatorTest, HasStringDoesNotImport) {
  Resources(Main(kSold), std::nullopt);
  // The key is in the resource, but HasString looks only at what has been imported, so it says no
  // until a GetString has run.
  EXPECT_FALSE(Localizator::HasString("SOLD"));
  EXPECT_FALSE(Localizator::HasString("SOLD", DeviceLanguage::English));
  EXPECT_FALSE(Localizator::isInited);
  // The key does not matter here: a lookup that finds nothing still triggers the import.
  Localizator::GetString("anything", DeviceLanguage::English);
  EXPECT_TRUE(Localizator::isInited);
  EXPECT_TRUE(Localizator::HasString("SOLD"));
  EXPECT_TRUE(Localizator::HasString("SOLD", DeviceLanguage::Chinese));
  // The key is known but has no French text, so asking with a language is stricter than asking for
  // the key alone.
  EXPECT_FALSE(Localizator::HasString("SOLD", DeviceLanguage::French));
  EXPECT_FALSE(Localizator::HasString("Missing"));
}

TEST_F(LocalizatorTest, FilesAreReadOnceUntilAnExplicitInit) {
  Resources(Main(kSold), std::nullopt);
  EXPECT_EQ(Localizator::GetString("SOLD", DeviceLanguage::English), "Sold out");
  // Replaces the resource under the same name. The next lookup still gives the old text because
  // the imported table is kept, and only Init picks up the change.
  engine().AddText("loc", Main("<Line text=\"SOLD\"><en>Gone</en></Line>"));
  EXPECT_EQ(Localizator::GetString("SOLD", DeviceLanguage::English), "Sold out");
  Localizator::Init();
  EXPECT_EQ(Localizator::GetString("SOLD", DeviceLanguage::English), "Gone");
  // Leaves the table empty but marked as initialised, so the next lookup does not import again and
  // the key is not found.
  Localizator::InitStringsHard();
  EXPECT_TRUE(Localizator::isInited);
  EXPECT_EQ(Localizator::GetString("SOLD", DeviceLanguage::English), NotFound("SOLD", "English"));
}

TEST_F(LocalizatorTest, AFailedImportIsSilent) {
  // The body has a Text element but no Languages, which is enough to fail the import.
  Resources("<body><Text/></body>", std::nullopt);
  // Lines logged during set-up are dropped, so the check below sees just what the lookup logs.
  log.Clear();
  EXPECT_EQ(Localizator::GetString("SOLD", DeviceLanguage::English), NotFound("SOLD", "English"));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_NE(Localizator::LastImportFailure().find("Languages"), std::string::npos);
}

TEST_F(LocalizatorTest, GetLocUsesTheSelectorsLanguage) {
  Resources(Main(kSold), std::nullopt);
  EXPECT_EQ(Localizator::GetLoc("SOLD"), "已售出");  // a selector made on demand: Chinese
  // The selector's language is read at the time of the lookup, so a change takes effect at once
  // and needs no new import.
  LanguageSelector::Instance().language = LanguageSelector::English;
  EXPECT_EQ(Localizator::GetLoc("SOLD"), "Sold out");
  // An empty key is looked up like any other, which gives the not found text with nothing between
  // the quotes.
  EXPECT_EQ(Localizator::GetLoc(""), NotFound("", "English"));
  LanguageSelector::Instance().language = LanguageSelector::Chinese;
  EXPECT_EQ(Localizator::GetLoc("Nope"), NotFound("Nope", "Chinese"));
}

TEST_F(LocalizatorTest, LocalizeReplacesEveryBracketedKeyInPlace) {
  Resources(Main(kSold + "<Line text=\"Game Saved\"><en>Saved</en></Line><Line text=\"售出\"><en>Out</en></Line>"),
            std::nullopt);
  // The two added lines have English text only, so in Chinese their keys would not be found.
  LanguageSelector::Instance().language = LanguageSelector::English;
  EXPECT_EQ(Localizator::Localize("Gun: [SOLD]!"), "Gun: Sold out!");
  // Texts longer and shorter than their keys, each at its own place.
  EXPECT_EQ(Localizator::Localize("a [SOLD] b [Game Saved] c"), "a Sold out b Saved c");
  // Two keys with nothing between them, the first in multi-byte characters, so a wrong offset
  // after the first replacement would damage the second.
  EXPECT_EQ(Localizator::Localize("[售出][SOLD]"), "OutSold out");
  // A hyphen cannot be part of a key, so [a-b] is ordinary text, as is a bracket that is never
  // closed.
  EXPECT_EQ(Localizator::Localize("keep [a-b] and [x"), "keep [a-b] and [x");
  // Empty brackets count as an empty key, so they are replaced by the not found text and do not
  // stay as they are.
  EXPECT_EQ(Localizator::Localize("[]"), NotFound("", "English"));
  EXPECT_EQ(Localizator::Localize("no keys"), "no keys");
  // An unclosed bracket before a key does not hide the key.
  EXPECT_EQ(Localizator::Localize("[abcdefghijklmnopqrstuvwxyz 0123456789 [SOLD]"),
            "[abcdefghijklmnopqrstuvwxyz 0123456789 Sold out");
}

}  // namespace
