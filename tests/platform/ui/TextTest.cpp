/*
 * Follows text from markup and UTF-8 decoding through line layout to glyph quads in the draw list.
 * Parsing and decoding are tested as plain functions; the label tests build a canvas and either
 * call Layout directly or Step the engine and read what was drawn. Glyph bitmaps live in atlas
 * pages managed by static font functions, so font settings and atlas contents are shared between
 * tests. Tests that need real glyphs skip themselves when no suitable font is installed.
 */
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"
#include "tests/platform/ui/UiTestKit.h"

#include <filesystem>
#include <set>

namespace ui_test {
namespace {

// The color field is compared only when hasColor is true; otherwise it is a placeholder.
struct RunSpec {
  std::string text;
  bool hasColor;
  ui::Color color;
  bool bold;
};

struct RichCase {
  const char* markup;
  std::vector<RunSpec> runs;
};

class UiRichTextParsing : public ::testing::TestWithParam<RichCase> {};

TEST_P(UiRichTextParsing, SplitsTheTextIntoStyledRuns) {
  const auto& c = GetParam();
  auto runs = ui::ParseRichText(c.markup);
  // Stops the test on a wrong count, since the loop below indexes both lists together.
  ASSERT_EQ(runs.size(), c.runs.size()) << c.markup;
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].text, c.runs[i].text) << c.markup;
    EXPECT_EQ(runs[i].hasColor, c.runs[i].hasColor) << c.markup;
    if (c.runs[i].hasColor) {
      EXPECT_EQ(runs[i].color, c.runs[i].color) << c.markup;
    }
    EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.markup;
  }
}

const ui::Color kRed{1, 0, 0, 1};
const ui::Color kNoColor{1, 1, 1, 1};

// Closing an inner colour returns to the outer one, so z is blue again after the yellow y. Eight
// hex digits carry alpha last: 80 is 128 of 255. Unsupported tags, bad hex digits, a stray closing
// tag and an unfinished tag all stay in the text as written, in one unstyled run.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiRichTextParsing,
    ::testing::Values(
        RichCase{"plain", {{"plain", false, kNoColor, false}}},
        RichCase{"<color=#FF0000>red</color> rest", {{"red", true, kRed, false}, {" rest", false, kNoColor, false}}},
        RichCase{"<color=red><b>a</b>b</color>", {{"a", true, kRed, true}, {"b", true, kRed, false}}},
        RichCase{"<b>粗体</b>中文", {{"粗体", false, kNoColor, true}, {"中文", false, kNoColor, false}}},
        RichCase{"<color=#00FF0080>g</color>", {{"g", true, ui::Color(0, 1, 0, 128.0f / 255.0f), false}}},
        RichCase{
            "<color=#0000FF>x<color=yellow>y</color>z</color>",
            {{"x", true, {0, 0, 1, 1}, false}, {"y", true, {1, 1, 0, 1}, false}, {"z", true, {0, 0, 1, 1}, false}}},
        RichCase{"<i>kept</i>", {{"<i>kept</i>", false, kNoColor, false}}},
        RichCase{"a < b </color> c", {{"a < b </color> c", false, kNoColor, false}}},
        RichCase{"<color=#GG0000>bad</color>", {{"<color=#GG0000>bad</color>", false, kNoColor, false}}},
        RichCase{"open <b", {{"open <b", false, kNoColor, false}}}));

TEST(UiUtf8, DecodesChineseAndReplacesBrokenBytes) {
  EXPECT_EQ(ui::DecodeUtf8("中文A"), std::u32string(U"中文A"));
  // These are the first two bytes of a three-byte character. Each broken byte becomes its own
  // replacement character, so two come out.
  EXPECT_EQ(ui::DecodeUtf8("\xE4\xB8"), std::u32string(U"\uFFFD\uFFFD"));
  // A bad byte costs one replacement and decoding resumes at the next byte, keeping the z.
  EXPECT_EQ(ui::DecodeUtf8("a\xFFz"), std::u32string(U"a\uFFFDz"));
}

class UiLabelTest : public UiTest {
 protected:
  // Each call creates another canvas with one centred label on it. Nothing is laid out yet, so a
  // test can still change fields before it calls Layout or Step.
  ui::Label& MakeLabel(const std::string& text, Vec2 size, ui::TextAnchor alignment = ui::TextAnchor::UpperLeft) {
    auto& canvas = MakeCanvas();
    auto& rt = MakeRect("Label", &canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    auto& label = rt.gameObject().AddComponent<ui::Label>();
    label.SetText(text);
    label.fontSize = 40;
    label.alignment = alignment;
    return label;
  }
};

TEST_F(UiLabelTest, AChineseLabelProducesOneGlyphQuadPerCharacter) {
  if (!ui::Fonts::HasGlyph(U'中')) GTEST_SKIP() << "no font with Chinese glyphs installed";
  auto& label = MakeLabel("你好，世界", {600, 100});
  Step();
  const auto& list = system().drawList();
  // The full-width comma counts as a glyph too: five characters with four corners each.
  ASSERT_EQ(list.vertices.size(), 5u * 4u);
  ASSERT_FALSE(list.commands.empty());
  std::set<const core::Image*> pages;
  for (auto& cmd : list.commands) {
    // Glyphs are sampled from an atlas page, so a command without an image could not show text.
    ASSERT_NE(cmd.image, nullptr);
    pages.insert(cmd.image.get());
  }
  // The glyphs were rasterised: some atlas pixels under the first quad are covered.
  const auto& page = *list.commands[0].image;
  // Vertex 1 has the smallest u and v of the quad and vertex 3 the largest. The loops below count
  // upwards between them and would find nothing if the corner order changed.
  Vec2 uv0 = list.vertices[1].uv, uv1 = list.vertices[3].uv;
  int covered = 0;
  for (int y = static_cast<int>(uv0.y * page.height); y < static_cast<int>(uv1.y * page.height); ++y)
    for (int x = static_cast<int>(uv0.x * page.width); x < static_cast<int>(uv1.x * page.width); ++x)
      covered += page.rgba[(static_cast<size_t>(y) * page.width + x) * 4 + 3] > 128;
  EXPECT_GT(covered, 10);
  // Every quad lies inside the label's rectangle on screen.
  ui::Rect r = label.rectTransform()->screenRect();
  for (auto& v : list.vertices) {
    EXPECT_GE(v.position.x, r.x - 1);
    EXPECT_LE(v.position.x, r.xMax() + 1);
    EXPECT_GE(v.position.y, r.y - 1);
  }
}

// A label lays its text out once; the same text again, or a frame with
// nothing changed, reuses the quads; a new text or a new rectangle lays out
// again.
TEST_F(UiLabelTest, GlyphQuadsAreKeptUntilTheTextOrTheLayoutChanges) {
  if (!ui::Fonts::available()) GTEST_SKIP() << "no font installed";
  auto& label = MakeLabel(std::string(20000, 'm'), {600, 100});
  Step();
  const size_t vertices = system().drawList().vertices.size();
  EXPECT_GT(vertices, 0u);
  // Later checks are relative to this count, so it does not matter how many layouts the first
  // frame took.
  const int laidOut = label.layoutCount();
  Step(5);
  // A separate string with equal contents, so the label has to compare the text itself to see that
  // nothing changed.
  label.SetText(std::string(20000, 'm'));
  Step(5);
  EXPECT_EQ(label.layoutCount(), laidOut);
  EXPECT_EQ(system().drawList().vertices.size(), vertices);
  label.SetText("Play");
  Step();
  EXPECT_EQ(label.layoutCount(), laidOut + 1);
  EXPECT_EQ(system().drawList().vertices.size(), 4u * 4u);
  // The text stays "Play"; the narrower rectangle alone must cause the second new layout.
  label.rectTransform()->sizeDelta = {300, 100};
  Step();
  EXPECT_EQ(label.layoutCount(), laidOut + 2);
}

// Texts drawn once (a long answer of distinct Chinese characters) can fill
// every atlas page; the atlas then starts over, so a text drawn afterwards
// ("Play", "Resume") still gets its glyphs instead of staying invisible.
TEST_F(UiLabelTest, AFullGlyphAtlasStartsOverAndLaterTextsStillDraw) {
  if (!ui::Fonts::HasGlyph(U'中')) GTEST_SKIP() << "no font with Chinese glyphs installed";
  ui::Fonts::BeginFrame();
  // At the largest size about sixteen glyphs fill a page: 600 overflow all
  // sixteen pages, so even the fresh atlas fills up within this one frame.
  int missing = 0;
  // Asks for 600 consecutive characters within one frame and counts those that came back without a
  // bitmap.
  for (char32_t cp = 0x4E00; cp < 0x4E00 + 600; ++cp)
    missing += ui::Fonts::Glyph(cp, ui::Fonts::kMaxPixelSize, false).hasBitmap ? 0 : 1;
  EXPECT_GT(missing, 0) << "the atlas should have filled twice";
  EXPECT_LE(ui::Fonts::pageCount(), 16);
  // Must be read before the next BeginFrame, which is the call expected to change it.
  const uint64_t generation = ui::Fonts::generation();
  // The glyphs left out are tried again next frame: the generation moves on
  // so labels lay out again.
  ui::Fonts::BeginFrame();
  EXPECT_NE(ui::Fonts::generation(), generation);
  auto& label = MakeLabel("Play", {600, 100});
  label.fontSize = 36;
  Step();
  EXPECT_EQ(system().drawList().vertices.size(), 4u * 4u);
  EXPECT_TRUE(ui::Fonts::Glyph(U'R', 36, false).hasBitmap);
  // This was the last character requested in the loop above; with a new frame begun, there is room
  // for it.
  EXPECT_TRUE(ui::Fonts::Glyph(0x4E00 + 599, ui::Fonts::kMaxPixelSize, false).hasBitmap);
}

// Layout is called directly with scale 1, so line counts are available without running a frame.
TEST_F(UiLabelTest, WrapsAtSpacesAndBetweenChineseCharacters) {
  if (!ui::Fonts::HasGlyph(U'中')) GTEST_SKIP() << "no font with Chinese glyphs installed";
  auto& latin = MakeLabel("alpha beta gamma", {150, 400});
  EXPECT_EQ(latin.Layout(latin.rect(), 1.0f).lineCount, 3);
  latin.wrap = false;
  EXPECT_EQ(latin.Layout(latin.rect(), 1.0f).lineCount, 1);
  // At font size 40, three full-width characters take about 120 of the 130 units, so the fourth
  // starts a second line.
  auto& chinese = MakeLabel("一二三四五六", {130, 400});
  auto laid = chinese.Layout(chinese.rect(), 1.0f);
  EXPECT_EQ(laid.lineCount, 2);
  // Breaking between characters must not drop any of the six.
  EXPECT_EQ(laid.glyphs.size(), 6u);
  EXPECT_EQ(chinese.Layout(chinese.rect(), 1.0f).lineCount, 2);
  // The rectangle is wide enough for both words, so the second line comes from the newline and not
  // from wrapping.
  auto& broken = MakeLabel("one\ntwo", {1000, 400});
  EXPECT_EQ(broken.Layout(broken.rect(), 1.0f).lineCount, 2);
}

TEST_F(UiLabelTest, AlignmentPlacesTheTextInItsRectangle) {
  if (!ui::Fonts::available()) GTEST_SKIP() << "no font installed";
  auto& label = MakeLabel("Play", {600, 200}, ui::TextAnchor::MiddleCenter);
  // Lays the text out afresh on each call, so a changed alignment shows in the next result.
  // Positions are relative to the centred pivot: x runs from -300 to 300 and y from -100 to 100.
  auto bounds = [&] {
    auto laid = label.Layout(label.rect(), 1.0f);
    // The limits start inverted so that the first glyph replaces both.
    Vec2 lo(1e9f), hi(-1e9f);
    for (auto& g : laid.glyphs) {
      lo = glm::min(lo, g.min);
      hi = glm::max(hi, g.max);
    }
    return ui::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  };
  ui::Rect mid = bounds();
  EXPECT_NEAR(mid.center().x, 0.0f, 4.0f);
  // Vertical slack is wider because the box follows the ink of the letters, including the tail of
  // the y, and not the line height.
  EXPECT_NEAR(mid.center().y, 0.0f, 12.0f);
  label.alignment = ui::TextAnchor::LowerRight;
  ui::Rect corner = bounds();
  EXPECT_NEAR(corner.xMax(), 300.0f, 6.0f);
  EXPECT_LT(corner.y, -80.0f);
}

TEST_F(UiLabelTest, RichTextColoursItsGlyphs) {
  if (!ui::Fonts::available()) GTEST_SKIP() << "no font installed";
  auto& label = MakeLabel("<color=#FF0000>A</color>B", {600, 100});
  label.color = {0, 0, 1, 1};
  auto laid = label.Layout(label.rect(), 1.0f);
  ASSERT_EQ(laid.glyphs.size(), 2u);
  // The colour in the markup overrides the label's blue for A; B, outside the tag, falls back to
  // it.
  EXPECT_EQ(laid.glyphs[0].color, kRed);
  EXPECT_EQ(laid.glyphs[1].color, ui::Color(0, 0, 1, 1));
  label.richText = false;
  // With rich text off the tags are drawn as ordinary characters, so far more than two glyphs
  // appear.
  EXPECT_GT(label.Layout(label.rect(), 1.0f).glyphs.size(), 10u);
}

TEST_F(UiLabelTest, WithoutAFontLabelsDrawNothingAndSayItOnce) {
  // Both sources of a font are removed before the label exists: the search list is emptied and the
  // set path names a missing file.
  ui::Fonts::SetSearchCandidates({});
  ui::Fonts::SetFontPath("no-such-font.ttf");
  MakeLabel("Hello 你好", {600, 100});
  Step(3);
  EXPECT_TRUE(system().drawList().vertices.empty());
  // Three frames ran without a font, yet the message may appear once.
  EXPECT_EQ(log.Count("No UI font found"), 1);
  EXPECT_TRUE(log.Contains("no-such-font.ttf"));
  ui::Fonts::SetFontPath("");
  // Font settings are static and outlive this fixture, so they are put back for the tests that
  // follow.
  ui::Fonts::ResetSearchCandidates();
  EXPECT_EQ(ui::Fonts::available(), !ui::Fonts::fontPath().empty());
}

TEST_F(UiLabelTest, ASetFontPathWinsOverTheSearch) {
  std::string last;
  // Keeps the last candidate that exists. With several fonts installed, this differs from the
  // first one found, so the set path can be told apart from an ordinary search result.
  for (const auto& path : ui::Fonts::SearchCandidates())
    if (std::filesystem::exists(path)) last = path;
  if (last.empty()) GTEST_SKIP() << "no system font installed";
  ui::Fonts::SetFontPath(last);
  // The path is copied before the setting is changed again, and compared afterwards.
  std::string used = ui::Fonts::fontPath();
  ui::Fonts::SetFontPath("");
  EXPECT_EQ(used, last);
  EXPECT_TRUE(ui::Fonts::available());
}

}  // namespace
}  // namespace ui_test
