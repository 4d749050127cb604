/*
 * Copies the toast template, sets its text and raises the copy frame by frame until its curve
 * ends.
 */
#include "game/ui/CommonToast.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"

namespace game::ui {

using namespace platform::core;

CommonToast* CommonToast::Toast(const std::string& s, Transform* parent) {
  const Template* tmpl = Resources::FindTemplate(kTemplateName);
  if (!tmpl) {
    Log::Line("No \"Toast\" template: message not shown: " + s);
    return nullptr;
  }
  GameObject* copy = Instantiate(tmpl, parent);
  if (!copy) return nullptr;
  auto* toast = copy->GetComponent<CommonToast>();
  if (!toast) {
    Log::Line("The \"Toast\" template has no CommonToast");
    return nullptr;
  }
  toast->Init(s);
  return toast;
}

void CommonToast::Init(const std::string& tip) {
  if (!text) text = RefTo(gameObject().GetComponentInChildren<platform::ui::Label>(true));
  if (auto* label = text.get()) label->SetText(tip);
}

void CommonToast::OnFirstFrame() {
  // Taken once: a later SetRiseDistance no longer moves endY.
  lengh = graph.length();
  originY = transform().position().y;
  endY = originY + moveDis;
}

void CommonToast::OnFrame() {
  if (expired_) return;
  age += Time::deltaTime();
  if (age >= lengh) {
    // The flag keeps a further frame from destroying the object again.
    expired_ = true;
    Destroy(&gameObject());
    return;
  }
  float t = std::clamp(graph.Evaluate(age), 0.0f, 1.0f);
  platform::Vec3 p = transform().position();
  // From height 100 with a rise of 600, t = 0.5 gives 400. The clamp above cuts off curve values
  // that overshoot 0..1.
  p.y = originY + (endY - originY) * t;
  transform().SetPosition(p);
}

}  // namespace game::ui
