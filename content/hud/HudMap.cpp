// The full map (the city picture at the map factor, with the player's
// marker inside it, a zoom slider and a recentre button) and the minimap (a
// masked window whose inner frame turns with the player).
#include "content/hud/HudPalette.h"
#include "content/hud/HudParts.h"
#include "content/scenes/CityParts.h"
#include "content/ui/UiKit.h"
#include "game/localisation/Localizator.h"
#include "game/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Slider.h"

namespace content::hud {

using namespace platform;
using namespace platform::core;
using game::localisation::Localizator;
using game::ui::UIManager;

namespace {

// Size of the city on the ground. If either axis is zero or negative both are replaced, so a 600
// by 0 layout becomes 400 by 400 and the pictures never get an empty or inverted size.
Vec2 WorldSize(const CityLayout& city) {
  Vec2 size = city.worldMax - city.worldMin;
  if (size.x <= 0.0f || size.y <= 0.0f) size = Vec2(400.0f);
  return size;
}

// Dereferences without a check, so it may be used only on objects that have a RectTransform, such
// as those the ui helpers build here.
platform::ui::RectTransform& RectOf(GameObject& o) { return *o.GetComponent<platform::ui::RectTransform>(); }

// Sizes the city picture so that one metre covers unitsPerMetre canvas units; at a factor of 2, a
// 400 metre city would be 800 units wide. Both maps pass the UIManager's own factor, which keeps
// picture and marker positions on one scale. With an image the tint is white and leaves its
// colours alone; without one the panel is a plain ground colour.
platform::ui::Image& Picture(const std::string& name, Transform& parent, const CityLayout& city, float unitsPerMetre) {
  auto& picture = ui::Panel(name, &parent, ui::kCenter, {0, 0}, WorldSize(city) * unitsPerMetre,
                            city.mapImage ? Vec4(1, 1, 1, 1) : palette::kMapGround);
  picture.sprite = city.mapImage;
  return picture;
}

}  // namespace

// Builds the full map and hands the UIManager the picture, marker, slider and panel it works with.
// The panel is hidden last, and its active state is what HudKeys and the pad's focus code read as
// "map open".
void BuildMap(Transform& canvas, UIManager& hud, const CityLayout& city) {
  auto& panel = ui::Panel("Map", &canvas, ui::kStretch, {0, 0}, {0, 0}, palette::Card(0.96f));
  auto& title = ui::Text("MapTitle", &panel.transform(), ui::kTopLeft, {260, -60}, {420, 80},
                         Localizator::GetLoc("Map"), 56, palette::kAccent);
  title.alignment = platform::ui::TextAnchor::MiddleLeft;
  title.bold = true;

  // The view: everything outside it is clipped.
  auto& view = ui::Panel("MapView", &panel.transform(), ui::kStretch, {-80, -20}, {-360, -200}, palette::kMapView);
  view.gameObject().AddComponent<platform::ui::RectMask>();
  auto& picture = Picture("MapImage", view.transform(), city, UIManager::kMapMarkerFactor);
  picture.raycastTarget = false;
  hud.mapImage = RefTo(&RectOf(picture.gameObject()));
  // The marker is a child of the picture, not of the view, so it follows when the picture is moved
  // or scaled and needs only a position within the city.
  auto& marker = ui::Panel("MapPlayerPos", &picture.transform(), ui::kCenter, {0, 0}, {9, 9}, palette::kMapMarker);
  marker.sprite = platform::ui::IconFactory::Get(platform::ui::Icon::Arrow);
  marker.raycastTarget = false;
  hud.mapPlayerPos = RefTo(&RectOf(marker.gameObject()));

  // Zoom on the right.
  auto& zoomTitle = ui::Text("ZoomTitle", &panel.transform(), ui::kRight, {-130, 360}, {200, 50},
                             Localizator::GetLoc("Zoom"), 36, palette::kLight);
  zoomTitle.alignment = platform::ui::TextAnchor::MiddleCenter;
  auto& track = ui::Panel("MapZoom", &panel.transform(), ui::kRight, {-130, 20}, {40, 560}, {1, 1, 1, 0.18f});
  ui::Rounded(track, 18);
  // The slider sits on the track, which is the part that takes touches. Fill and handle have
  // raycastTarget off, so a touch on them reaches the track beneath.
  auto& slider = track.gameObject().AddComponent<platform::ui::Slider>();
  slider.direction = platform::ui::Slider::Direction::BottomToTop;
  slider.minValue = 2.0f;
  slider.maxValue = 20.0f;
  // This area and HandleArea below span the whole track and give the fill and the handle a parent
  // of full height to be placed in.
  auto& fillArea = ui::Rect("FillArea", &track.transform(), ui::kStretch, {0, 0}, {0, 0});
  auto& fill = ui::Panel("Fill", &fillArea.transform(), ui::kStretch, {0, 0}, {0, 0}, {1.0f, 0.71f, 0.16f, 0.9f});
  ui::Rounded(fill, 18);
  fill.raycastTarget = false;
  slider.fillRect = RefTo(&RectOf(fill.gameObject()));
  auto& handleArea = ui::Rect("HandleArea", &track.transform(), ui::kStretch, {0, 0}, {0, 0});
  auto& handle = ui::Panel("Handle", &handleArea.transform(), ui::kCenter, {0, 0}, {90, 90}, palette::kWhite);
  handle.sprite = platform::ui::Shapes::Circle(128);
  handle.raycastTarget = false;
  slider.handleRect = RefTo(&RectOf(handle.gameObject()));
  // Sets the starting zoom without telling listeners, so no zoom change is handled while the map
  // is still being built. It comes after the range and the two rects are in place.
  slider.SetValueWithoutNotify(UIManager::kMapZoom);
  hud.mapZSlider = RefTo(&slider);

  IconButton("LocateButton", panel.transform(), ui::kBottomRight, {-130, 200}, 120, platform::ui::Icon::MapPin,
             palette::kMapMarker, OnHud(hud, [](UIManager& h) { h.LocatePlayerOnMap(); }));
  CaptionButton("MapClose", panel.transform(), ui::kTopRight, {-150, -70}, {220, 90}, Localizator::GetLoc("Close"),
                palette::kLight, OnHud(hud, [](UIManager& h) { h.OpenMap(false); }));
  auto& hint = ui::Text("MapHint", &panel.transform(), ui::kBottom, {-140, 45}, {1200, 44},
                        Localizator::GetLoc("Map Hint"), 28, platform::ui::colors::kTextDim);
  hint.alignment = platform::ui::TextAnchor::MiddleCenter;
  panel.gameObject().SetActive(false);
  hud.Map = RefTo(&panel.gameObject());
}

// The nesting matters: the frame is the tap target, the window inside it clips, the anchor turns,
// and the picture hangs from the anchor. Turning the anchor thus swings the map about the window's
// centre while frame and label stay level.
void BuildMiniMap(Transform& canvas, UIManager& hud, const CityLayout& city) {
  auto& frame = ui::Panel("MiniMapFrame", &canvas, ui::kTopLeft, {185, -245}, {290, 290}, palette::Backing(0.7f));
  ui::Rounded(frame, 30);
  frame.gameObject().AddComponent<platform::ui::Button>().onClick.AddListener(
      OnHud(hud, [](UIManager& h) { h.OpenMap(true); }));
  // 290 - 16 leaves a 274 unit window, so 8 units of the frame show as a border on each side.
  auto& window = ui::Rect("MiniMapWindow", &frame.transform(), ui::kStretch, {0, 0}, {-16, -16});
  window.AddComponent<platform::ui::RectMask>();
  // Serves as a pivot only; its size of 10 does not limit the picture, which is centred on it at
  // its own size. Clipping is left to the window.
  auto& rotation = ui::Rect("MiniMapRotAnchor", &window.transform(), ui::kCenter, {0, 0}, {10, 10});
  hud.miniMapRotAnchor = RefTo(&RectOf(rotation));
  auto& picture = Picture("MiniMap", rotation.transform(), city, UIManager::kMiniMapFactor);
  hud.miniMap = RefTo(&RectOf(picture.gameObject()));
  // A child of the window rather than of the turning anchor, so the arrow keeps its place and
  // heading while the map moves beneath it.
  auto& arrow = ui::Panel("MiniMapPlayer", &window.transform(), ui::kCenter, {0, 0}, {34, 34}, palette::kMapMarker);
  arrow.sprite = platform::ui::IconFactory::Get(platform::ui::Icon::Arrow);
  arrow.raycastTarget = false;
  auto& label = ui::Text("MiniMapLabel", &frame.transform(), ui::kBottom, {0, 24}, {260, 34},
                         Localizator::GetLoc("Map"), 26);
  label.alignment = platform::ui::TextAnchor::MiddleCenter;
  label.shadow = true;
  label.raycastTarget = false;
}

}  // namespace content::hud
