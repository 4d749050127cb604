#include "platform/xml/XmlDepthScan.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlList;
using platform::xml::XmlTable;

std::string Nested(int depth, const std::string& inner = "x") {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "<e>";
  s += inner;
  for (int i = 0; i < depth; ++i) s += "</e>";
  return s;
}

TEST(XmlDocument, ElementsBecomeTablesOfNameTextAttributesAndChildLists) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Load(R"(<root id="7" kind='a &amp; b'>before<item n="1"/><other/><item n="2">two</item></root>)"))
      << doc.error();
  const XmlTable* root = doc.root().LastChild("root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "root");
  EXPECT_EQ(*root->GetString("_text"), "before");
  EXPECT_EQ(*root->GetString("@id"), "7");
  EXPECT_EQ(*root->Attribute("kind"), "a & b");
  // One entry per child name, holding the children in document order.
  const XmlList* items = root->GetList("item");
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ(*items->at(0).Attribute("n"), "1");
  EXPECT_EQ(items->at(1).text(), "two");
  EXPECT_EQ((std::vector<std::string>{"_name", "_text", "@id", "@kind", "item", "other"}), root->entryNames());
  // A lookup of the other kind finds nothing.
  EXPECT_EQ(root->GetList("@id"), nullptr);
  EXPECT_EQ(root->GetString("item"), nullptr);
  EXPECT_EQ(root->GetList("missing"), nullptr);
}

// A table keeps its entries in order and finds them by name whether it has a
// few (scanned) or thousands (indexed).
TEST(XmlDocument, WideTablesFindEveryEntryInOrder) {
  for (int width : {3, 17, 20000}) {
    SCOPED_TRACE(width);
    std::string text = "<r";
    for (int i = 0; i < width && i < 40; ++i) text += " a" + std::to_string(i) + "=\"v" + std::to_string(i) + "\"";
    text += ">";
    for (int i = 0; i < width; ++i)
      text += "<e" + std::to_string(i) + ">t" + std::to_string(i) + "</e" + std::to_string(i) + ">";
    text += "<e1>again</e1></r>";
    XmlDocument doc;
    ASSERT_TRUE(doc.Load(text)) << doc.error();
    const XmlTable* r = doc.root().LastChild("r");
    ASSERT_NE(r, nullptr);
    const int attributes = std::min(width, 40);
    const std::vector<std::string> names = r->entryNames();
    ASSERT_EQ(names.size(), static_cast<size_t>(2 + attributes + width));
    EXPECT_EQ(names[2], "@a0");
    EXPECT_EQ(names[2 + attributes], "e0");
    EXPECT_EQ(names.back(), "e" + std::to_string(width - 1));
    const std::string last = "a" + std::to_string(attributes - 1);
    ASSERT_NE(r->Attribute(last), nullptr);
    EXPECT_EQ(*r->Attribute(last), "v" + std::to_string(attributes - 1));
    EXPECT_EQ(r->Attribute("missing"), nullptr);
    const std::string probe = "e" + std::to_string(width * 2 / 3);
    ASSERT_NE(r->LastChild(probe), nullptr);
    EXPECT_EQ(r->LastChild(probe)->text(), "t" + std::to_string(width * 2 / 3));
    ASSERT_NE(r->GetList("e1"), nullptr);
    EXPECT_EQ(r->GetList("e1")->size(), 2u);
    EXPECT_EQ(r->LastChild("e1")->text(), "again");
    EXPECT_EQ(r->GetList("@a0"), nullptr);
    EXPECT_EQ(r->GetString("e0"), nullptr);
  }
}

TEST(XmlDocument, TakingFromAListTakesTheLastAndRemovesIt) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Load("<r><a>1</a><a>2</a><a>3</a></r>"));
  XmlList* list = doc.root().LastChild("r")->GetList("a");
  ASSERT_NE(list, nullptr);
  std::string order;
  while (!list->empty()) order += list->TakeLast()->text();
  EXPECT_EQ(order, "321");
  EXPECT_EQ(list->TakeLast(), nullptr);
}

TEST(XmlDocument, TextsReachTheTableAsWritten) {
  XmlDocument doc;
  ASSERT_TRUE(
      doc.Load("<?xml version=\"1.0\"?>\n<!-- note --><r k=\"over Million  \">"
               "<a>  spaced  </a><b> </b><c><![CDATA[<raw> & ]]></c><d>&#x4EF7;&lt;{0}&gt;</d>"
               "<e>价格：{0}$</e><f/></r>"))
      << doc.error();
  const XmlTable* r = doc.root().LastChild("r");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(*r->Attribute("k"), "over Million  ");
  EXPECT_EQ(r->LastChild("a")->text(), "  spaced  ");
  EXPECT_EQ(r->LastChild("b")->text(), " ");
  EXPECT_EQ(r->LastChild("c")->text(), "<raw> & ");
  EXPECT_EQ(r->LastChild("d")->text(), "价<{0}>");
  EXPECT_EQ(r->LastChild("e")->text(), "价格：{0}$");
  EXPECT_EQ(r->LastChild("f")->text(), "");
  // A byte-order mark is skipped, line breaks become "\n", unknown entities stay as written.
  ASSERT_TRUE(doc.Load("\xEF\xBB\xBF<!DOCTYPE r [<!ENTITY e \"boom\">]><r>a\r\nb &e;</r>")) << doc.error();
  EXPECT_EQ(doc.root().LastChild("r")->text(), "a\nb &e;");
}

TEST(XmlDocument, SeveralTopLevelElementsAreKeptInOrder) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Load("<body n=\"1\"/><body n=\"2\"/>")) << doc.error();
  EXPECT_EQ(*doc.root().LastChild("body")->Attribute("n"), "2");
  EXPECT_EQ(doc.root().GetList("body")->size(), 2u);
}

TEST(XmlDocument, UnreadableTextFailsWithAReasonAndAnEmptyRoot) {
  for (const char* bad : {"", "   ", "<a><b></a>", "<a", "no markup", "<a x=1/>", "<a></a></a>"}) {
    XmlDocument doc;
    EXPECT_FALSE(doc.Load(bad)) << bad;
    EXPECT_FALSE(doc.ok());
    EXPECT_FALSE(doc.error().empty()) << bad;
    EXPECT_TRUE(doc.root().entryNames().empty()) << bad;
  }
}

TEST(XmlDocument, NestingDeeperThanTheLimitIsRefusedBeforeParsing) {
  XmlDocument doc;
  EXPECT_TRUE(doc.Load(Nested(XmlDocument::kDefaultMaxDepth))) << doc.error();
  EXPECT_FALSE(doc.Load(Nested(XmlDocument::kDefaultMaxDepth + 1)));
  EXPECT_NE(doc.error().find("deeper than 64"), std::string::npos) << doc.error();
  // A million levels: refused by the scan, which stops at the limit.
  EXPECT_FALSE(doc.Load(Nested(1000000)));
  EXPECT_TRUE(doc.root().entryNames().empty());
  // Unclosed tags count too.
  EXPECT_FALSE(doc.Load(std::string(100000, '<') + "a"));
  std::string unclosed;
  for (int i = 0; i < 200; ++i) unclosed += "<a>";
  EXPECT_FALSE(doc.Load(unclosed));
  EXPECT_NE(doc.error().find("deeper"), std::string::npos);
}

TEST(XmlDepthScan, TagsHiddenInCommentsCdataAndAttributesDoNotCount) {
  std::string hidden = "<!--" + Nested(100) + "--><r a=\"<b><c>\"><![CDATA[<d><e>]]><?pi <f>?><s/></r>";
  auto scan = platform::xml::ScanXmlDepth(hidden, 64);
  EXPECT_FALSE(scan.exceeded);
  EXPECT_EQ(scan.maxDepth, 2);
  XmlDocument doc;
  EXPECT_TRUE(doc.Load(hidden)) << doc.error();
  // A doctype with an internal subset is skipped as a whole.
  auto dt = platform::xml::ScanXmlDepth("<!DOCTYPE r [<!ELEMENT r ANY><!-- <x> -->]><r><a/></r>", 64);
  EXPECT_EQ(dt.maxDepth, 2);
}

// The doctype is read by the XML grammar: literals, comments, processing
// instructions and markup declarations inside it hide their characters, and
// anything outside that grammar ends it, so no doctype can swallow the
// elements after it.
TEST(XmlDepthScan, NoDoctypeHidesTheElementsAfterIt) {
  struct Case {
    std::string doctype;
    bool wellFormed;  // whether the doctype itself follows the grammar
  };
  const std::vector<Case> cases = {
      {"<!DOCTYPE<?\"?>>", false},
      {"<!DOCTYPE r [<?pi \"?>]>", true},
      {"<!DOCTYPE r [<?pi ' <a> ?>]>", true},
      {"<!DOCTYPE r SYSTEM \"a>b.dtd\">", true},
      {"<!DOCTYPE r PUBLIC 'p' \"s\" [<!ENTITY e \"<x>]>\">]>", true},
      {"<!DOCTYPE r [<!ATTLIST r a CDATA '>'><!-- \" -->]>", true},
      {"<!DOCTYPE r [\"]>", false},
      {"<!DOCTYPE r [<!ENTITY e \"unclosed>]>", false},
      {"<!DOCTYPE r [<a>]>", false},
      {"<!DOCTYPE r \"unclosed", false},
      {"<!DOCTYPE r [<!-- unclosed ]>", false},
  };
  for (const Case& c : cases) {
    auto shallow = platform::xml::ScanXmlDepth(c.doctype + "<y><b/></y>", 64);
    EXPECT_FALSE(shallow.exceeded) << c.doctype;
    if (c.wellFormed) {
      EXPECT_EQ(shallow.maxDepth, 2) << c.doctype;
    }
    auto deep = platform::xml::ScanXmlDepth(c.doctype + Nested(100), 64);
    EXPECT_TRUE(deep.exceeded) << c.doctype;
  }
  // Unclosed openers by the thousand cost one pass each kind, not one each.
  std::string unclosed;
  for (int i = 0; i < 20000; ++i) unclosed += "<!--<?<![CDATA[";
  EXPECT_TRUE(platform::xml::ScanXmlDepth(unclosed + std::string(1 << 20, ' ') + Nested(100), 64).exceeded);
  // The 26 bytes found by fuzzing, then a million levels: refused by the
  // scan, before any tree is built.
  XmlDocument doc;
  EXPECT_FALSE(doc.Load("<!DOCTYPE<?\"?>><y><\xff/></y>" + Nested(1000000)));
  EXPECT_NE(doc.error().find("deeper than 64"), std::string::npos) << doc.error();
}

}  // namespace
