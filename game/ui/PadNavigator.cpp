/*
 * Turns the pad's state into a single focus among the widgets below the root, and acts on that
 * focus. Each frame OnFrame collects the reachable widgets, replaces a focus that is no longer
 * among them, and reads the held direction. A step then goes either to the focused slider or to
 * Move, and A is handled after that, so it confirms the widget the step landed on. The ring is
 * placed last, from the final focus. The focus is kept as a Ref and fetched anew for each use,
 * since widgets can go away between frames.
 */
#include "game/ui/PadNavigator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

namespace game::ui {

using platform::Vec2;
using platform::core::GameObject;
using platform::input::Input;
using platform::input::PadAxis;
using platform::input::PadButton;
using platform::ui::Selectable;

namespace {

platform::input::InputSystem& InputService() {
  return platform::core::Engine::Current().System<platform::input::InputSystem>();
}

platform::ui::Rect BoxOf(const Selectable& s) {
  auto* rt = s.gameObject().GetComponent<platform::ui::RectTransform>();
  return rt ? rt->screenRect() : platform::ui::Rect{};
}

// The gap between two spans on one axis (0 when they overlap).
float Gap(float lowA, float highA, float lowB, float highB) {
  // At most one of the differences is positive: spans 0..10 and 25..40 give 25 - 10 = 15, while
  // the other is 0 - 40 = -40.
  return std::max({0.0f, lowB - highA, lowA - highB});
}

}  // namespace

std::vector<Selectable*> PadNavigator::Reachable(GameObject& rootObject) const {
  std::vector<Selectable*> out;
  auto* ui = platform::core::Engine::Current().FindSystem<platform::ui::UiSystem>();
  for (Selectable* s : rootObject.GetComponentsInChildren<Selectable>()) {
    if (!s->isActiveAndEnabled() || !s->IsInteractable()) continue;
    auto* rt = s->gameObject().GetComponent<platform::ui::RectTransform>();
    if (!rt || rt->screenRect().width <= 0.0f || rt->screenRect().height <= 0.0f) continue;
    // Without a UI system the covering test is skipped, and size and state alone decide.
    if (ui) {
      // On top at its centre: nothing drawn over it takes the finger first.
      platform::ui::Graphic* hit = ui->Raycast(rt->screenRect().center());
      // The topmost graphic may be a child of the widget, such as a label on a button, so a hit on
      // a descendant counts as a hit on the widget.
      if (!hit || !(&hit->gameObject() == &s->gameObject() || hit->transform().IsChildOf(s->transform()))) continue;
    }
    out.push_back(s);
  }
  return out;
}

bool PadNavigator::Move(const Vec2& direction, const std::vector<Selectable*>& reachable) {
  Selectable* from = focus_.get();
  if (!from) return false;
  const platform::ui::Rect origin = BoxOf(*from);
  // Expects a direction along one axis, as DirectionHeld gives; a diagonal would be scored as
  // horizontal.
  const bool horizontal = direction.x != 0.0f;
  Selectable* best = nullptr;
  float bestScore = 0.0f;
  for (Selectable* s : reachable) {
    if (s == from) continue;
    const platform::ui::Rect box = BoxOf(*s);
    const Vec2 v = box.center() - origin.center();
    // The dot product is how far the candidate's centre lies ahead in the wanted direction; one
    // unit or less, or behind, rules it out.
    if (v.x * direction.x + v.y * direction.y <= 1.0f) continue;  // not that way
    // Edge to edge: a wide row right below is nearer than a button far
    // below in line with the centre.
    const float along = horizontal ? Gap(origin.xMin(), origin.xMax(), box.xMin(), box.xMax())
                                   : Gap(origin.yMin(), origin.yMax(), box.yMin(), box.yMax());
    const float across = horizontal ? Gap(origin.yMin(), origin.yMax(), box.yMin(), box.yMax())
                                    : Gap(origin.xMin(), origin.xMax(), box.xMin(), box.xMax());
    // Sideways gaps count double and centre distance is little more than a tie-breaker. A row 20
    // below with no sideways gap and centres 300 apart scores 20 + 0 + 3 = 23; a button 5 below
    // but 40 aside, centres 100 apart, scores 5 + 80 + 1 = 86, so the row wins.
    const float score = along + 2.0f * across + 0.01f * glm::length(v);
    if (!best || score < bestScore) {
      best = s;
      bestScore = score;
    }
  }
  if (best) focus_ = platform::core::RefTo(best);
  return best != nullptr;
}

// Sliders match neither cast, so A leaves them alone.
void PadNavigator::Confirm() {
  Selectable* s = focus_.get();
  if (!s) return;
  if (auto* button = dynamic_cast<platform::ui::Button*>(s))
    button->Press();
  else if (auto* toggle = dynamic_cast<platform::ui::Toggle*>(s))
    toggle->SetIsOn(!toggle->isOn());
}

Vec2 PadNavigator::DirectionHeld() const {
  const float threshold = platform::input::kPadPressThreshold;
  const float x = stickNavigates ? Input::GetPadAxisRaw(PadAxis::LeftX) : 0.0f;
  const float y = stickNavigates ? Input::GetPadAxisRaw(PadAxis::LeftY) : 0.0f;
  // Stick up is positive but screen y grows downwards, hence the flipped sign. Vertical is tested
  // first, so a diagonal push counts as up or down and the result never has two axes set.
  if (Input::GetPadButton(PadButton::DpadUp) || y > threshold) return {0, -1};
  if (Input::GetPadButton(PadButton::DpadDown) || y < -threshold) return {0, 1};
  if (Input::GetPadButton(PadButton::DpadLeft) || x < -threshold) return {-1, 0};
  if (Input::GetPadButton(PadButton::DpadRight) || x > threshold) return {1, 0};
  return {0, 0};
}

void PadNavigator::OnFrame() {
  // An empty std::function throws when called, so it is tested before use.
  GameObject* rootObject = root ? root() : nullptr;
  const bool navigating = rootObject && Input::padConnected();
  InputService().SetPadNavigating(navigating);
  if (!navigating) {
    focus_ = {};
    // Forgetting the held direction makes one that is still held when navigation resumes count as
    // a new press, which steps at once.
    held_ = Vec2(0.0f);
    ShowRing(false);
    return;
  }
  const auto reachable = Reachable(*rootObject);
  // A null focus is not in the list either, so this also picks the first focus after navigation
  // starts.
  if (std::find(reachable.begin(), reachable.end(), focus_.get()) == reachable.end())
    focus_ = reachable.empty() ? platform::core::Ref<Selectable>{} : platform::core::RefTo(reachable.front());

  const Vec2 direction = DirectionHeld();
  const float dt = platform::core::Time::unscaledDeltaTime();
  bool step = false;
  // A new direction steps at once and restarts the timing; letting go changes held_ too, but takes
  // no step.
  if (direction != held_) {
    held_ = direction;
    heldFor_ = 0.0f;
    nextRepeat_ = kRepeatDelay;
    step = direction != Vec2(0.0f);
  } else if (direction != Vec2(0.0f)) {
    heldFor_ += dt;
    if (heldFor_ >= nextRepeat_) {
      step = true;
      // The next time is moved on rather than the timer reset, so steps fall at 0, 0.4, 0.55 and
      // 0.7 seconds whatever the frame rate. A long frame still gives one step, and the following
      // frames catch up.
      nextRepeat_ += kRepeatInterval;
    }
  }
  if (step) {
    auto* slider = dynamic_cast<platform::ui::Slider*>(focus_.get());
    // Up and down fall through to Move, so the focus can leave a slider.
    if (slider && direction.y == 0.0f) {
      const float range = slider->maxValue - slider->minValue;
      const float stepSize = slider->wholeNumbers ? 1.0f : range / kSliderSteps;
      slider->SetValue(slider->value() + direction.x * stepSize);
    } else {
      Move(direction, reachable);
    }
  }
  if (Input::GetPadButtonDown(PadButton::A)) Confirm();
  ShowRing(focus_.get() && Input::padIsLastDevice());
}

void PadNavigator::ShowRing(bool show) {
  auto* r = ring.get();
  if (!r) return;
  Selectable* s = focus_.get();
  auto* canvas = ringCanvas.get();
  auto* target = s ? s->gameObject().GetComponent<platform::ui::RectTransform>() : nullptr;
  show = show && canvas && target;
  if (r->gameObject().activeSelf() != show) r->gameObject().SetActive(show);
  if (!show) return;
  const platform::ui::Rect box = target->screenRect();
  // The box is in screen units and sizeDelta in canvas units. At scale 2 a 200 by 80 box becomes
  // 100 by 40, plus 10 on each side: 120 by 60. The lower bound keeps a zero scale from dividing.
  const float scale = std::max(canvas->scaleFactor(), 1e-3f);
  r->anchoredPosition = canvas->ScreenToCanvas(box.center());
  r->sizeDelta = box.size() / scale + Vec2(2.0f * kRingMargin);
}

// OnFrame no longer runs to clear the navigation mode, so it is cleared here, provided an engine
// still exists to ask for the input system.
void PadNavigator::OnDisable() {
  if (platform::core::Engine::HasCurrent()) InputService().SetPadNavigating(false);
  ShowRing(false);
}

}  // namespace game::ui
