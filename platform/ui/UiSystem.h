#pragma once
// The UI's part of the frame. Pointers are fed in screen pixels (origin top
// left) by the app or the input layer through PointerDown / PointerMove /
// PointerUp; they are queued and dispatched at the start of the next frame
// (BeginFrame, after a fresh layout), so every widget handler runs before
// the frame's first-frame and per-frame steps. After every OnAfterFrame
// (UpdateVisibility) every active canvas is laid out and the draw list is
// rebuilt for the renderer's Draw.
//
// Pointer ids: touches use their own ids (>= 0) and stop hovering when
// lifted; the mouse is kMousePointer and keeps hovering while it moves.
// See PointerHandler.h for what a widget receives.
#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/LayoutPass.h"

#include <map>
#include <vector>

namespace platform::core {
class Engine;
class GameObject;
}  // namespace platform::core

namespace platform::ui {

class Canvas;
class Graphic;

class UiSystem : public core::EngineSystem {
 public:
  static constexpr int kMousePointer = -1;

  explicit UiSystem(core::Engine& engine) : engine_(engine) {}
  // After input devices have been polled.
  int priority() const override { return 100; }

  void BeginFrame(float unscaledDeltaTime) override;
  void UpdateVisibility() override;

  // ---- pointers (screen pixels, origin top left, y down) ----
  void PointerDown(int pointerId, const Vec2& position);
  void PointerMove(int pointerId, const Vec2& position);
  void PointerUp(int pointerId, const Vec2& position);
  // The pointer went away without a release (focus lost): up, no click.
  void PointerCancel(int pointerId);
  // True while the pointer is over a pointer target, or while it is held
  // after being pressed on one (a drag that began on a button stays on UI).
  bool IsPointerOverUi(int pointerId) const;
  bool IsScreenPointOverUi(const Vec2& position) const;
  // The topmost pointer target under a screen point, as of the last layout.
  Graphic* Raycast(const Vec2& position) const;

  // ---- drawing ----
  const DrawList& drawList() const { return drawList_; }
  // Lays out and rebuilds the draw list now (tests, screenshots).
  void Rebuild();
  // Dispatches the queued pointer events now (after a fresh layout).
  void DispatchPointers();

  // Canvases announce themselves when enabled.
  void Register(Canvas& canvas);
  // The list is the system's own, refilled by each call: valid until the next.
  const std::vector<Canvas*>& ActiveCanvases() const;

 private:
  enum class Kind { Down, Move, Up, Cancel };
  struct Queued {
    Kind kind;
    int id;
    Vec2 position;
  };
  struct Pointer {
    Vec2 latest{0.0f};    // position as fed (before dispatch)
    Vec2 position{0.0f};  // position as dispatched
    Vec2 pressPosition{0.0f};
    bool down = false;
    bool pressedOnUi = false;
    core::Ref<core::GameObject> pressTarget;
    core::Ref<core::GameObject> hover;
  };

  void Dispatch(const Queued& e);
  void UpdateHover(int id, Pointer& p, const Vec2& delta);
  core::GameObject* TargetAt(const Vec2& position) const;

  core::Engine& engine_;
  std::vector<core::Ref<Canvas>> canvases_;
  mutable std::vector<Canvas*> activeCanvases_;  // what ActiveCanvases() hands out
  DrawList drawList_;
  std::vector<HitEntry> hits_;
  UiGeometry scratch_;
  std::vector<Queued> queue_;
  std::map<int, Pointer> pointers_;
};

}  // namespace platform::ui
