// The heads-up display's messages and panels: the praise label, the damage
// flash, the game-over banner, the pause panel and the tutorial pages.
#include <string>

#include "content/hud/HudPalette.h"
#include "content/hud/HudParts.h"
#include "content/ui/UiKit.h"
#include "game/localisation/Localizator.h"
#include "game/ui/HudEffects.h"
#include "game/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace content::hud {

using namespace platform;
using namespace platform::core;
using game::localisation::Localizator;

namespace {

// Fixes both the number of pages and the length of the icon table. A seventh page would also need
// an icon and the texts "Tutorial7" and "TutorialKeys7"; a forgotten icon would still compile,
// leaving that entry at the enum's zero value.
constexpr int kTutorialPages = 6;
// Walking, shooting, pickups, cars, the police, the phone.
constexpr platform::ui::Icon kPageIcons[kTutorialPages] = {platform::ui::Icon::Arrow, platform::ui::Icon::Crosshair,
                                                           platform::ui::Icon::Star,  platform::ui::Icon::Car,
                                                           platform::ui::Icon::Fist,  platform::ui::Icon::Phone};

// The y offset is measured from the parent's top edge, so a negative value moves the title down
// into the card.
platform::ui::Label& Title(Transform& parent, const std::string& name, const std::string& text, float y) {
  auto& title = ui::Text(name, &parent, ui::kTop, {0, y}, {900, 90}, text, 64, palette::kAccent);
  title.alignment = platform::ui::TextAnchor::MiddleCenter;
  title.bold = true;
  return title;
}

}  // namespace

// BuildHud calls this after the controls are built, so these full-width pieces come later among
// the canvas's children. All of them have raycastTarget off or sit inside the hidden banner, so
// they do not block the controls.
void BuildMessages(Transform& canvas, game::ui::UIManager& hud, game::ui::HudEffects& effects) {
  // Stays active all the time but starts with an alpha of 0, so it is invisible until HudEffects
  // raises it. Covering the whole screen, it would swallow every touch if it were a raycast
  // target.
  auto& flash = ui::Panel("HurtFlash", &canvas, ui::kStretch, {0, 0}, {0, 0}, palette::kHurtFlash);
  flash.raycastTarget = false;
  effects.hurtFlash = RefTo(&flash);

  auto& praise = ui::Text("ActionText", &canvas, ui::kTop, {0, -190}, {1100, 120}, "", 88);
  praise.alignment = platform::ui::TextAnchor::MiddleCenter;
  praise.bold = true;
  praise.shadow = true;
  praise.raycastTarget = false;
  praise.gameObject().SetActive(false);
  // The UIManager and HudEffects share this one label, so a change made through either reference
  // is seen by the other.
  hud.actionText = RefTo(&praise);
  effects.praise = RefTo(&praise);

  // Far wider than the 1920 unit reference frame, running 1040 units past each side, so the band
  // still reaches both edges on wider screens.
  auto& banner = ui::Panel("GameOverBanner", &canvas, ui::kCenter, {0, 80}, {4000, 230}, {0, 0, 0, 0.72f});
  banner.raycastTarget = false;
  auto& text = ui::Text("GameOverText", &banner.transform(), ui::kStretch, {0, 0}, {0, 0},
                        Localizator::GetLoc("Game Over"), 130, palette::kGameOver);
  text.alignment = platform::ui::TextAnchor::MiddleCenter;
  text.bold = true;
  text.shadow = true;
  banner.gameObject().SetActive(false);
  effects.gameOverBanner = RefTo(&banner.gameObject());
}

// The dim veil is the parent of everything here, so switching that one object shows or hides the
// whole panel. Its reference goes to HudEffects; the UIManager only receives the button presses.
void BuildPausePanel(Transform& canvas, game::ui::UIManager& hud, game::ui::HudEffects& effects) {
  auto& dim = ui::Panel("PausePanel", &canvas, ui::kStretch, {0, 0}, {0, 0}, palette::kDim);
  auto& card = ui::Panel("PauseCard", &dim.transform(), ui::kCenter, {0, 0}, {700, 560}, palette::Card(0.94f));
  ui::Rounded(card, 36);
  Title(card.transform(), "PauseTitle", Localizator::GetLoc("Paused"), -80);
  // Offsets are from the card's centre: this button spans -35 to 75 and the one below -185 to -75,
  // which leaves 40 units between them.
  CaptionButton("ResumeButton", card.transform(), ui::kCenter, {0, 20}, {460, 110}, Localizator::GetLoc("Resume"),
                palette::kAccent, OnHud(hud, [](game::ui::UIManager& h) { h.ResumeGame(); }));
  CaptionButton("MainMenuButton", card.transform(), ui::kCenter, {0, -130}, {460, 110},
                Localizator::GetLoc("Main Menu"), palette::kLight,
                OnHud(hud, [](game::ui::UIManager& h) { h.GoToMenu(); }));
  auto& hint = ui::Text("PauseHint", &card.transform(), ui::kBottom, {0, 45}, {640, 40},
                        Localizator::GetLoc("Pause Hint"), 28, platform::ui::colors::kTextDim);
  hint.alignment = platform::ui::TextAnchor::MiddleCenter;
  dim.gameObject().SetActive(false);
  effects.pausePanel = RefTo(&dim.gameObject());
}

// Builds every page up front, stacked in the same place with only the first active, so turning a
// page is a matter of switching objects.
void BuildTutorial(Transform& canvas, game::ui::UIManager& hud) {
  auto& dim = ui::Panel("Tutorial", &canvas, ui::kStretch, {0, 0}, {0, 0}, palette::kDim);
  auto& card = ui::Panel("TutorialCard", &dim.transform(), ui::kCenter, {0, 0}, {1240, 760}, palette::Card(0.94f));
  ui::Rounded(card, 36);
  Title(card.transform(), "TutorialTitle", Localizator::GetLoc("Tutorial"), -70);

  // Emptied first so that building again does not append to old entries. The three lists run in
  // parallel: index i - 1 in each belongs to page i, so they must be filled together.
  hud.tutPages.clear();
  hud.tutTouchTexts.clear();
  hud.tutKeyTexts.clear();
  // Counts from 1 because the number is part of the text keys and of the page label, while the
  // icon table counts from 0. Page 3 uses "Tutorial3", "TutorialKeys3", kPageIcons[2] (the star)
  // and the label "3 / 6".
  for (int i = 1; i <= kTutorialPages; ++i) {
    const std::string n = std::to_string(i);
    // The margins turn the 1240 by 760 card into a 1100 by 460 page, as wide as the texts on it,
    // and keep the title above and the buttons below clear.
    auto& page = ui::Rect("TutorialPage" + n, &card.transform(), ui::kStretch, {0, -20}, {-140, -300});
    auto& touch = ui::Text("Touch", &page.transform(), ui::kTop, {0, -50}, {1100, 190},
                           Localizator::GetLoc("Tutorial" + n), 42);
    touch.alignment = platform::ui::TextAnchor::MiddleCenter;
    auto& icon = ui::Panel("Icon", &page.transform(), ui::kCenter, {0, 10}, {110, 110}, palette::kAccent);
    icon.sprite = platform::ui::IconFactory::Get(kPageIcons[i - 1]);
    icon.raycastTarget = false;
    icon.preserveAspect = true;
    auto& keysTitle = ui::Text("KeysTitle", &page.transform(), ui::kBottom, {0, 110}, {1100, 44},
                               Localizator::GetLoc("Tutorial Keys Title"), 30, palette::kAccent);
    keysTitle.alignment = platform::ui::TextAnchor::MiddleCenter;
    keysTitle.bold = true;
    auto& keys = ui::Text("Keys", &page.transform(), ui::kBottom, {0, 40}, {1100, 90},
                          Localizator::GetLoc("TutorialKeys" + n), 32, platform::ui::colors::kTextDim);
    keys.alignment = platform::ui::TextAnchor::MiddleCenter;
    // The positive y lifts the number above the page's top edge, into the title's strip of the
    // card. As a child of the page it still changes with it.
    auto& number = ui::Text("PageNumber", &page.transform(), ui::kTopRight, {-60, 80}, {200, 40},
                            n + " / " + std::to_string(kTutorialPages), 30, platform::ui::colors::kTextDim);
    number.alignment = platform::ui::TextAnchor::MiddleRight;
    page.SetActive(i == 1);
    hud.tutPages.push_back(RefTo(&page));
    hud.tutTouchTexts.push_back(RefTo(&touch));
    hud.tutKeyTexts.push_back(RefTo(&keys));
  }

  // The three buttons are 300 wide with centres 380 apart, so 80 units separate them.
  CaptionButton("TutorialPrevious", card.transform(), ui::kBottom, {-380, 80}, {300, 100},
                Localizator::GetLoc("Previous"), palette::kLight,
                OnHud(hud, [](game::ui::UIManager& h) { h.NavTutorial(-1); }));
  CaptionButton("TutorialNext", card.transform(), ui::kBottom, {380, 80}, {300, 100}, Localizator::GetLoc("Next"),
                palette::kLight, OnHud(hud, [](game::ui::UIManager& h) { h.NavTutorial(1); }));
  CaptionButton("TutorialClose", card.transform(), ui::kBottom, {0, 80}, {300, 100}, Localizator::GetLoc("Got It"),
                palette::kAccent, OnHud(hud, [](game::ui::UIManager& h) { h.ShowTutorial(false); }));
  // Called once the lists are filled, since before the loop they hold no labels to refresh.
  hud.RefreshTutorialTexts();
  dim.gameObject().SetActive(false);
  hud.Tutorial = RefTo(&dim.gameObject());
}

}  // namespace content::hud
