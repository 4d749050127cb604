/*
 * Builds the settings panel's widgets in code and hands them to the components that work them. The
 * row helpers stack a caption, a slider and a value label, and the page builders store references
 * to the resulting sliders, check boxes and buttons in a settings component on the page itself.
 * The tabs need no component: their click listeners carry the references to the pages and tab
 * images. Widgets are held through `Ref` wherever they are used after building, so a destroyed one
 * is skipped.
 */
#include "content/menu/SettingsPages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/menu/MenuWidgets.h"
#include "content/ui/UiKit.h"
#include "game/ui/ControlSettings.h"
#include "game/ui/SoundSettings.h"
#include "game/vehicles/DrivingSettings.h"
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
// The tabs sit in the top row between the title (left) and the close button.
constexpr Vec2 kTabSize{190, 64};
constexpr float kTabTop = -70.0f;
constexpr float kTabLeft = 500.0f;
// The step is the tab width plus a gap of 10: tabs start at x 500, 700, 900 and so on.
constexpr float kTabStep = 200.0f;

// Rounds to the nearest whole percent instead of cutting off, so 0.667 shows as "67 %".
std::string PercentText(float level) {
  return std::to_string(static_cast<int>(std::lround(level * 100.0f))) + " %";
}

std::string FactorText(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "x%.2f", value);
  return text;
}

// A tilt of `g` (sideways gravity) as the angle of the phone.
std::string AngleText(float g) {
  // The clamp keeps the argument in the range `asin` accepts; beyond it the result would be NaN.
  // The factor turns radians into degrees, so 0.5 shows as 30° and anything from 1 up as 90°.
  char text[16];
  std::snprintf(text, sizeof text, "%.0f°", std::asin(std::clamp(g, -1.0f, 1.0f)) * 57.29578f);
  return text;
}

void Caption(Transform& page, const std::string& name, const std::string& key, float y) {
  auto& caption = LocText(name, &page, ui::kCenter, {0, y}, {900, 56}, key, 30, colors::kTextDim);
  caption.alignment = platform::ui::TextAnchor::MiddleLeft;
  caption.bold = true;
}

// A caption, a slider under it and its value, shown by `format`.
platform::ui::Slider& SliderRow(Transform& page, const std::string& name, const std::string& key, float y, float low,
                                float high, std::string (*format)(float)) {
  Caption(page, name + "Title", key, y);
  auto& slider = MenuSlider(name + "Slider", &page, ui::kCenter, {-70, y - 60}, 640, low, high, false);
  // The first text comes from the slider's own value, because the listener below only runs on
  // later changes.
  auto& value =
      ui::Text(name + "Value", &page, ui::kCenter, {390, y - 60}, {260, 60}, format(slider.value()), 32, colors::kText);
  value.alignment = platform::ui::TextAnchor::MiddleRight;
  // The listener lives as long as the slider, so it holds a `Ref` to the label and checks it on
  // each change; a plain reference could dangle once the label is gone.
  slider.onValueChanged.AddListener([label = RefTo(&value), format](float v) {
    if (auto* l = label.get()) l->SetText(format(v));
  });
  return slider;
}

// Levels run from 0 to 1 and only the text is in percent. The slider sits 60 below its caption, so
// callers placing rows 140 apart leave 80 down to the next caption.
platform::ui::Slider& LevelRow(Transform& page, const std::string& name, const std::string& key, float y) {
  return SliderRow(page, name, key, y, 0.0f, 1.0f, PercentText);
}

}  // namespace

void BuildSettingsTabs(Transform& panel, const std::vector<SettingsPage>& pages) {
  std::vector<platform::ui::Button*> tabs;
  // The three lists are filled in step: index i is the same page, tab and image in each of them.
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
  // Captures copies of the lists, since the clicks arrive long after this function has returned
  // and its locals are gone.
  auto show = [pageRefs, tabImages](size_t chosen) {
    for (size_t i = 0; i < pageRefs.size(); ++i) {
      if (auto* page = pageRefs[i].get()) page->SetActive(i == chosen);
      if (auto* image = tabImages[i].get()) image->color = i == chosen ? colors::kAccent : kTab;
    }
  };
  // Every tab gets its own copy of `show` and its own index, which must match the page's place in
  // `pages`.
  for (size_t i = 0; i < tabs.size(); ++i) tabs[i]->onClick.AddListener([show, i] { show(i); });
  // Also hides the other pages, which may still be active from being built. With no pages the loop
  // inside does nothing.
  show(0);
}

void BuildControlsPage(Transform& page) {
  using game::vehicles::DrivingSettings;
  auto& settings = page.gameObject().AddComponent<game::ui::ControlSettings>();
  Caption(page, "LookTitle", "Look Section", 300);
  settings.invertLookToggle = RefTo(&CheckBox("InvertLookToggle", &page, ui::kCenter, {-230, 240}, "Invert Look"));
  Caption(page, "DrivingTitle", "Driving Section", 160);
  settings.tiltToggle = RefTo(&CheckBox("TiltToggle", &page, ui::kCenter, {-230, 100}, "Tilt Steering"));
  settings.autoAccelerateToggle =
      RefTo(&CheckBox("AutoAccelerateToggle", &page, ui::kCenter, {230, 100}, "Auto Accelerate"));
  settings.tiltSensitivitySlider =
      RefTo(&SliderRow(page, "TiltSensitivity", "Tilt Sensitivity", 20, DrivingSettings::kMinSensitivity,
                       DrivingSettings::kMaxSensitivity, FactorText));
  // The zone is stored as sideways gravity, from 0 upwards, and only its label is turned into an
  // angle.
  settings.neutralZoneSlider =
      RefTo(&SliderRow(page, "NeutralZone", "Neutral Zone", -120, 0.0f, DrivingSettings::kMaxNeutralZone, AngleText));
  // No click handler is given here; the button reaches `ControlSettings` through `calibrateButton`
  // below.
  auto& calibrate = MenuButton("CalibrateButton", &page, ui::kCenter, {-300, -265}, {300, 70}, "Calibrate", kTab,
                               colors::kText, nullptr);
  settings.calibrateButton = RefTo(&calibrate);
  auto& rest = ui::Text("CalibrateText", &page, ui::kCenter, {170, -265}, {560, 60}, "", 30, colors::kTextDim);
  rest.alignment = platform::ui::TextAnchor::MiddleLeft;
  settings.calibrateText = RefTo(&rest);
  // Opens the touch layout editor (wired by the menu scene); beside the
  // look choice, clear of the panel's own buttons along its bottom.
  MenuButton("TouchLayoutButton", &page, ui::kCenter, {230, 240}, {300, 70}, "Touch Layout", kTab, colors::kText,
             nullptr);
}

void BuildSoundPage(Transform& page) {
  auto& settings = page.gameObject().AddComponent<game::ui::SoundSettings>();
  settings.masterSlider = RefTo(&LevelRow(page, "MasterVolume", "Master Volume", 300));
  settings.effectsSlider = RefTo(&LevelRow(page, "EffectsVolume", "Effects Volume", 160));
  settings.musicSlider = RefTo(&LevelRow(page, "MusicVolume", "Music Volume", 20));
  settings.muteToggle = RefTo(&CheckBox("MuteToggle", &page, ui::kCenter, {-230, -140}, "Mute"));
}

}  // namespace content::menu
