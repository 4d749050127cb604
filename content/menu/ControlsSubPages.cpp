/*
 * Splits a settings page into three parts that share one area and switches between them. The
 * page's existing children are collected first, then a key page and a pad page are added as
 * siblings, and a row of buttons calls one closure that activates the chosen part and tints its
 * button. The key and pad builders each put a settings component on their page and fill it with
 * handles to the widgets they make.
 */
#include "content/menu/ControlsSubPages.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/menu/MenuWidgets.h"
#include "content/ui/UiKit.h"
#include "game/ui/KeyBindingSettings.h"
#include "game/ui/KeyBindings.h"
#include "game/ui/PadSettings.h"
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

constexpr Vec4 kPart{0.13f, 0.15f, 0.20f, 0.92f};
constexpr Vec4 kKey{0.20f, 0.23f, 0.30f, 0.95f};

// The part buttons: name, caption key, centre x and width (page centre
// coordinates, on the panel's bottom row, between the touch layout button
// and the panel's back button).
struct PartButton {
  const char* name;
  const char* key;
  float x, width;
};
// The index in this table is the part number given to show. The buttons stand 10 units apart: the
// first spans x -140 to -40, the second -30 to 60, the third 70 to 210.
constexpr PartButton kParts[] = {
    {"ControlsTouchPart", "Controls Touch", -90, 100},
    {"ControlsKeysPart", "Controls Keys", 15, 90},
    {"ControlsPadPart", "Controls Pad", 140, 140},
};
constexpr float kPartY = -360.0f;
constexpr float kPartHeight = 64.0f;

// Key rows: two columns of nine.
constexpr int kRowsPerColumn = 9;
constexpr float kRowTop = 300.0f, kRowStep = 68.0f;
// One entry per column, as in kKeyX. A caption 280 wide at -400 ends at -260, and its key, 180
// wide at -150, starts at -240.
constexpr float kCaptionX[] = {-400.0f, 160.0f};
constexpr float kKeyX[] = {-150.0f, 410.0f};
constexpr Vec2 kCaptionSize{280, 56};
constexpr Vec2 kKeySize{180, 58};

platform::ui::Label& Caption(Transform& page, const std::string& name, const std::string& key, Vec2 at, Vec2 size,
                             float fontSize) {
  auto& caption = LocText(name, &page, ui::kCenter, at, size, key, fontSize, colors::kTextDim);
  caption.alignment = platform::ui::TextAnchor::MiddleLeft;
  caption.bold = true;
  return caption;
}

// Rounds to the nearest whole number: 119.6 shows as 120°/s.
std::string DegreesPerSecond(float v) {
  return std::to_string(static_cast<int>(std::lround(v))) + "°/s";
}

// Takes a fraction, so 0.15 shows as 15 %.
std::string Percent(float v) {
  return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + " %";
}

// The title sits at y, the slider and its value 60 units lower. The value text is formatted once
// from the slider's starting value and again at each change; the listener holds a handle to the
// label and does nothing once it is gone.
platform::ui::Slider& SliderRow(Transform& page, const std::string& name, const std::string& key, float y, float low,
                                float high, std::string (*format)(float)) {
  Caption(page, name + "Title", key, {0, y}, {900, 56}, 30);
  auto& slider = MenuSlider(name + "Slider", &page, ui::kCenter, {-70, y - 60}, 640, low, high, false);
  auto& value =
      ui::Text(name + "Value", &page, ui::kCenter, {390, y - 60}, {260, 60}, format(slider.value()), 32, colors::kText);
  value.alignment = platform::ui::TextAnchor::MiddleRight;
  slider.onValueChanged.AddListener([label = RefTo(&value), format](float v) {
    if (auto* l = label.get()) l->SetText(format(v));
  });
  return slider;
}

}  // namespace

// Fills the first column from the top, then the second: action 11 goes to column 1, row 2, at y =
// 300 - 2 * 68 = 164.
void BuildKeysPage(Transform& page) {
  auto& settings = page.gameObject().AddComponent<game::ui::KeyBindingSettings>();
  const auto& actions = game::ui::KeyBindings::Actions();
  for (size_t i = 0; i < actions.size(); ++i) {
    const int column = static_cast<int>(i) / kRowsPerColumn;
    const float y = kRowTop - kRowStep * static_cast<float>(static_cast<int>(i) % kRowsPerColumn);
    const std::string id = actions[i].id;
    Caption(page, "KeyCaption" + id, actions[i].label, {kCaptionX[column], y}, kCaptionSize, 28);
    // The key's name is no string-table text: the button's label is plain.
    auto& face = ui::Panel("KeyButton" + id, &page, ui::kCenter, {kKeyX[column], y}, kKeySize, kKey);
    ui::Rounded(face, 18);
    auto& button = face.gameObject().AddComponent<platform::ui::Button>();
    button.targetGraphic = RefTo<platform::ui::Graphic>(&face);
    auto& label = ui::Text("KeyButton" + id + "Label", &face.transform(), ui::kStretch, {0, 0}, {-16, 0},
                           platform::input::KeyCapLabel(actions[i].defaultKey), 26, colors::kText);
    label.alignment = platform::ui::TextAnchor::MiddleCenter;
    label.bold = true;
    // Handles are appended in the order of Actions(), which keeps each row paired with its action.
    settings.rows.push_back({RefTo(&button), RefTo(&label)});
  }
  const float lastY = kRowTop - kRowStep * static_cast<float>(kRowsPerColumn - 1);
  // The reset button takes the ninth place of the second column, at y = 300 - 8 * 68 = -244 and x
  // 20 to 480. An eighteenth action would land on the same spot, so the grid has room for 17.
  auto& reset = MenuButton("KeysResetButton", &page, ui::kCenter, {250, lastY}, {460, 58}, "Reset Keys", kPart,
                           colors::kText, nullptr);
  settings.resetButton = RefTo(&reset);
  auto& status = ui::Text("KeysStatus", &page, ui::kCenter, {0, -300}, {1000, 40}, "", 26, {1.0f, 0.45f, 0.4f, 1});
  status.alignment = platform::ui::TextAnchor::MiddleCenter;
  settings.status = RefTo(&status);
}

void BuildPadPage(Transform& page) {
  using game::ui::PadSettings;
  auto& settings = page.gameObject().AddComponent<PadSettings>();
  settings.lookSpeedSlider = RefTo(&SliderRow(page, "PadLookSpeed", "Pad Look Speed", 300, PadSettings::kMinLookSpeed,
                                              PadSettings::kMaxLookSpeed, DegreesPerSecond));
  settings.deadZoneSlider = RefTo(&SliderRow(page, "PadDeadZone", "Pad Dead Zone", 160, PadSettings::kMinDeadZone,
                                             PadSettings::kMaxDeadZone, Percent));
  settings.invertLookToggle =
      RefTo(&CheckBox("PadInvertLookToggle", &page, ui::kCenter, {-230, 20}, "Pad Invert Look"));
  Caption(page, "PadLayoutTitle", "Pad Layout Title", {0, -60}, {900, 56}, 30);
  // The box reaches from y -90 down to -290, just under its title and clear of the part buttons,
  // whose top edge is at -328.
  auto& layout = LocText("PadLayout", &page, ui::kCenter, {0, -190}, {1000, 200}, "Pad Layout", 26, colors::kText);
  layout.alignment = platform::ui::TextAnchor::UpperLeft;
  layout.wrap = true;
}

void BuildControlsSubPages(Transform& controlsPage) {
  // What the page holds now is the first part.
  std::vector<Ref<GameObject>> first;
  // Must run before the pages and part buttons are added. With the buttons in this list, choosing
  // another part would hide them too.
  for (Transform* child : controlsPage.children()) first.push_back(RefTo(&child->gameObject()));
  auto& keys = ui::Rect("KeysPage", &controlsPage, ui::kStretch, {0, 0}, {0, 0});
  BuildKeysPage(keys.transform());
  auto& pad = ui::Rect("PadPage", &controlsPage, ui::kStretch, {0, 0}, {0, 0});
  BuildPadPage(pad.transform());

  std::vector<Ref<platform::ui::Image>> images;
  std::vector<platform::ui::Button*> buttons;
  for (const PartButton& part : kParts) {
    auto& b = MenuButton(part.name, &controlsPage, ui::kCenter, {part.x, kPartY}, {part.width, kPartHeight}, part.key,
                         kPart, colors::kText, nullptr);
    buttons.push_back(&b);
    images.push_back(RefTo(b.gameObject().GetComponent<platform::ui::Image>()));
  }
  // Captures by value, because the listeners run long after this function's locals are gone.
  auto show = [first, keysRef = RefTo(&keys), padRef = RefTo(&pad), images](size_t chosen) {
    for (const auto& o : first)
      if (auto* g = o.get()) g->SetActive(chosen == 0);
    if (auto* k = keysRef.get()) k->SetActive(chosen == 1);
    if (auto* p = padRef.get()) p->SetActive(chosen == 2);
    for (size_t i = 0; i < images.size(); ++i)
      if (auto* image = images[i].get()) image->color = i == chosen ? colors::kAccent : kPart;
  };
  // Attached in a second pass, since show needs the images of the whole row.
  for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->onClick.AddListener([show, i] { show(i); });
  show(0);
}

}  // namespace content::menu
