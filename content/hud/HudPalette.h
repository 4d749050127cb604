#pragma once
// The HUD's colours, in one place: every HUD builder takes its tints from
// here so the panels, buttons and texts read as one set.
#include "platform/core/Math.h"

namespace content::hud::palette {

using platform::Vec4;

// Translucent backings over the view: status panels, round buttons, frames.
constexpr Vec4 Backing(float alpha) {
  return {0.05f, 0.07f, 0.1f, alpha};
}
// Opaque-ish cards the panels are laid on (pause, tutorial, map).
constexpr Vec4 Card(float alpha) {
  return {0.08f, 0.10f, 0.14f, alpha};
}

constexpr Vec4 kWhite{1, 1, 1, 1};
constexpr Vec4 kLight{0.85f, 0.88f, 0.95f, 1};  // captions and icons
constexpr Vec4 kAccent{1.0f, 0.71f, 0.16f, 1};  // titles, the shop's buttons
constexpr Vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};    // the veil behind a panel
constexpr Vec4 kMoney{0.45f, 1.0f, 0.5f, 1};
constexpr Vec4 kPickup{0.45f, 0.95f, 0.55f, 1};
constexpr Vec4 kDrive{0.35f, 0.75f, 1.0f, 1};
constexpr Vec4 kDriveIcon{0.08f, 0.08f, 0.1f, 1};
constexpr Vec4 kStar{1, 0.82f, 0.2f, 1};
constexpr Vec4 kSlowMoCaption{1, 0.92f, 0.02f, 1};
constexpr Vec4 kHealth{0.9f, 0.18f, 0.2f, 1};
constexpr Vec4 kFire{0.85f, 0.2f, 0.2f, 0.75f};
constexpr Vec4 kFps{0.6f, 1.0f, 0.6f, 1};
constexpr Vec4 kHurtFlash{0.85f, 0.05f, 0.05f, 0.0f};  // faded in by HudEffects
constexpr Vec4 kGameOver{0.95f, 0.15f, 0.12f, 1};
constexpr Vec4 kMapGround{0.36f, 0.48f, 0.28f, 1};
constexpr Vec4 kMapView{0.1f, 0.14f, 0.1f, 1};
constexpr Vec4 kMapMarker{1.0f, 0.25f, 0.2f, 1};

}  // namespace content::hud::palette
