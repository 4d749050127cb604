/*
 * Composes the menu's labels, buttons, check boxes and sliders from plain panels and text, and
 * draws their pictures in code. Each builder puts the interactive component on the outermost
 * panel, which is the hit area, and turns raycasts off on the picture parts inside it, so a press
 * on an icon or a handle still reaches that component. The pictures are made on first use and then
 * shared by every widget that asks for them.
 */
#include "content/menu/MenuWidgets.h"

#include "game/localisation/TextLocalize.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShapeSdf.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace content::menu {

using namespace platform;
using namespace platform::core;
using platform::ui::Shapes;
namespace sdf = platform::ui::sdf;

namespace {
// Shapes are described in unit coordinates, so this number sets only how finely they are drawn,
// not their proportions.
constexpr int kPictureSize = 128;

ImagePtr Picture(const char* name, const std::function<float(Vec2)>& distance) {
  return Shapes::FromUnitDistance(name, kPictureSize, distance);
}
}  // namespace

// The key doubles as the first text, and TextLocalize replaces it on its first frame. Text written
// to the label before that frame would be lost, so a caption that code fills in itself should come
// from ui::Text.
platform::ui::Label& LocText(const std::string& name, Transform* parent, ui::Anchors anchors, Vec2 position, Vec2 size,
                             const std::string& key, float fontSize, Vec4 color) {
  auto& label = ui::Text(name, parent, anchors, position, size, key, fontSize, color);
  label.gameObject().AddComponent<game::localisation::TextLocalize>().localizeKey = key;
  return label;
}

// All inner measures derive from the button's height, so one builder serves every size. A null
// icon makes no icon child and centres the caption.
platform::ui::Button& MenuButton(const std::string& name, Transform* parent, ui::Anchors anchors, Vec2 position,
                                 Vec2 size, const std::string& key, Vec4 color, Vec4 textColor, ImagePtr icon) {
  auto& bg = ui::Panel(name, parent, anchors, position, size, color);
  ui::Rounded(bg, 22);
  auto& button = bg.gameObject().AddComponent<platform::ui::Button>();
  button.targetGraphic = RefTo<platform::ui::Graphic>(&bg);
  // A height of 130 gives a pad of 39, an icon of 67.6 and, further down, a caption size of 52.
  float pad = size.y * 0.30f;
  float iconSize = size.y * 0.52f;
  if (icon) {
    auto& img = ui::Panel(name + "Icon", &bg.transform(), {{0, 0.5f}, {0, 0.5f}}, {pad + iconSize * 0.5f, 0},
                          {iconSize, iconSize}, textColor);
    img.sprite = icon;
    img.preserveAspect = true;
    img.raycastTarget = false;
  }
  // With an icon the caption begins after pad, icon and pad: 39 + 67.6 + 39 = 145.6 for a height
  // of 130. A stretched label is narrowed by that much and moved right by half of it, which shifts
  // its left edge by 145.6 and leaves its right edge on the button's.
  float textLeft = icon ? pad * 2.0f + iconSize : pad;
  auto& label = LocText(name + "Label", &bg.transform(), ui::kStretch, {textLeft * 0.5f, 0}, {-textLeft, 0}, key,
                        size.y * 0.40f, textColor);
  label.alignment = icon ? platform::ui::TextAnchor::MiddleLeft : platform::ui::TextAnchor::MiddleCenter;
  label.bold = true;
  return button;
}

platform::ui::Button& RoundIconButton(const std::string& name, Transform* parent, ui::Anchors anchors, Vec2 position,
                                      float diameter, Vec4 color, ImagePtr icon) {
  auto& bg = ui::Panel(name, parent, anchors, position, {diameter, diameter}, color);
  bg.sprite = Shapes::Circle(128);
  auto& button = bg.gameObject().AddComponent<platform::ui::Button>();
  button.targetGraphic = RefTo<platform::ui::Graphic>(&bg);
  // At 0.58 of the diameter, the icon's half diagonal is about 0.41 of it, below the radius of
  // 0.5, so even a picture that fills its corners stays inside the circle.
  auto& img = ui::Panel(name + "Icon", &bg.transform(), ui::kCenter, {0, 0}, {diameter * 0.58f, diameter * 0.58f},
                        platform::ui::colors::kText);
  img.sprite = std::move(icon);
  img.preserveAspect = true;
  img.raycastTarget = false;
  return button;
}

platform::ui::Toggle& CheckBox(const std::string& name, Transform* parent, ui::Anchors anchors, Vec2 position,
                               const std::string& key) {
  // The whole row is the hit area; the box sits at its left.
  auto& row = ui::Panel(name, parent, anchors, position, {440, 76}, {0, 0, 0, 0});
  // The Toggle sits on the wide row, while the box is the graphic it tints and the check mark the
  // one that shows its state.
  auto& toggle = row.gameObject().AddComponent<platform::ui::Toggle>();
  auto& box = ui::Panel(name + "Box", &row.transform(), {{0, 0.5f}, {0, 0.5f}}, {38, 0}, {64, 64},
                        platform::ui::colors::kPanelLight);
  ui::Rounded(box, 14);
  toggle.targetGraphic = RefTo<platform::ui::Graphic>(&box);
  auto& check =
      ui::Panel(name + "Check", &box.transform(), ui::kCenter, {0, 0}, {48, 48}, platform::ui::colors::kAccent);
  check.sprite = CheckMarkPicture();
  check.raycastTarget = false;
  toggle.graphic = RefTo<platform::ui::Graphic>(&check);
  // Starts 104 from the row's left edge, clear of the box, which ends at 38 + 32 = 70.
  auto& label =
      LocText(name + "Label", &row.transform(), ui::kStretch, {52, 0}, {-104, 0}, key, 34, platform::ui::colors::kText);
  label.alignment = platform::ui::TextAnchor::MiddleLeft;
  // Comes after both graphics are assigned, so the check mark agrees with the toggle's value
  // before anyone touches it.
  toggle.RefreshLook();
  return toggle;
}

// Builds the slider at its lowest value. Callers add their listeners afterwards and fill in any
// value caption themselves.
platform::ui::Slider& MenuSlider(const std::string& name, Transform* parent, ui::Anchors anchors, Vec2 position,
                                 float width, float minValue, float maxValue, bool wholeNumbers) {
  // A taller transparent hit area around a thin track.
  auto& area = ui::Panel(name, parent, anchors, position, {width, 64}, {0, 0, 0, 0});
  auto& slider = area.gameObject().AddComponent<platform::ui::Slider>();
  // The range has to be in place before the value is set at the end, since a value only has
  // meaning within it.
  slider.minValue = minValue;
  slider.maxValue = maxValue;
  slider.wholeNumbers = wholeNumbers;
  // The handle's parent is the track the value runs along.
  auto& track = ui::Panel(name + "Track", &area.transform(), {{0, 0.5f}, {1, 0.5f}}, {0, 0}, {0, 14},
                          platform::ui::colors::kPanelLight);
  // Half the track's height of 14, which makes its ends fully round.
  ui::Rounded(track, 7);
  track.raycastTarget = false;
  auto& fill =
      ui::Panel(name + "Fill", &track.transform(), {{0, 0}, {0, 1}}, {0, 0}, {0, 0}, platform::ui::colors::kAccent);
  ui::Rounded(fill, 7);
  fill.raycastTarget = false;
  auto& handle = ui::Panel(name + "Handle", &track.transform(), {{0, 0.5f}, {0, 0.5f}}, {0, 0}, {44, 44},
                           platform::ui::colors::kText);
  handle.sprite = Shapes::Circle(96);
  handle.raycastTarget = false;
  slider.fillRect = RefTo(fill.gameObject().GetComponent<platform::ui::RectTransform>());
  slider.handleRect = RefTo(handle.gameObject().GetComponent<platform::ui::RectTransform>());
  slider.targetGraphic = RefTo<platform::ui::Graphic>(&handle);
  // Set last, when the fill and handle Refs exist, so the value has parts to be shown with.
  slider.SetValueWithoutNotify(minValue);
  return slider;
}

// ---- pictures (unit square, y up, negative inside) ----

ImagePtr CheckMarkPicture() {
  // The static is filled on the first call, and later calls return the same image, so changing its
  // pixels would change every widget using it. The two strokes share the point (-0.18, -0.45),
  // which closes the corner of the mark.
  static ImagePtr p = Picture("MenuCheck", [](Vec2 q) {
    return sdf::Unite(sdf::Segment(q, {-0.62f, 0.02f}, {-0.18f, -0.45f}, 0.15f),
                      sdf::Segment(q, {-0.18f, -0.45f}, {0.66f, 0.52f}, 0.15f));
  });
  return p;
}

ImagePtr MicroblogPicture() {
  static ImagePtr p = Picture("MenuMicroblog", [](Vec2 q) {
    float bubble = sdf::Box(q, {0, 0.12f}, {0.78f, 0.55f}, 0.32f);
    float tail = sdf::Polygon(q, {{-0.45f, -0.3f}, {-0.05f, -0.3f}, {-0.6f, -0.85f}});
    float lines = sdf::Unite(sdf::Segment(q, {-0.42f, 0.3f}, {0.42f, 0.3f}, 0.07f),
                             sdf::Segment(q, {-0.42f, -0.02f}, {0.18f, -0.02f}, 0.07f));
    // The lines are cut out rather than drawn, so the button's colour shows through them. The tail
    // starts at y -0.3, above the bubble's lower edge at 0.12 - 0.55 = -0.43, so the two join
    // without a gap.
    return sdf::Subtract(sdf::Unite(bubble, tail), lines);
  });
  return p;
}

ImagePtr VideoPicture() {
  static ImagePtr p = Picture("MenuVideo", [](Vec2 q) {
    float screen = sdf::Box(q, {0, 0}, {0.86f, 0.6f}, 0.26f);
    float play = sdf::Polygon(q, {{-0.24f, 0.32f}, {-0.24f, -0.32f}, {0.36f, 0.0f}});
    return sdf::Subtract(screen, play);
  });
  return p;
}

ImagePtr PhotosPicture() {
  static ImagePtr p = Picture("MenuPhotos", [](Vec2 q) {
    // Shell keeps only a band along the outline, so the body and the lens are rings and not filled
    // shapes.
    float body = sdf::Shell(sdf::Box(q, {0, 0}, {0.72f, 0.72f}, 0.26f), 0.09f);
    float lens = sdf::Shell(sdf::Circle(q, {0, 0}, 0.3f), 0.09f);
    float dot = sdf::Circle(q, {0.44f, 0.44f}, 0.08f);
    return sdf::Unite({body, lens, dot});
  });
  return p;
}

ImagePtr ClosePicture() {
  // Shared by the Exit button and the settings panel's close button; a change here shows on both.
  static ImagePtr p = Picture("MenuClose", [](Vec2 q) {
    return sdf::Unite(sdf::Segment(q, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.13f),
                      sdf::Segment(q, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.13f));
  });
  return p;
}

ImagePtr TrashPicture() {
  static ImagePtr p = Picture("MenuTrash", [](Vec2 q) {
    float lid = sdf::Box(q, {0, 0.56f}, {0.62f, 0.07f}, 0.04f);
    float handle = sdf::Box(q, {0, 0.7f}, {0.2f, 0.08f}, 0.04f);
    // The bin's top at 0.42 stays below the lid's lower edge at 0.56 - 0.07 = 0.49, which leaves a
    // thin gap between them.
    float bin = sdf::Polygon(q, {{-0.5f, 0.42f}, {0.5f, 0.42f}, {0.4f, -0.8f}, {-0.4f, -0.8f}});
    float slots = sdf::Unite({sdf::Segment(q, {-0.2f, 0.22f}, {-0.17f, -0.6f}, 0.05f),
                              sdf::Segment(q, {0.0f, 0.22f}, {0.0f, -0.6f}, 0.05f),
                              sdf::Segment(q, {0.2f, 0.22f}, {0.17f, -0.6f}, 0.05f)});
    // The slots are taken from the bin before the parts are joined, so they cannot cut into the
    // lid or its handle.
    return sdf::Unite({lid, handle, sdf::Subtract(bin, slots)});
  });
  return p;
}

ImagePtr MailPicture() {
  static ImagePtr p = Picture("MenuMail", [](Vec2 q) {
    float body = sdf::Box(q, {0, 0}, {0.82f, 0.56f}, 0.1f);
    float flap = sdf::Unite(sdf::Segment(q, {-0.7f, 0.42f}, {0, -0.1f}, 0.07f),
                            sdf::Segment(q, {0.7f, 0.42f}, {0, -0.1f}, 0.07f));
    // The flap's two strokes meet at (0, -0.1) and are cut from the filled body, leaving the fold
    // as a clear line.
    return sdf::Subtract(body, flap);
  });
  return p;
}

ImagePtr ShieldPicture() {
  static ImagePtr p = Picture("MenuShield", [](Vec2 q) {
    float shield =
        sdf::Polygon(q, {{-0.66f, 0.62f}, {0, 0.86f}, {0.66f, 0.62f}, {0.58f, -0.1f}, {0, -0.86f}, {-0.58f, -0.1f}});
    float check = sdf::Unite(sdf::Segment(q, {-0.3f, 0.02f}, {-0.06f, -0.24f}, 0.08f),
                             sdf::Segment(q, {-0.06f, -0.24f}, {0.34f, 0.3f}, 0.08f));
    // The check mark is a hole in the shield, so a single text colour is enough for the whole
    // picture.
    return sdf::Subtract(shield, check);
  });
  return p;
}

ImagePtr GamesPicture() {
  static ImagePtr p = Picture("MenuGames", [](Vec2 q) {
    // Three rounded squares and a circle. Each reaches from 0.10 to 0.74 along its axes, which
    // leaves a gap of 0.2 between neighbours.
    return sdf::Unite({sdf::Box(q, {-0.42f, 0.42f}, {0.32f, 0.32f}, 0.1f),
                       sdf::Box(q, {0.42f, 0.42f}, {0.32f, 0.32f}, 0.1f),
                       sdf::Box(q, {-0.42f, -0.42f}, {0.32f, 0.32f}, 0.1f), sdf::Circle(q, {0.42f, -0.42f}, 0.32f)});
  });
  return p;
}

ImagePtr VeilPicture() {
  static ImagePtr p = [] {
    // Filled pixel by pixel because it is a gradient and not a shape. All rows are alike, so four
    // are enough for any height.
    auto img = Image::Make("MenuVeil", 64, 4);
    for (int x = 0; x < img->width; ++x) {
      // Dividing by width - 1 makes the last column exactly 1 and so fully clear; the width must
      // therefore be above 1.
      float t = static_cast<float>(x) / (img->width - 1);
      // Opaque up to 0.55, then down to 0 at the right edge; squaring below softens the end.
      // Column 49 of 64 has t 0.778, a 0.494 and alpha 62.
      float a = t < 0.55f ? 1.0f : 1.0f - (t - 0.55f) / 0.45f;
      for (int y = 0; y < img->height; ++y) {
        uint8_t* px = img->pixel(x, y);
        px[0] = px[1] = px[2] = 255;
        px[3] = static_cast<uint8_t>(a * a * 255.0f);
      }
    }
    return img;
  }();
  return p;
}

}  // namespace content::menu
