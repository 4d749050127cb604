#include "platform/xml/XmlDepthScan.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
  std::optional<XmlTable> root = doc.root().LastChild("root");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->name(), "root");
  EXPECT_EQ(*root->GetString("_text"), "before");
  EXPECT_EQ(*root->GetString("@id"), "7");
  EXPECT_EQ(*root->Attribute("kind"), "a & b");
  // One entry per child name, holding the children in document order.
  std::optional<XmlList> items = root->GetList("item");
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ(*items->at(0).Attribute("n"), "1");
  EXPECT_EQ(items->at(1).text(), "two");
  EXPECT_EQ((std::vector<std::string_view>{"_name", "_text", "@id", "@kind", "item", "other"}), root->entryNames());
  // A lookup of the other kind finds nothing.
  EXPECT_FALSE(root->GetList("@id"));
  EXPECT_FALSE(root->GetString("item"));
  EXPECT_FALSE(root->GetList("missing"));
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
    std::optional<XmlTable> r = doc.root().LastChild("r");
    ASSERT_TRUE(r);
    const int attributes = std::min(width, 40);
    const std::vector<std::string_view> names = r->entryNames();
    ASSERT_EQ(names.size(), static_cast<size_t>(2 + attributes + width));
    EXPECT_EQ(names[2], "@a0");
    EXPECT_EQ(names[2 + attributes], "e0");
    EXPECT_EQ(names.back(), "e" + std::to_string(width - 1));
    const std::string last = "a" + std::to_string(attributes - 1);
    ASSERT_TRUE(r->Attribute(last));
    EXPECT_EQ(*r->Attribute(last), "v" + std::to_string(attributes - 1));
    EXPECT_FALSE(r->Attribute("missing"));
    const std::string probe = "e" + std::to_string(width * 2 / 3);
    ASSERT_TRUE(r->LastChild(probe));
    EXPECT_EQ(r->LastChild(probe)->text(), "t" + std::to_string(width * 2 / 3));
    ASSERT_TRUE(r->GetList("e1"));
    EXPECT_EQ(r->GetList("e1")->size(), 2u);
    EXPECT_EQ(r->LastChild("e1")->text(), "again");
    EXPECT_FALSE(r->GetList("@a0"));
    EXPECT_FALSE(r->GetString("e0"));
  }
}

TEST(XmlDocument, TakingFromAListTakesTheLastAndRemovesIt) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Load("<r><a>1</a><a>2</a><a>3</a></r>"));
  std::optional<XmlList> list = doc.root().LastChild("r")->GetList("a");
  ASSERT_TRUE(list);
  std::string order;
  while (!list->empty()) order += list->TakeLast()->text();
  EXPECT_EQ(order, "321");
  EXPECT_FALSE(list->TakeLast());
}

// Lists at every level hold their own children, whatever names stand
// between them, and each child keeps its own attributes and lists.
TEST(XmlDocument, EveryLevelReachesItsOwnChildren) {
  XmlDocument doc;
  ASSERT_TRUE(
      doc.Load("<r><a n=\"1\"><x>1</x><y/><x>2</x></a><b><x>b</x></b>"
               "<a n=\"2\"><x>3</x><z><x>deep</x></z></a>tail</r>"))
      << doc.error();
  std::optional<XmlTable> r = doc.root().LastChild("r");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text(), "tail");
  std::optional<XmlList> as = r->GetList("a");
  ASSERT_TRUE(as);
  ASSERT_EQ(as->size(), 2u);
  const XmlTable first = as->at(0);
  EXPECT_EQ(first.name(), "a");
  EXPECT_EQ(*first.Attribute("n"), "1");
  EXPECT_EQ((std::vector<std::string_view>{"_name", "_text", "@n", "x", "y"}), first.entryNames());
  ASSERT_EQ(first.GetList("x")->size(), 2u);
  EXPECT_EQ(first.GetList("x")->at(0).text(), "1");
  EXPECT_EQ(first.GetList("x")->at(1).text(), "2");
  EXPECT_EQ(first.LastChild("y")->entryNames(), (std::vector<std::string_view>{"_name", "_text"}));
  EXPECT_EQ(r->LastChild("b")->LastChild("x")->text(), "b");
  const XmlTable second = as->at(1);
  EXPECT_EQ(*second.Attribute("n"), "2");
  EXPECT_EQ(second.GetList("x")->size(), 1u);
  EXPECT_EQ(second.LastChild("x")->text(), "3");
  std::optional<XmlTable> z = second.LastChild("z");
  ASSERT_TRUE(z);
  EXPECT_EQ(z->name(), "z");
  EXPECT_EQ(z->LastChild("x")->text(), "deep");
  EXPECT_FALSE(z->LastChild("x")->LastChild("x"));
  EXPECT_EQ((std::vector<std::string_view>{"_name", "_text", "a", "b"}), r->entryNames());
  // The document itself has a text but no name.
  EXPECT_EQ((std::vector<std::string_view>{"_text", "r"}), doc.root().entryNames());
  EXPECT_FALSE(doc.root().Has("_name"));
  EXPECT_FALSE(doc.root().GetString("_name"));
}

TEST(XmlDocument, ARepeatedAttributeKeepsItsFirstPlaceAndItsLastValue) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Load("<r b=\"1\" a=\"2\" b=\"3\"/>")) << doc.error();
  std::optional<XmlTable> r = doc.root().LastChild("r");
  ASSERT_TRUE(r);
  EXPECT_EQ((std::vector<std::string_view>{"_name", "_text", "@b", "@a"}), r->entryNames());
  EXPECT_EQ(*r->Attribute("b"), "3");
  EXPECT_EQ(*r->GetString("@a"), "2");
}

TEST(XmlDocument, ChildrenNamedLikeTheOwnStringsAreDropped) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Load("<r><_name>x</_name><k>1</k><_text><k>2</k></_text></r>")) << doc.error();
  std::optional<XmlTable> r = doc.root().LastChild("r");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r->GetString("_name"), "r");
  EXPECT_EQ(*r->GetString("_text"), "");
  EXPECT_FALSE(r->GetList("_name"));
  EXPECT_EQ((std::vector<std::string_view>{"_name", "_text", "k"}), r->entryNames());
  ASSERT_EQ(r->GetList("k")->size(), 1u);
  EXPECT_EQ(r->LastChild("k")->text(), "1");
}

// Tables and lists are views sharing their document's contents: what is
// taken through one view of a list is gone from all, and views kept past a
// new Load or the document's end still read what they were taken from.
TEST(XmlDocument, TablesAndListsAreViewsThatOutliveTheirDocument) {
  std::optional<XmlTable> kept;
  std::optional<XmlList> list;
  {
    XmlDocument doc;
    ASSERT_TRUE(doc.Load("<r k=\"v\"><a>1</a><a>2</a><a>3</a></r>"));
    kept = doc.root().LastChild("r");
    ASSERT_TRUE(kept);
    list = kept->GetList("a");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->TakeLast()->text(), "3");
    EXPECT_EQ(kept->GetList("a")->size(), 2u);
    EXPECT_EQ(doc.root().LastChild("r")->LastChild("a")->text(), "2");
    ASSERT_TRUE(doc.Load("<other/>"));
    EXPECT_FALSE(doc.root().LastChild("r"));
    EXPECT_TRUE(doc.root().LastChild("other"));
  }
  EXPECT_EQ(kept->name(), "r");
  EXPECT_EQ(*kept->Attribute("k"), "v");
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ(list->Last().text(), "2");
  EXPECT_EQ(list->at(0).text(), "1");
  EXPECT_THROW(list->at(2), std::out_of_range);
  while (list->TakeLast()) {
  }
  EXPECT_THROW(list->Last(), std::out_of_range);
  // An emptied list keeps its entry.
  EXPECT_EQ((std::vector<std::string_view>{"_name", "_text", "@k", "a"}), kept->entryNames());
  EXPECT_FALSE(kept->LastChild("a"));
  // A table made by no document is empty.
  const XmlTable none;
  EXPECT_TRUE(none.entryNames().empty());
  EXPECT_FALSE(none.Has("_text"));
  EXPECT_EQ(none.text(), "");
  EXPECT_FALSE(none.GetList("a"));
}

TEST(XmlDocument, TextsReachTheTableAsWritten) {
  XmlDocument doc;
  ASSERT_TRUE(
      doc.Load("<?xml version=\"1.0\"?>\n<!-- note --><r k=\"over Million  \">"
               "<a>  spaced  </a><b> </b><c><![CDATA[<raw> & ]]></c><d>&#x4EF7;&lt;{0}&gt;</d>"
               "<e>价格：{0}$</e><f/></r>"))
      << doc.error();
  std::optional<XmlTable> r = doc.root().LastChild("r");
  ASSERT_TRUE(r);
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

// A text past the limit is refused before a byte of it is read: here it is
// address space that may not be read at all.
TEST(XmlDocument, TextLongerThanTheLimitIsRefusedUnread) {
  if (sizeof(void*) < 8) GTEST_SKIP() << "needs a 64-bit address space";
  const size_t length = XmlDocument::kLargestText + 1;
  void* unreadable = mmap(nullptr, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(unreadable, MAP_FAILED);
  XmlDocument doc;
  EXPECT_FALSE(doc.Load(std::string_view(static_cast<const char*>(unreadable), length)));
  EXPECT_NE(doc.error().find("longer than"), std::string::npos) << doc.error();
  EXPECT_TRUE(doc.root().entryNames().empty());
  munmap(unreadable, length);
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
