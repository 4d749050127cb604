#include "content/menu/TouchLayoutPanel.h"

#include <string>

#include "content/menu/MenuWidgets.h"
#include "content/ui/UiKit.h"
#include "game/localisation/Localizator.h"
#include "game/ui/HudArrangement.h"
#include "game/ui/TouchLayout.h"
#include "game/ui/TouchLayoutEditor.h"
#include "game/ui/TouchLayoutHandle.h"
#include "game/ui/TouchLayoutView.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace content::menu {

using game::localisation::Localizator;
using game::ui::TouchControl;
using game::ui::TouchLayout;
using game::ui::TouchSet;
using platform::Vec2;
using platform::Vec4;
using platform::core::GameObject;
using platform::core::RefTo;
using platform::core::Transform;
namespace colors = platform::ui::colors;

namespace {

// Above the menu's canvas and its pop-up.
constexpr int kStandInSortOrder = 20;
constexpr int kToolsSortOrder = 21;
constexpr Vec4 kTools{0.07f, 0.08f, 0.11f, 0.96f};
constexpr Vec4 kToolButton{0.13f, 0.15f, 0.20f, 0.95f};
constexpr Vec4 kOutline{0.55f, 0.60f, 0.70f, 0.22f};
// Used both in naming the outlines and as the view's `fixedWidgetPrefix`; the two must stay the
// same text for the prefix to match the outlines.
constexpr const char* kOutlinePrefix = "Outline ";

bool Round(const TouchControl& c) {
  const std::string object = c.object;
  return object == "Joystick" || object == "FireButton" || object == "AimButton" ||
         (c.set == TouchSet::Foot && object == "LookBackButton");
}

void BuildStandIn(const TouchControl& c, Transform& set, game::ui::TouchLayoutEditor& editor) {
  auto& image = ui::Panel(c.object, &set, {c.anchor, c.anchor}, c.position, c.size, colors::kPanelLight);
  image.GetComponent<platform::ui::RectTransform>()->pivot = c.pivot;
  if (Round(c))
    image.sprite = platform::ui::Shapes::Circle(256);
  else
    ui::Rounded(image, 24);
  auto& caption = ui::Text(std::string(c.key) + "Caption", &image.transform(), ui::kStretch, {0, 0}, {-12, -12},
                           Localizator::GetLoc(c.captionKey), 26);
  caption.alignment = platform::ui::TextAnchor::MiddleCenter;
  caption.bold = true;
  caption.shadow = true;
  caption.raycastTarget = false;
  auto& handle = image.gameObject().AddComponent<game::ui::TouchLayoutHandle>();
  handle.editor = RefTo(&editor);
  // The key tells the handle which control it stands for; the backdrop's handle gets none.
  handle.key = c.key;
}

// The label starts empty, and the caller passes it on to the editor as the text of a slider's
// value.
platform::ui::Label& Value(const std::string& name, Transform* parent, Vec2 position) {
  auto& value = ui::Text(name, parent, ui::kCenter, position, {130, 56}, "", 30, colors::kText);
  value.alignment = platform::ui::TextAnchor::MiddleRight;
  return value;
}

// Lays out three rows at heights 90, -10 and -100 of the bar and stores each working widget in the
// editor. The bar is 1380 wide, which leaves 30 free on either side of a 1440 wide canvas.
void BuildTools(Transform& canvas, game::ui::TouchLayoutEditor& editor) {
  // Narrow enough for a 4:3 screen (1440 reference units wide).
  auto& bar = ui::Panel("TouchLayoutTools", &canvas, ui::kTop, {0, -170}, {1380, 300}, kTools);
  ui::Rounded(bar, 30);
  Transform* b = &bar.transform();
  editor.toolBar = RefTo(bar.GetComponent<platform::ui::RectTransform>());
  // The set shown, the hand and done.
  editor.footButton = RefTo(&MenuButton("EditFootButton", b, ui::kCenter, {-520, 90}, {280, 70}, "Layout On Foot",
                                        kToolButton, colors::kText, nullptr));
  editor.carButton = RefTo(&MenuButton("EditCarButton", b, ui::kCenter, {-220, 90}, {280, 70}, "Layout Driving",
                                       kToolButton, colors::kText, nullptr));
  editor.leftHandedToggle = RefTo(&CheckBox("LeftHandedToggle", b, ui::kCenter, {220, 90}, "Left Handed"));
  editor.doneButton = RefTo(&MenuButton("LayoutDoneButton", b, ui::kCenter, {580, 90}, {180, 70}, "Done",
                                        colors::kAccent, {0.08f, 0.08f, 0.1f, 1}, nullptr));
  // The HUD scale and reset.
  auto& scaleTitle =
      LocText("HudScaleTitle", b, ui::kCenter, {-530, -10}, {260, 56}, "HUD Scale", 30, colors::kTextDim);
  scaleTitle.alignment = platform::ui::TextAnchor::MiddleLeft;
  // Both ends come from `TouchLayout`, as do those of the size slider below, so the sliders follow
  // if those limits are changed.
  editor.hudScaleSlider = RefTo(&MenuSlider("HudScaleSlider", b, ui::kCenter, {-180, -10}, 400,
                                            TouchLayout::kMinHudScale, TouchLayout::kMaxHudScale, false));
  editor.hudScaleText = RefTo(&Value("HudScaleValue", b, {100, -10}));
  editor.resetButton = RefTo(&MenuButton("LayoutResetButton", b, ui::kCenter, {560, -10}, {220, 70}, "Reset Layout",
                                         kToolButton, colors::kText, nullptr));
  // The chosen control and its size.
  auto& chosen = ui::Text("ChosenControlText", b, ui::kCenter, {-530, -100}, {260, 56}, "", 30, colors::kTextDim);
  chosen.alignment = platform::ui::TextAnchor::MiddleCenter;
  editor.selectedText = RefTo(&chosen);
  editor.sizeSlider = RefTo(&MenuSlider("ControlSizeSlider", b, ui::kCenter, {-180, -100}, 400,
                                        TouchLayout::kMinControlScale, TouchLayout::kMaxControlScale, false));
  editor.sizeText = RefTo(&Value("ControlSizeValue", b, {100, -100}));
}

}  // namespace

game::ui::TouchLayoutEditor& BuildTouchLayoutEditor(GameObject& host) {
  auto& editor = host.AddComponent<game::ui::TouchLayoutEditor>();
  // A child of the host rather than the host itself, so that hiding it does not deactivate the
  // editor component.
  GameObject& root = GameObject::Create("TouchLayoutEditor", &host.transform());
  editor.root = RefTo(&root);

  auto& standIns = ui::Canvas("TouchLayoutCanvas", &root.transform(), kStandInSortOrder);
  // Created before the outlines and the sets, so it comes first among the canvas's children and
  // lies behind them.
  auto& backdrop = ui::Panel("TouchLayoutBackdrop", &standIns.transform(), ui::kStretch, {0, 0}, {0, 0},
                             {0.04f, 0.05f, 0.08f, 0.94f});
  // Takes every press that misses a stand-in, so the menu below stays
  // still, and hands it to the editor: a second finger there pinches the
  // control the first one holds. Out of the pad's reach.
  auto& pinch = backdrop.gameObject().AddComponent<game::ui::TouchLayoutHandle>();
  pinch.editor = RefTo(&editor);
  pinch.interactable = false;
  // A handle that is not interactable takes its disabled colour; white keeps that tint from
  // changing the backdrop's own colour.
  pinch.colors.disabledColor = colors::kWhite;
  // Faint outlines of the display's fixed widgets (minimap, status, menu
  // buttons, pickup and drive buttons): the controls keep clear of them.
  for (const game::ui::HudWidget& w : game::ui::HudArrangement::Widgets()) {
    auto& outline = ui::Panel(std::string(kOutlinePrefix) + w.object, &standIns.transform(), {w.anchor, w.anchor},
                              w.position, w.size, kOutline);
    ui::Rounded(outline, 16);
    // Presses on an outline go through to the backdrop, so the pinch works there too.
    outline.raycastTarget = false;
  }
  auto& view = standIns.AddComponent<game::ui::TouchLayoutView>();
  view.canvas = RefTo(standIns.GetComponent<platform::ui::Canvas>());
  view.fixedWidgetPrefix = kOutlinePrefix;
  // Both sets stretch over the whole canvas, so a control's anchor refers to the canvas edges and
  // not to a smaller group.
  GameObject& foot = ui::Rect("EditFootSet", &standIns.transform(), ui::kStretch, {0, 0}, {0, 0});
  GameObject& car = ui::Rect("EditCarSet", &standIns.transform(), ui::kStretch, {0, 0}, {0, 0});
  view.footSet = RefTo(&foot);
  view.carSet = RefTo(&car);
  for (const TouchControl& c : TouchLayout::Controls())
    BuildStandIn(c, (c.set == TouchSet::Foot ? foot : car).transform(), editor);
  editor.view = RefTo(&view);

  auto& tools = ui::Canvas("TouchLayoutToolsCanvas", &root.transform(), kToolsSortOrder);
  BuildTools(tools.transform(), editor);
  // Hides both canvases at once, since both are children of the root.
  root.SetActive(false);
  return editor;
}

}  // namespace content::menu
