// Every text of the menu, its settings pages and pop-up, and of the city's
// display and panels fits the box it is drawn in, in every language, laid
// out as it is drawn on the smallest window the game supports. A failure
// names the widget, its text and how far it runs over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "content/Content.h"
#include "game/economy/Bank.h"
#include "game/localisation/Localizator.h"
#include "game/localisation/TextLocalize.h"
#include "game/ui/UIManager.h"
#include "game/world/Loader.h"
#include "game/world/SceneIndices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using namespace platform::core;

// The smallest window: half of the 1920 x 1080 reference in each direction.
constexpr float kSmallestPixelsPerUnit = 0.5f;
// Half a reference unit of slack for rounding at the edges of a glyph.
constexpr float kSlack = 0.5f;

class TextFit : public testing_support::TestWorld, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    host::Host::Current().Install(std::make_unique<host::DesktopHost>(engine(), host::DesktopHostSettings{}));
    content::ContentSettings settings;
    settings.language = GetParam();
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
      const ui::TextLayoutResult layout = probe.Layout(box, kSmallestPixelsPerUnit);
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
};

TEST_P(TextFit, EveryTextOfMenuAndCityFitsItsBox) {
  for (const std::string& overflow : Overflows()) ADD_FAILURE() << "menu: " << overflow;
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
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::Values("en", "zh"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
