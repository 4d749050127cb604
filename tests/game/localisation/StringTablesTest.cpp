/*
 * Checks the string tables that RegisterStringTables puts into the engine. One test imports them
 * through Localizator and looks up the keys the code uses, in both languages. The other parses the
 * raw XML itself, because the import hides some mistakes: a later duplicate silently replaces an
 * earlier line, and an empty text falls back to its key. It then compares its own number of keys
 * with the imported one.
 */
#include "game/localisation/Localizator.h"
#include "game/localisation/StringTables.h"
#include "platform/xml/XmlDocument.h"

#include "tests/support/TestWorld.h"

#include <set>
#include <string>

namespace {

using game::localisation::DeviceLanguage;
using game::localisation::Localizator;
using game::localisation::StringTableText;
using platform::xml::XmlDocument;
using platform::xml::XmlTable;

class StringTablesTest : public testing_support::TestWorld {
 protected:
  StringTablesTest() {
    // Drops any table left by an earlier test, so that the next lookup imports the texts
    // registered here.
    Localizator::Forget();
    game::localisation::RegisterStringTables(engine());
  }
  ~StringTablesTest() override { Localizator::Forget(); }
};

TEST_F(StringTablesTest, TheShippedTablesImportAndHoldTheKeysTheCodeUses) {
  // This lookup also runs the import, so it has to come before the check below. An empty failure
  // text would mean nothing if no import had been tried.
  EXPECT_EQ(Localizator::GetString("SOLD", DeviceLanguage::English), "SOLD");
  EXPECT_EQ(Localizator::LastImportFailure(), "");
  std::vector<std::string> keys{"Game Saved", "Save Failed", "HeadShot", "over Million  ", "GunShopCostTitle", "SOLD"};
  for (auto k : game::localisation::kPraiseKeys) keys.emplace_back(k);
  for (const std::string& key : keys) {
    for (DeviceLanguage l : {DeviceLanguage::English, DeviceLanguage::Chinese}) {
      EXPECT_TRUE(Localizator::HasString(key, l)) << key;
      // Searching backwards from position 0 can match only at the very start, so npos means the
      // text does not begin like the not found message.
      EXPECT_EQ(Localizator::GetString(key, l).rfind("String '", 0), std::string::npos) << key;
    }
  }
  EXPECT_EQ(Localizator::GetString("GunShopCostTitle", DeviceLanguage::English), "Cost: {0}$");
  // The cost is put in place of {0}, so a translation without it would show no number.
  EXPECT_NE(Localizator::GetString("GunShopCostTitle", DeviceLanguage::Chinese).find("{0}"), std::string::npos);
  EXPECT_EQ(Localizator::GetString("SOLD", DeviceLanguage::Chinese), "已售出");
}

TEST_F(StringTablesTest, EveryLineOfBothFilesHasAKeyAndBothLanguagesOnce) {
  // Shared by both files, so a key that appears once in each is reported as a duplicate too.
  std::set<std::string> seen;
  for (const char* file : {"loc", "user_loc"}) {
    XmlDocument doc;
    ASSERT_TRUE(doc.Load(StringTableText(file))) << file << ": " << doc.error();
    std::optional<XmlTable> text = doc.root().LastChild("body")->LastChild("Text");
    ASSERT_TRUE(text) << file;
    std::optional<platform::xml::XmlList> lines = text->GetList("Line");
    ASSERT_TRUE(lines) << file;
    for (size_t i = 0; i < lines->size(); ++i) {
      const XmlTable line = lines->at(i);
      std::optional<std::string_view> key = line.Attribute("text");
      ASSERT_TRUE(key) << file << " line " << i;
      EXPECT_TRUE(seen.emplace(*key).second) << "duplicate key " << *key;
      for (const char* tag : {"en", "cn"}) {
        std::optional<platform::xml::XmlList> children = line.GetList(tag);
        // Exactly one child per tag, since with two of them the last would be used and the other
        // lost without notice.
        ASSERT_TRUE(children && children->size() == 1) << *key << " " << tag;
        EXPECT_FALSE(children->at(0).text().empty()) << *key << " " << tag;
      }
    }
  }
  EXPECT_EQ(Localizator::KeyCount(), 0u);  // nothing imported yet
  Localizator::Init();
  // Keys are unique by now, so equal numbers mean that the import dropped no line.
  EXPECT_EQ(Localizator::KeyCount(), seen.size());
}

}  // namespace
