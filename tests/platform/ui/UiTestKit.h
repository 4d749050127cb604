#pragma once
// Fixture for UI tests: a fresh engine with a screen of a chosen size and
// small builders for canvases, rectangles and widgets.
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

namespace ui_test {

using platform::Vec2;
namespace core = platform::core;
namespace ui = platform::ui;

// Records the pointer events it receives, as "name:Event".
class PointerRecorder : public core::Component, public ui::PointerHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void Add(const char* what) {
    if (log) log->push_back(gameObject().name() + ":" + what);
  }
  void OnPointerEnter(const ui::PointerEvent&) override { Add("Enter"); }
  void OnPointerExit(const ui::PointerEvent&) override { Add("Exit"); }
  void OnPointerDown(const ui::PointerEvent&) override { Add("Down"); }
  void OnPointerDrag(const ui::PointerEvent&) override { Add("Drag"); }
  void OnPointerUp(const ui::PointerEvent&) override { Add("Up"); }
  void OnPointerClick(const ui::PointerEvent&) override { Add("Click"); }
};

class UiTest : public testing_support::TestWorld {
 protected:
  UiTest() { SetScreen(1920, 1080); }

  ui::UiSystem& system() { return engine().System<ui::UiSystem>(); }
  void SetScreen(int w, int h) {
    engine().device().screenWidth = w;
    engine().device().screenHeight = h;
  }
  ui::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    auto& o = engine().CreateObject(name);
    auto& c = o.AddComponent<ui::Canvas>();
    c.sortOrder = sortOrder;
    return c;
  }
  ui::RectTransform& MakeRect(const std::string& name, core::Transform* parent, Vec2 anchorMin, Vec2 anchorMax,
                              Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    auto& o = engine().CreateObject(name, parent);
    auto& rt = o.AddComponent<ui::RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    rt.pivot = pivot;
    return rt;
  }
  // A centred rectangle with a plain image.
  ui::Image& MakeImage(const std::string& name, core::Transform* parent, Vec2 position, Vec2 size) {
    auto& rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return rt.gameObject().AddComponent<ui::Image>();
  }
  // Screen point of a canvas point on the current screen (scale 1 at 1920x1080).
  Vec2 Screen(Vec2 canvasPoint) const { return {960.0f + canvasPoint.x, 540.0f - canvasPoint.y}; }
  void Tap(Vec2 screen, int id = 0) {
    system().PointerDown(id, screen);
    system().PointerUp(id, screen);
    Step();
  }
};

}  // namespace ui_test
