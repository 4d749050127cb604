#include "content/menu/SettingsPages.h"

#include <cmath>

#include "content/menu/MenuWidgets.h"
#include "content/ui/UiKit.h"
#include "game/ui/SoundSettings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace content::menu {

using platform::Vec2;
using platform::Vec4;
using platform::core::GameObject;
using platform::core::Ref;
using platform::core::RefTo;
using platform::core::Transform;
namespace colors = platform::ui::colors;

namespace {

constexpr Vec4 kTab{0.13f, 0.15f, 0.20f, 0.92f};
constexpr Vec2 kTabSize{200, 64};
constexpr float kTabTop = -70.0f;
constexpr float kTabLeft = 150.0f;
constexpr float kTabStep = 215.0f;

std::string PercentText(float level) {
  return std::to_string(static_cast<int>(std::lround(level * 100.0f))) + " %";
}

// A level's caption, its slider and its value in per cent.
platform::ui::Slider& LevelRow(Transform& page, const std::string& name, const std::string& key, float y) {
  auto& caption = LocText(name + "Title", &page, ui::kCenter, {0, y}, {900, 56}, key, 30, colors::kTextDim);
  caption.alignment = platform::ui::TextAnchor::MiddleLeft;
  caption.bold = true;
  auto& slider = MenuSlider(name + "Slider", &page, ui::kCenter, {-70, y - 60}, 640, 0.0f, 1.0f, false);
  auto& value = ui::Text(name + "Value", &page, ui::kCenter, {390, y - 60}, {260, 60}, PercentText(slider.value()), 32,
                         colors::kText);
  value.alignment = platform::ui::TextAnchor::MiddleRight;
  slider.onValueChanged.AddListener([label = RefTo(&value)](float v) {
    if (auto* l = label.get()) l->SetText(PercentText(v));
  });
  return slider;
}

}  // namespace

void BuildSettingsTabs(Transform& panel, const std::vector<SettingsPage>& pages) {
  std::vector<platform::ui::Button*> tabs;
  std::vector<Ref<GameObject>> pageRefs;
  std::vector<Ref<platform::ui::Image>> tabImages;
  for (size_t i = 0; i < pages.size(); ++i) {
    auto& tab = MenuButton(pages[i].tabName, &panel, ui::kTopLeft,
                           {kTabLeft + kTabStep * static_cast<float>(i), kTabTop}, kTabSize, pages[i].key, kTab,
                           colors::kText, nullptr);
    tabs.push_back(&tab);
    pageRefs.push_back(RefTo(pages[i].page));
    tabImages.push_back(RefTo(tab.gameObject().GetComponent<platform::ui::Image>()));
  }
  auto show = [pageRefs, tabImages](size_t chosen) {
    for (size_t i = 0; i < pageRefs.size(); ++i) {
      if (auto* page = pageRefs[i].get()) page->SetActive(i == chosen);
      if (auto* image = tabImages[i].get()) image->color = i == chosen ? colors::kAccent : kTab;
    }
  };
  for (size_t i = 0; i < tabs.size(); ++i) tabs[i]->onClick.AddListener([show, i] { show(i); });
  show(0);
}

void BuildSoundPage(Transform& page) {
  auto& settings = page.gameObject().AddComponent<game::ui::SoundSettings>();
  settings.masterSlider = RefTo(&LevelRow(page, "MasterVolume", "Master Volume", 300));
  settings.effectsSlider = RefTo(&LevelRow(page, "EffectsVolume", "Effects Volume", 160));
  settings.musicSlider = RefTo(&LevelRow(page, "MusicVolume", "Music Volume", 20));
  settings.muteToggle = RefTo(&CheckBox("MuteToggle", &page, ui::kCenter, {-230, -140}, "Mute"));
}

}  // namespace content::menu
