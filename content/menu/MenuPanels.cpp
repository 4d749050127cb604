/*
 * Builds the main screen and the settings screen as widget trees under one canvas and connects
 * their events to the menu. The listeners hold a Ref and act on the menu, a label, the data
 * cleaner or the pop-up only if it still exists. The settings builder also writes Refs to its
 * marker, toggles and sliders into the menu's fields, so it has to run before those fields are
 * used. Siblings made later are drawn over earlier ones, so the order of creation is also the
 * order of layers.
 */
#include "content/menu/MenuPanels.h"

#include <cstdio>
#include <string>

#include "content/menu/ControlsSubPages.h"
#include "content/menu/MenuWidgets.h"
#include "content/menu/SettingsPages.h"
#include "game/ads/ClearPackageData.h"
#include "game/ads/EmailManager.h"
#include "game/ads/MoreGameManager.h"
#include "game/ads/PolicyManager.h"
#include "game/localisation/Localizator.h"
#include "game/ui/MenuUI.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/world/ProgressManager.h"
#include "platform/core/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Color.h"
#include "platform/ui/IconFactory.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace content::menu {

using namespace platform;
using namespace platform::core;
using game::ui::MenuUI;
using platform::ui::Icon;
using platform::ui::IconFactory;
namespace colors = platform::ui::colors;

namespace {

constexpr Vec4 kDark{0.06f, 0.07f, 0.10f, 0.88f};
constexpr Vec4 kButton{0.13f, 0.15f, 0.20f, 0.92f};
constexpr Vec4 kClearColor{0, 0, 0, 0};

// Calls `fn` on the menu if it still exists.
template <class Fn>
auto OnMenu(MenuUI& menu, Fn fn) {
  // The listener stores this Ref by value; capturing the `menu` reference instead would leave it
  // dangling if a button outlived the menu.
  Ref<MenuUI> target = RefTo(&menu);
  return [target, fn] {
    if (auto* m = target.get()) fn(*m);
  };
}

// Gives the caption for one step of the resolution slider, worked out from the largest known
// resolution, so each step shows a real size in pixels.
std::string SizeText(int opt) {
  Vec2 native{0.0f};
  if (auto* progress = game::world::ProgressManager::Instance()) native = progress->maxRes;
  // Covers both a missing manager and one whose maxRes has no width yet; the screen's current
  // resolution then stands in.
  if (native.x <= 0.0f) {
    Resolution r = Screen::currentResolution();
    native = Vec2(static_cast<float>(r.width), static_cast<float>(r.height));
  }
  // MenuUI's own function picks the size, so the caption follows the menu's rule and needs no copy
  // of it here. The casts drop any fraction: 1280.9 would read 1280.
  Vec2 size = MenuUI::ResolutionFor(native, opt);
  return std::to_string(static_cast<int>(size.x)) + " x " + std::to_string(static_cast<int>(size.y));
}

// Rounds for display only: 2.34 reads 2.3 while the slider keeps its own value. snprintf stops at
// the buffer's size and still ends the text with a null.
std::string SensitivityText(float value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  return buffer;
}

// The label is 900 wide and centred on `position`, so with x at 0 its text starts 450 left of the
// middle, which is 110 in from the left edge of the 1120 wide settings panel.
platform::ui::Label& SectionTitle(const std::string& name, Transform* parent, Vec2 position, const std::string& key) {
  auto& label = LocText(name, parent, ui::kCenter, position, {900, 56}, key, 30, colors::kTextDim);
  label.alignment = platform::ui::TextAnchor::MiddleLeft;
  label.bold = true;
  return label;
}

}  // namespace

// Fills the screen from back to front, veil first, and puts every widget under one CanvasGroup, so
// that the returned group can fade or disable the whole screen at once.
platform::ui::CanvasGroup& BuildMainPanel(Transform* canvas, MenuUI& menu) {
  auto& main = ui::Rect("MainScreen", canvas, ui::kStretch, {0, 0}, {0, 0});
  auto& group = main.AddComponent<platform::ui::CanvasGroup>();
  Transform* root = &main.transform();

  // A dark veil on the left keeps the buttons readable over any background.
  auto& veil = ui::Panel("Veil", root, {{0, 0}, {0, 1}}, {500, 0}, {1000, 0}, {0.02f, 0.03f, 0.06f, 0.8f});
  // The picture is white with a falling alpha, so the panel's own colour supplies the tint. It is
  // not a raycast target because it lies under a large part of the screen and has nothing to
  // press.
  veil.sprite = VeilPicture();
  veil.raycastTarget = false;

  // Plain text rather than LocText: the title is the same in every language. Its left edge is 450
  // - 760 / 2 = 70, the same margin as the three large buttons below (330 - 520 / 2 = 70).
  auto& title = ui::Text("Title", root, ui::kTopLeft, {450, -170}, {760, 170}, "CITY", 150, colors::kText);
  title.bold = true;
  title.shadow = true;
  title.shadowOffset = {6, -6};
  title.alignment = platform::ui::TextAnchor::MiddleLeft;
  auto& bar = ui::Panel("TitleBar", root, ui::kTopLeft, {270, -262}, {380, 12}, colors::kAccent);
  ui::Rounded(bar, 5);
  bar.raycastTarget = false;
  auto& tagline = LocText("Tagline", root, ui::kTopLeft, {450, -310}, {760, 60}, "Tagline", 36, colors::kTextDim);
  tagline.alignment = platform::ui::TextAnchor::MiddleLeft;

  // The name matters here: MenuButton calls its icon child by the button's name plus "Icon", and
  // the lookup below relies on that. Renaming the button alone would leave the arrow pointing up.
  auto& play = MenuButton("PlayButton", root, ui::kTopLeft, {330, -470}, {520, 130}, "Play", colors::kAccent,
                          {0.08f, 0.08f, 0.1f, 1}, IconFactory::Get(Icon::Arrow, 128));
  // The arrow points up; turn it to point ahead.
  if (auto* arrow = play.transform().Find("PlayButtonIcon")) arrow->SetLocalEulerAngles({0, 0, -90});
  play.onClick.AddListener(OnMenu(menu, [](MenuUI& m) { m.Play(); }));
  auto& settings = MenuButton("SettingsButton", root, ui::kTopLeft, {330, -610}, {520, 100}, "Settings", kButton,
                              colors::kText, IconFactory::Get(Icon::Gear, 128));
  settings.onClick.AddListener(OnMenu(menu, [](MenuUI& m) { m.ShowSettings(true); }));
  auto& quit = MenuButton("ExitButton", root, ui::kTopLeft, {330, -730}, {520, 100}, "Exit", kButton, colors::kText,
                          ClosePicture());
  quit.onClick.AddListener(OnMenu(menu, [](MenuUI& m) { m.Exit(); }));

  // Social pages, bottom left.
  auto& follow = LocText("FollowUs", root, ui::kBottomLeft, {250, 150}, {400, 50}, "Follow Us", 30, colors::kTextDim);
  follow.alignment = platform::ui::TextAnchor::MiddleLeft;
  auto& blog = RoundIconButton("MicroblogButton", root, ui::kBottomLeft, {110, 80}, 96, {0.20f, 0.24f, 0.31f, 0.95f},
                               MicroblogPicture());
  blog.onClick.AddListener(OnMenu(menu, [](MenuUI& m) { m.OpenTwitter(); }));
  auto& video = RoundIconButton("VideoButton", root, ui::kBottomLeft, {226, 80}, 96, {0.20f, 0.24f, 0.31f, 0.95f},
                                VideoPicture());
  video.onClick.AddListener(OnMenu(menu, [](MenuUI& m) { m.OpenYT(); }));
  auto& photos = RoundIconButton("PhotosButton", root, ui::kBottomLeft, {342, 80}, 96, {0.20f, 0.24f, 0.31f, 0.95f},
                                 PhotosPicture());
  photos.onClick.AddListener(OnMenu(menu, [](MenuUI& m) { m.OpenInstagram(); }));

  // Publisher entries, bottom right: the e-mail line and the privacy policy.
  auto& mail = ui::Panel("EmailLine", root, ui::kBottomRight, {-440, 60}, {800, 64}, kClearColor);
  mail.gameObject().AddComponent<platform::ui::Button>();
  // Translated now, not on its first frame: the host's answer may arrive
  // before that frame and must not be overwritten.
  auto& mailText = ui::Text("EmailText", &mail.transform(), ui::kStretch, {0, 0}, {0, 0},
                            game::localisation::Localizator::GetLoc("Customer Service"), 28, colors::kTextDim);
  mailText.alignment = platform::ui::TextAnchor::MiddleRight;
  // The manager is handed the label itself, so it can replace the caption later. That is why the
  // label has no TextLocalize, which would write to the same text.
  mail.gameObject().AddComponent<game::ads::EmailManager>().SetEmailNum(&mailText);
  auto& policy = MenuButton("PolicyButton", root, ui::kBottomRight, {-200, 140}, {340, 72}, "Privacy Policy", kButton,
                            colors::kText, ShieldPicture());
  auto& more = MenuButton("MoreGameButton", root, ui::kBottomRight, {-560, 140}, {340, 72}, "More Games", kButton,
                          colors::kText, GamesPicture());
  // These two buttons get no click listener here; each has a manager component on its own object
  // instead.
  more.gameObject().AddComponent<game::ads::MoreGameManager>();
  policy.gameObject().AddComponent<game::ads::PolicyManager>();
  return group;
}

// Builds the panel closed, with the same group values MenuPanelFader sets for an amount of 0, so
// nothing shows or takes input before the first animated value arrives. The pages, the tabs and
// the pop-up all sit under `holder` and fade with its group.
platform::ui::CanvasGroup& BuildSettingsPanel(Transform* canvas, MenuUI& menu) {
  auto& holder = ui::Rect("SettingsScreen", canvas, ui::kStretch, {0, 0}, {0, 0});
  auto& group = holder.AddComponent<platform::ui::CanvasGroup>();
  group.alpha = 0.0f;
  group.interactable = false;
  group.blocksRaycasts = false;
  // A dim full-screen blocker, then the panel.
  auto& dim = ui::Panel("SettingsDim", &holder.transform(), ui::kStretch, {0, 0}, {0, 0}, {0, 0, 0, 0.45f});
  (void)dim;
  auto& panel = ui::Panel("SettingsPanel", &holder.transform(), ui::kCenter, {0, 0}, {1120, 900}, kDark);
  ui::Rounded(panel, 36);
  Transform* p = &panel.transform();
  // The title on the left of the top row; the page tabs follow it.
  auto& title = LocText("SettingsTitle", p, ui::kTopLeft, {225, -70}, {350, 90}, "Settings", 60, colors::kText);
  title.alignment = platform::ui::TextAnchor::MiddleLeft;
  title.bold = true;
  auto& close = RoundIconButton("SettingsClose", p, ui::kTopRight, {-70, -70}, 80, kButton, ClosePicture());
  close.onClick.AddListener(OnMenu(menu, [](MenuUI& m) { m.ShowSettings(false); }));

  // Three pages chosen by the tabs at the top left: the general settings,
  // the controls and the sound levels.
  auto& general = ui::Rect("GeneralPage", p, ui::kStretch, {0, 0}, {0, 0});
  auto& controls = ui::Rect("ControlsPage", p, ui::kStretch, {0, 0}, {0, 0});
  BuildControlsPage(controls.transform());
  BuildControlsSubPages(controls.transform());
  auto& sound = ui::Rect("SoundPage", p, ui::kStretch, {0, 0}, {0, 0});
  BuildSoundPage(sound.transform());
  Transform* g = &general.transform();

  // Quality: three buttons with the marker over the chosen one.
  SectionTitle("QualityTitle", g, {0, 300}, "Quality");
  // The row has no height and sits at the title's y, so the offsets of -68 put the buttons and the
  // marker at 300 - 68 = 232 on the page.
  auto& qualityRow = ui::Rect("QualityRow", g, ui::kCenter, {0, 300}, {620, 0});
  const char* keys[] = {"Low", "Medium", "High"};
  // Centres of the three buttons, in the order of `keys`. The marker below starts at x 12, under
  // Medium, and a changed position here needs the same change there.
  const float xs[] = {-187, 12, 208};
  // The marker is drawn first: a warm frame around the chosen button.
  auto& marker =
      ui::Panel("QualitySelecter", &qualityRow.transform(), ui::kCenter, {12, -68}, {202, 94}, colors::kAccent);
  // The marker is 202 x 94 and a button 184 x 76, so 9 units of the frame show on every side.
  ui::Rounded(marker, 28);
  marker.raycastTarget = false;
  for (int i = 0; i < 3; ++i) {
    auto& b = MenuButton(std::string("Quality") + keys[i], &qualityRow.transform(), ui::kCenter, {xs[i], -68},
                         {184, 76}, keys[i], kButton, colors::kText, nullptr);
    // Quality ids start at 1: Low is 1, Medium 2, High 3. The listener copies the id, since the
    // loop variable is gone by the time of a click.
    int id = i + 1;
    b.onClick.AddListener(OnMenu(menu, [id](MenuUI& m) { m.SetQuality(id); }));
  }
  // The menu gets the marker's RectTransform, not its image, because choosing a quality is shown
  // by where the marker stands.
  menu.qualitySelecter = RefTo(marker.gameObject().GetComponent<platform::ui::RectTransform>());

  // Shadows and frame rate.
  SectionTitle("DisplayTitle", g, {0, 120}, "Graphics");
  auto& shadows = CheckBox("ShadowToggle", g, ui::kCenter, {-230, 60}, "Shadows");
  // Toggle events pass the new value, so OnMenu's listener without parameters does not fit. The
  // value is ignored here because SetShadows takes none; SetFPS below works the same way.
  shadows.onValueChanged.AddListener([target = RefTo(&menu)](bool) {
    if (auto* m = target.get()) m->SetShadows();
  });
  menu.shadowTGL = RefTo(&shadows);
  auto& fps = CheckBox("FpsToggle", g, ui::kCenter, {230, 60}, "FPS Counter");
  fps.onValueChanged.AddListener([target = RefTo(&menu)](bool) {
    if (auto* m = target.get()) m->SetFPS();
  });
  menu.fpsToggle = RefTo(&fps);

  // Resolution (applied when the panel closes) and look sensitivity.
  SectionTitle("ResolutionTitle", g, {0, -40}, "Resolution");
  // Whole numbers from 0 to 2 give three steps, and each value is passed as the option to
  // SizeText.
  auto& res = MenuSlider("ResSlider", g, ui::kCenter, {-70, -100}, 640, 0, 2, true);
  auto& resText = ui::Text("ResValue", g, ui::kCenter, {390, -100}, {260, 60}, "", 32, colors::kText);
  resText.alignment = platform::ui::TextAnchor::MiddleRight;
  // MenuSlider sets its first value without notifying, so the listener below has not run yet and
  // the caption for step 0 must be written by hand.
  resText.SetText(SizeText(0));
  // Only the caption follows the drag. The listener holds the label and not the menu, so moving
  // the handle does not change the resolution by itself.
  res.onValueChanged.AddListener([label = RefTo(&resText)](float v) {
    if (auto* l = label.get()) l->SetText(SizeText(static_cast<int>(v)));
  });
  menu.ResSlider = RefTo(&res);
  SectionTitle("SensitivityTitle", g, {0, -180}, "Sensitivity");
  // The limits come from MyPlayerPrefs, which keeps the slider's range tied to the one defined for
  // the stored setting.
  auto& sens = MenuSlider("SenSlider", g, ui::kCenter, {-70, -240}, 640, game::ui::MyPlayerPrefs::kSensitivityLowest,
                          game::ui::MyPlayerPrefs::kSensitivityHighest, false);
  auto& sensText = ui::Text("SenValue", g, ui::kCenter, {390, -240}, {260, 60}, "", 32, colors::kText);
  sensText.alignment = platform::ui::TextAnchor::MiddleRight;
  sensText.SetText(SensitivityText(2.0f));
  sens.onValueChanged.AddListener([label = RefTo(&sensText)](float v) {
    if (auto* l = label.get()) l->SetText(SensitivityText(v));
  });
  menu.senSlider = RefTo(&sens);

  // Needs all three pages to exist, since each entry carries a pointer to its page after the tab's
  // name and caption key.
  BuildSettingsTabs(*p, {{"GeneralTab", "General", &general},
                         {"ControlsTab", "Controls", &controls},
                         {"SoundTab", "Sound", &sound}});

  // Data clearing: the button opens the confirmation pop-up.
  auto& clear = MenuButton("ClearDataButton", p, ui::kBottomLeft, {230, 90}, {340, 80}, "Clear Data",
                           {0.55f, 0.14f, 0.14f, 0.95f}, colors::kText, TrashPicture());
  // The cleaner lives on the button's object but is run by the pop-up's Yes button; pressing Clear
  // Data itself only opens the question.
  auto& cleaner = clear.gameObject().AddComponent<game::ads::ClearPackageData>();
  auto& back = MenuButton("SettingsBack", p, ui::kBottomRight, {-200, 90}, {260, 80}, "Back", colors::kAccent,
                          {0.08f, 0.08f, 0.1f, 1}, nullptr);
  back.onClick.AddListener(OnMenu(menu, [](MenuUI& m) { m.ShowSettings(false); }));

  // A child of `holder` and not of the panel, so its dimming covers the whole screen. Being
  // created last, it is drawn over the panel and takes the pointers that would reach the buttons
  // beneath.
  auto& pop = ui::Panel("ClearDataPopup", &holder.transform(), ui::kStretch, {0, 0}, {0, 0}, {0, 0, 0, 0.6f});
  auto& box =
      ui::Panel("ClearDataBox", &pop.transform(), ui::kCenter, {0, 0}, {900, 420}, {0.07f, 0.08f, 0.11f, 0.98f});
  ui::Rounded(box, 32);
  auto& icon = ui::Panel("ClearDataIcon", &box.transform(), ui::kTop, {0, -80}, {80, 80}, {0.95f, 0.35f, 0.3f, 1});
  icon.sprite = TrashPicture();
  icon.raycastTarget = false;
  auto& question = LocText("ClearDataText", &box.transform(), ui::kCenter, {0, 20}, {780, 140}, "ClearDataConfirm", 36,
                           colors::kText);
  question.alignment = platform::ui::TextAnchor::MiddleCenter;
  // Yes and No are 280 wide and stand 170 either side of the middle, which leaves a gap of 340 -
  // 280 = 60 between them.
  auto& yes = MenuButton("ClearDataYes", &box.transform(), ui::kBottom, {-170, 80}, {280, 86}, "Yes",
                         {0.75f, 0.18f, 0.16f, 1}, colors::kText, nullptr);
  yes.onClick.AddListener([target = RefTo(&cleaner)] {
    if (auto* c = target.get()) c->ClearData();
  });
  auto& no = MenuButton("ClearDataNo", &box.transform(), ui::kBottom, {170, 80}, {280, 86}, "No", kButton,
                        colors::kText, nullptr);
  // One Ref serves No, which hides the pop-up, Clear Data, which shows it, and the cleaner, which
  // is given it below.
  Ref<GameObject> popRef = RefTo(&pop.gameObject());
  no.onClick.AddListener([popRef] {
    if (auto* o = popRef.get()) o->SetActive(false);
  });
  clear.onClick.AddListener([popRef] {
    if (auto* o = popRef.get()) o->SetActive(true);
  });
  cleaner.pop = popRef;
  // Hidden from the start, so that opening the settings panel does not bring the question up with
  // it.
  pop.gameObject().SetActive(false);
  return group;
}

}  // namespace content::menu
