// Every text of the menu, its settings pages and pop-up, the touch layout
// editor, and of the city's display and panels fits the box it is drawn in,
// in every language, laid out as it is drawn on the smallest window the game
// supports, at the designed HUD size and at the largest HUD scale. On that
// window every text shown in the city also lies whole on the screen and
// clear of every other shown text. A failure names the widget, its text and
// how far it runs over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "game/economy/Bank.h"
#include "game/localisation/Localizator.h"
#include "game/localisation/TextLocalize.h"
#include "game/ui/TouchLayout.h"
#include "game/ui/TouchLayoutEditor.h"
#include "game/ui/UIManager.h"
#include "game/world/Loader.h"
#include "game/world/SceneIndices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using namespace platform::core;

// The smallest window: half of the 1920 x 1080 reference in each direction.
constexpr float kSmallestPixelsPerUnit = 0.5f;
constexpr int kSmallestWidth = 960, kSmallestHeight = 540;
// Half a reference unit of slack for rounding at the edges of a glyph.
constexpr float kSlack = 0.5f;

struct FitCase {
  const char* language;
  float hudScale;
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.language << " at " << static_cast<int>(c.hudScale * 100.0f + 0.5f) << " %";
}

class TextFit : public testing_support::TestWorld, public ::testing::WithParamInterface<FitCase> {
 protected:
  void SetUp() override {
    host::Host::Current().Install(std::make_unique<host::DesktopHost>(engine(), host::DesktopHostSettings{}));
    game::ui::TouchLayout layout;
    layout.hudScale = GetParam().hudScale;
    layout.Store();
    content::ContentSettings settings;
    settings.language = GetParam().language;
    content::RegisterContent(engine(), settings);
    engine().LoadScene(0);
    ASSERT_TRUE(WaitForScene(game::world::kMenuScene));
    Step(2);
  }
  bool WaitForScene(int index, double limit = 10.0) {
    double start = Time::unscaledTime();
    while (engine().activeSceneIndex() != index && Time::unscaledTime() - start < limit) Step();
    return engine().activeSceneIndex() == index;
  }
  // The text a label shows once it is on screen: its string-table text when
  // it translates itself on its first frame, else what it holds now.
  static std::string ShownText(const ui::Label& label) {
    if (auto* loc = label.gameObject().GetComponent<game::localisation::TextLocalize>())
      if (!loc->localizeKey.empty() && label.text() == loc->localizeKey)
        return game::localisation::Localizator::GetLoc(loc->localizeKey);
    return label.text();
  }
  // Every label of the scene, shown or not, whose text runs out of its box.
  std::vector<std::string> Overflows() {
    std::vector<std::string> found;
    for (ui::Label* label : engine().FindObjectsOfType<ui::Label>(true)) {
      auto* rt = label->gameObject().GetComponent<ui::RectTransform>();
      if (!rt) continue;
      ui::Label probe;  // the same settings with the text it will show
      probe.fontSize = label->fontSize;
      probe.alignment = label->alignment;
      probe.wrap = label->wrap;
      probe.richText = label->richText;
      probe.bold = label->bold;
      probe.lineSpacing = label->lineSpacing;
      const std::string text = ShownText(*label);
      if (text.empty()) continue;
      probe.SetText(text);
      const ui::Rect box = rt->rect();
      const float pixelsPerUnit = kSmallestPixelsPerUnit * CanvasScale(*rt);
      const ui::TextLayoutResult layout = probe.Layout(box, pixelsPerUnit);
      // What is drawn: the glyphs' own extent, against the box.
      Vec2 low(box.xMax(), box.yMax()), high(box.xMin(), box.yMin());
      for (const ui::PlacedGlyph& g : layout.glyphs) {
        low = glm::min(low, g.min);
        high = glm::max(high, g.max);
      }
      if (layout.glyphs.empty()) continue;
      const float over = std::max({box.xMin() - low.x, high.x - box.xMax(), box.yMin() - low.y, high.y - box.yMax()});
      if (over > kSlack) {
        char sizes[128];
        std::snprintf(sizes, sizeof sizes, " (drawn %.0f x %.0f, %.0f over a box of %.0f x %.0f)", high.x - low.x,
                      high.y - low.y, over, box.width, box.height);
        found.push_back(label->gameObject().name() + ": \"" + text + "\"" + sizes);
      }
    }
    return found;
  }
  // How much larger than designed a label's canvas draws (the HUD scale).
  static float CanvasScale(const ui::RectTransform& rt) {
    const ui::Canvas* canvas = rt.canvas();
    return canvas ? 1080.0f / canvas->referenceResolution.y : 1.0f;
  }
  // Every shown label's drawn text in canvas space, on the window as it is.
  struct Drawn {
    std::string name, text;
    const ui::Canvas* canvas;
    Vec2 low, high;
  };
  std::vector<Drawn> ShownTexts() {
    std::vector<Drawn> drawn;
    for (ui::Label* label : engine().FindObjectsOfType<ui::Label>(false)) {
      auto* rt = label->gameObject().GetComponent<ui::RectTransform>();
      if (!rt || !rt->canvas() || label->text().empty() || label->color.a <= 0.0f) continue;
      const ui::TextLayoutResult layout = label->Layout(rt->rect(), rt->canvas()->scaleFactor());
      if (layout.glyphs.empty()) continue;
      Drawn d{label->gameObject().name(), label->text(), rt->canvas(), Vec2(1e9f), Vec2(-1e9f)};
      const ui::Affine toCanvas = rt->localToCanvas();
      for (const ui::PlacedGlyph& g : layout.glyphs)
        for (Vec2 corner : {g.min, g.max, Vec2(g.min.x, g.max.y), Vec2(g.max.x, g.min.y)}) {
          const Vec2 p = ui::Apply(toCanvas, corner);
          d.low = glm::min(d.low, p);
          d.high = glm::max(d.high, p);
        }
      drawn.push_back(d);
    }
    return drawn;
  }
  // Shown texts that leave the screen or run into another shown text.
  std::vector<std::string> CutTexts() {
    std::vector<std::string> found;
    const std::vector<Drawn> drawn = ShownTexts();
    for (size_t i = 0; i < drawn.size(); ++i) {
      const Drawn& d = drawn[i];
      const Vec2 half = d.canvas->size() * 0.5f;
      const float out = std::max({-half.x - d.low.x, d.high.x - half.x, -half.y - d.low.y, d.high.y - half.y});
      if (out > kSlack)
        found.push_back(d.name + ": \"" + d.text + "\" runs " + std::to_string(static_cast<int>(out)) +
                        " units off the screen");
      for (size_t j = i + 1; j < drawn.size(); ++j) {
        const Drawn& e = drawn[j];
        if (e.canvas != d.canvas) continue;
        const Vec2 low = glm::max(d.low, e.low), high = glm::min(d.high, e.high);
        if (high.x - low.x > kSlack && high.y - low.y > kSlack)
          found.push_back(d.name + ": \"" + d.text + "\" runs into " + e.name + ": \"" + e.text + "\"");
      }
    }
    return found;
  }
};

TEST_P(TextFit, EveryTextOfMenuAndCityFitsItsBox) {
  for (const std::string& overflow : Overflows()) ADD_FAILURE() << "menu: " << overflow;
  // The layout editor names the chosen control in its tool bar.
  if (auto* editor = engine().FindObjectOfType<game::ui::TouchLayoutEditor>(true)) {
    editor->Open();
    std::set<std::string> seen;
    for (const game::ui::TouchControl& c : game::ui::TouchLayout::Controls()) {
      editor->ShowSet(c.set);
      editor->Select(c.key);
      for (const std::string& overflow : Overflows())
        if (seen.insert(overflow).second) ADD_FAILURE() << "layout editor: " << overflow;
    }
    editor->Close();
  } else {
    ADD_FAILURE() << "the menu has no touch layout editor";
  }
  if (auto* o = engine().Find("PlayButton"))
    if (auto* b = o->GetComponent<ui::Button>()) b->Press();
  ASSERT_TRUE(WaitForScene(game::world::kCityScene));
  StepSeconds(1.5);
  // The widest balance the display can be asked to show.
  auto* bank = game::economy::Bank::Instance();
  auto* hud = game::ui::UIManager::Instance();
  ASSERT_NE(bank, nullptr);
  ASSERT_NE(hud, nullptr);
  bank->MyMoney = std::numeric_limits<int>::max();
  hud->UpdateMoneyText();
  for (const std::string& overflow : Overflows()) ADD_FAILURE() << "city: " << overflow;

  // On the smallest window, as shown: nothing cut by the screen's edge or
  // by another text, walking and (the driving set shown) in a car.
  engine().device().screenWidth = kSmallestWidth;
  engine().device().screenHeight = kSmallestHeight;
  hud->ShowTutorial(false);
  Step(2);
  for (const std::string& cut : CutTexts()) ADD_FAILURE() << "city on foot: " << cut;
  ASSERT_TRUE(hud->FPSControls && hud->CarControls);
  hud->FPSControls->SetActive(false);
  hud->CarControls->SetActive(true);
  Step(2);
  for (const std::string& cut : CutTexts()) ADD_FAILURE() << "city driving: " << cut;
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndHudScales, TextFit,
                         ::testing::Values(FitCase{"en", 1.0f}, FitCase{"zh", 1.0f},
                                           FitCase{"en", game::ui::TouchLayout::kMaxHudScale},
                                           FitCase{"zh", game::ui::TouchLayout::kMaxHudScale}),
                         [](const auto& info) {
                           return std::string(info.param.language) + (info.param.hudScale > 1.0f ? "_largest" : "");
                         });

}  // namespace
