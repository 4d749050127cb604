#include "game/ui/TouchLayoutEditor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/localisation/Localizator.h"
#include "game/ui/HudArrangement.h"
#include "game/ui/TouchLayoutRules.h"
#include "game/ui/TouchLayoutView.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace game::ui {

using platform::Vec2;
using platform::core::GameObject;

namespace {

// Rounds to the nearest whole percent, so 0.996 reads "100 %" where a plain cast would give 99.
std::string Percent(float share) {
  return std::to_string(static_cast<int>(std::lround(share * 100.0f))) + " %";
}

constexpr platform::Vec4 kIdle{0.85f, 0.88f, 0.95f, 0.45f};
constexpr platform::Vec4 kChosen{0.98f, 0.72f, 0.20f, 0.75f};

}  // namespace

void TouchLayoutEditor::OnFirstFrame() {
  // The listeners capture this Ref and ask it again at each call, so an event that comes when the
  // editor is gone does nothing.
  auto self = MakeRef<TouchLayoutEditor>();
  if (auto* s = hudScaleSlider.get())
    s->onValueChanged.AddListener([self](float v) {
      if (auto* e = self.get()) e->SetHudScale(v);
    });
  if (auto* s = sizeSlider.get())
    s->onValueChanged.AddListener([self](float v) {
      if (auto* e = self.get()) e->SetSize(v);
    });
  if (auto* t = leftHandedToggle.get())
    t->onValueChanged.AddListener([self](bool on) {
      if (auto* e = self.get()) e->SetLeftHanded(on);
    });
  auto click = [self](platform::ui::Button* button, void (TouchLayoutEditor::*action)()) {
    if (button)
      button->onClick.AddListener([self, action] {
        if (auto* e = self.get()) (e->*action)();
      });
  };
  click(resetButton.get(), &TouchLayoutEditor::Reset);
  click(doneButton.get(), &TouchLayoutEditor::Close);
  if (auto* b = footButton.get())
    b->onClick.AddListener([self] {
      if (auto* e = self.get()) e->ShowSet(TouchSet::Foot);
    });
  if (auto* b = carButton.get())
    b->onClick.AddListener([self] {
      if (auto* e = self.get()) e->ShowSet(TouchSet::Car);
    });
}

void TouchLayoutEditor::Open() {
  layout_ = TouchLayout::Stored();
  if (auto* r = root.get()) r->SetActive(true);
  ShowSet(TouchSet::Foot);
}

void TouchLayoutEditor::Close() {
  // Ends the gesture first: with dragging_ empty, Drag returns at once if a finger is still moving
  // while the editor closes.
  dragging_.clear();
  pinchFinger_ = -1;
  Store();
  if (auto* r = root.get()) r->SetActive(false);
}

bool TouchLayoutEditor::isOpen() const {
  auto* r = root.get();
  return r && r->activeSelf();
}

void TouchLayoutEditor::ShowSet(TouchSet set) {
  set_ = set;
  if (auto* v = view.get()) {
    if (auto* foot = v->footSet.get()) foot->SetActive(set == TouchSet::Foot);
    if (auto* car = v->carSet.get()) car->SetActive(set == TouchSet::Car);
  }
  const auto& controls = TouchLayout::Controls();
  auto first = std::find_if(controls.begin(), controls.end(), [set](const TouchControl& c) { return c.set == set; });
  // The first control of the set in Controls() order becomes the chosen one. With none, selected_
  // is empty, and SetSize and MoveSelectedBy return false.
  selected_ = first != controls.end() ? first->key : "";
  Relayout();
}

void TouchLayoutEditor::Select(const std::string& key) {
  const TouchControl* c = TouchLayout::Find(key);
  // An unknown key or one of the other set leaves the choice as it was; BeginDrag compares
  // selected_ with its key afterwards to notice this.
  if (!c || c->set != set_) return;
  selected_ = key;
  ShowValues();
}

Vec2 TouchLayoutEditor::ToUnits(Vec2 screen) const {
  auto* v = view.get();
  auto* c = v ? v->canvas.get() : nullptr;
  if (!c) return screen;
  // Moves the origin from the canvas centre to the bottom left corner, where the boxes of
  // TouchLayoutRules are measured from. On a 1920 x 1080 canvas the point (0, 0) becomes (960,
  // 540).
  return c->ScreenToCanvas(screen) + c->size() * 0.5f;
}

void TouchLayoutEditor::BeginDrag(const std::string& key, Vec2 screen, int finger) {
  if (!dragging_.empty()) {
    // A second finger anywhere while one drags: the pinch sizes the chosen
    // control from the two fingers' distance.
    if (finger == dragFinger_ || pinchFinger_ >= 0) return;
    pinchFinger_ = finger;
    pinchAt_ = screen;
    // At least one pixel, because Drag divides by this distance.
    pinchFrom_ = std::max(glm::length(pinchAt_ - dragAt_), 1.0f);
    // The size at the start is kept, so Drag works each size out from it and the steps don't add
    // up: fingers going from 200 to 300 pixels apart turn 1.0 into 1.5, before the limits.
    pinchScale_ = selectedSize();
    return;
  }
  if (key.empty()) return;  // a finger on the backdrop alone does nothing
  Select(key);
  if (selected_ != key) return;
  auto* v = view.get();
  auto* c = v ? v->canvas.get() : nullptr;
  if (!c) return;
  // Keeps the control from jumping to centre itself under the finger. With the centre at (300,
  // 200) and the finger at (280, 210), grab_ is (20, -10); a finger at (380, 210) then asks for
  // (400, 200). The box comes from Resolve because a control may have no placement, or one that
  // was turned down.
  for (const PlacedControl& p : TouchLayoutRules::Resolve(layout_, set_, c->size()))
    if (key == p.control->key) grab_ = p.box.centre - ToUnits(screen);
  // A non-empty dragging_ marks the gesture as running, so it is set after every early return
  // above.
  dragging_ = key;
  dragFinger_ = finger;
  dragAt_ = screen;
}

void TouchLayoutEditor::Drag(const std::string& key, Vec2 screen, int finger) {
  if (dragging_.empty()) return;
  // During a pinch a move of either finger changes the size; the first finger stops moving the
  // control.
  if (pinchFinger_ >= 0 && (finger == pinchFinger_ || finger == dragFinger_)) {
    (finger == pinchFinger_ ? pinchAt_ : dragAt_) = screen;
    const float distance = glm::length(pinchAt_ - dragAt_);
    const float scale = std::clamp(pinchScale_ * distance / pinchFrom_, TouchLayout::kMinControlScale,
                                   TouchLayout::kMaxControlScale);
    // A zero move keeps the centre and changes the size alone. A refusal ends neither the pinch
    // nor its starting values, so a later distance can still be accepted.
    if (!MoveSelectedBy(Vec2(0.0f), scale)) return;
    ShowValues();
    return;
  }
  if (key != dragging_ || finger != dragFinger_) return;
  dragAt_ = screen;
  // The result may be ignored: a refused step leaves the control at its last allowed place. As the
  // target comes from the finger and not from that place, the control catches up as soon as the
  // finger reaches a free spot.
  Place(key, ToUnits(screen) + grab_, selectedSize());
}

void TouchLayoutEditor::EndDrag(const std::string& key, int finger) {
  if (finger == pinchFinger_) {
    // Lifting the second finger ends the pinch without storing; the new size is stored when the
    // first finger lifts.
    pinchFinger_ = -1;
    // The dragging finger carries on from where the control is now.
    auto* v = view.get();
    auto* c = v ? v->canvas.get() : nullptr;
    if (c)
      for (const PlacedControl& p : TouchLayoutRules::Resolve(layout_, set_, c->size()))
        if (dragging_ == p.control->key) grab_ = p.box.centre - ToUnits(dragAt_);
    return;
  }
  if (key != dragging_ || finger != dragFinger_) return;
  // The first finger's lift ends a pinch as well, and later moves of the second finger find
  // dragging_ empty.
  dragging_.clear();
  pinchFinger_ = -1;
  Store();
}

bool TouchLayoutEditor::SetSize(float scale) {
  if (selected_.empty()) return false;
  auto* v = view.get();
  auto* c = v ? v->canvas.get() : nullptr;
  if (!c) return false;
  scale = std::clamp(scale, TouchLayout::kMinControlScale, TouchLayout::kMaxControlScale);
  Vec2 centre(0.0f);
  // The size changes about the centre the control is shown at, so one still at its designed place
  // gets a placement here with the same centre, unless the screen edge pushes it in.
  for (const PlacedControl& p : TouchLayoutRules::Resolve(layout_, set_, c->size()))
    if (selected_ == p.control->key) centre = p.box.centre;
  const bool done = Place(selected_, centre, scale);
  if (done) Store();
  ShowValues();  // a refused size puts the slider back
  return done;
}

bool TouchLayoutEditor::Place(const std::string& key, Vec2 centre, float scale) {
  const TouchControl* control = TouchLayout::Find(key);
  auto* v = view.get();
  auto* c = v ? v->canvas.get() : nullptr;
  if (!control || !c) return false;
  const Vec2 screen = c->size();
  ControlBox box{centre, control->size * scale};
  // Moved inside the screen before the tests, since the shift itself may push the box onto a
  // neighbour.
  box = TouchLayoutRules::KeptOnScreen(box, screen);
  std::vector<ControlBox> others = HudArrangement::Boxes(screen, layout_.leftHanded);
  // The control's own present box is left out; otherwise nearly every small move would be refused
  // for covering it.
  for (const PlacedControl& p : TouchLayoutRules::Resolve(layout_, control->set, screen))
    if (key != p.control->key) others.push_back(p.box);
  if (TouchLayoutRules::Crowds(box, others)) return false;
  if (auto* bar = toolBar.get()) {
    const platform::ui::Rect r = bar->screenRect();  // y down
    // With y down, the bar's yMax is its lower edge, so it goes into the low corner of a box
    // measured with y up.
    const Vec2 low = ToUnits({r.xMin(), r.yMax()}), high = ToUnits({r.xMax(), r.yMin()});
    const ControlBox barBox{(low + high) * 0.5f, high - low};
    if (TouchLayoutRules::OverlapShare(box, barBox) > 0.0f) return false;
  }
  layout_.placed[key] = TouchLayoutRules::PlacementOf(*control, box, screen, layout_.leftHanded);
  // PlacementOf reads the scale from the box width, which KeptOnScreen may have shrunk, so the
  // scale asked for is written over it.
  layout_.placed[key].scale = std::clamp(scale, TouchLayout::kMinControlScale, TouchLayout::kMaxControlScale);
  Relayout();
  return true;
}

bool TouchLayoutEditor::MoveSelectedBy(Vec2 units, float scale) {
  if (selected_.empty()) return false;
  auto* v = view.get();
  auto* c = v ? v->canvas.get() : nullptr;
  if (!c) return false;
  // Starts from the box as resolved, so repeated small steps add to the place on show. Nothing is
  // stored here; the caller does that when the move ends.
  for (const PlacedControl& p : TouchLayoutRules::Resolve(layout_, set_, c->size()))
    if (selected_ == p.control->key) return Place(selected_, p.box.centre + units, scale > 0.0f ? scale : selectedSize());
  return false;
}

float TouchLayoutEditor::selectedSize() const {
  auto it = layout_.placed.find(selected_);
  return it != layout_.placed.end() ? it->second.scale : 1.0f;
}

void TouchLayoutEditor::SetHudScale(float scale) {
  layout_.hudScale = std::clamp(scale, TouchLayout::kMinHudScale, TouchLayout::kMaxHudScale);
  Relayout();
  Store();
}

void TouchLayoutEditor::SetLeftHanded(bool on) {
  // The placements need no rewriting: they are kept as for the right hand and PlacedBox flips them
  // when read, so a centre at 0.2 of the width is drawn at 0.8.
  layout_.leftHanded = on;
  Relayout();
  Store();
}

void TouchLayoutEditor::Reset() {
  layout_ = TouchLayout{};
  Relayout();
  Store();
}

void TouchLayoutEditor::Relayout() {
  if (auto* v = view.get()) {
    v->Apply(layout_);
    for (const TouchControl& c : TouchLayout::Controls())
      if (GameObject* o = v->ControlObject(c))
        if (auto* image = o->GetComponent<platform::ui::Image>()) image->color = selected_ == c.key ? kChosen : kIdle;
  }
  ShowValues();
}

void TouchLayoutEditor::ShowValues() {
  float size = 1.0f;
  if (auto it = layout_.placed.find(selected_); it != layout_.placed.end()) size = it->second.scale;
  // The setters without notification matter: a notifying one would call the listeners from
  // OnFirstFrame, which come back here through Relayout.
  if (auto* s = hudScaleSlider.get()) s->SetValueWithoutNotify(layout_.hudScale);
  if (auto* l = hudScaleText.get()) l->SetText(Percent(layout_.hudScale));
  if (auto* s = sizeSlider.get()) s->SetValueWithoutNotify(size);
  if (auto* l = sizeText.get()) l->SetText(Percent(size));
  if (auto* t = leftHandedToggle.get()) t->SetIsOnWithoutNotify(layout_.leftHanded);
  if (auto* l = selectedText.get()) {
    const TouchControl* c = TouchLayout::Find(selected_);
    l->SetText(c ? localisation::Localizator::GetLoc(c->captionKey) : "");
  }
}

void TouchLayoutEditor::Store() {
  layout_.Store();
}

}  // namespace game::ui
