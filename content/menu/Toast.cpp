// The "Toast" template: a dark rounded pill with a light message that rises
// 600 reference units over 1.8 s, quickly at first and then easing out.
#include "content/menu/MenuContent.h"
#include "content/menu/QualityLevels.h"
#include "content/ui/UiKit.h"
#include "game/ui/CommonToast.h"
#include "platform/core/Engine.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace content {

using namespace platform;
using namespace platform::core;

namespace menu {

void RegisterToastTemplate(Engine& engine) {
  if (engine.FindTemplate(game::ui::CommonToast::kTemplateName)) return;
  engine.AddTemplate(game::ui::CommonToast::kTemplateName, []() -> GameObject& {
    // Starts a little below the screen centre of its canvas.
    auto& pill = ui::Panel("Toast", nullptr, ui::kCenter, {0, -160}, {860, 104}, {0.05f, 0.06f, 0.09f, 0.86f});
    ui::Rounded(pill, 40);
    pill.raycastTarget = false;
    auto& accent = ui::Panel("ToastAccent", &pill.transform(), {{0, 0.5f}, {0, 0.5f}}, {52, 0}, {16, 16},
                             platform::ui::colors::kAccent);
    ui::Rounded(accent, 6);
    accent.raycastTarget = false;
    auto& label =
        ui::Text("ToastText", &pill.transform(), ui::kStretch, {0, 0}, {-120, 0}, "", 44, platform::ui::colors::kText);
    label.alignment = platform::ui::TextAnchor::MiddleCenter;
    label.bold = true;
    label.wrap = false;
    auto& toast = pill.gameObject().AddComponent<game::ui::CommonToast>();
    toast.graph =
        animation::AnimationCurve({{0.0f, 0.0f}, {0.35f, 0.45f}, {1.8f, 1.0f}}, animation::CurveInterpolation::Smooth);
    return pill.gameObject();
  });
}

}  // namespace menu

void RegisterMenuContent(Engine& engine) {
  menu::RegisterToastTemplate(engine);
  engine.System<menu::QualityLevels>();
}

}  // namespace content
