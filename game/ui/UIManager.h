#pragma once
// The city's heads-up display: shows the game's state on the HUD widgets,
// carries the button handlers (some fire an advert point first), the F and
// Escape shortcuts, the frame-rate counter, the full map (which freezes
// time), the minimap, the tutorial pages, pause and the phone panel.
// Hooks: OnCreate (Instance, the main camera's Grabber, the animator),
// OnFirstFrame (zoom listener, frame-rate counter, money, first-entry
// tutorial), OnFrame (minimap, frame count, F, Escape). By name: "UpdateFPS".
// Expects an Animator on its object for "Hurt", "AT", "GameOver", "Pause" and
// "ShowMob"; every widget reference may be missing (skipped).
// Sources: UIManager.cpp (life cycle, display updates), UIManagerButtons.cpp,
// UIManagerMap.cpp, UIManagerPause.cpp.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace platform::animation {
class Animator;
}
namespace platform::core {
class GameObject;
class Transform;
}  // namespace platform::core
namespace platform::ui {
class Image;
class Label;
class RectTransform;
class Slider;
}  // namespace platform::ui
namespace game::player {
class Grabber;
}

namespace game::ui {

class UIManager : public platform::core::Component {
 public:
  // The map's fixed factors (they fit the map art: one metre is
  // kMapPictureFactor units on the zoomed picture, kMapMarkerFactor on the
  // marker's own scale, kMiniMapFactor on the minimap).
  static constexpr float kMapZoom = 8.0f;
  static constexpr float kMapPictureFactor = 3.4f;
  static constexpr float kMapMarkerFactor = 0.428f;
  static constexpr float kMiniMapFactor = 1.285f;
  // Cash picked up: 10..50 inclusive.
  static constexpr int kCashMin = 10;
  static constexpr int kCashMax = 50;

  static void Describe(platform::core::TypeBuilder<UIManager>& t);
  static UIManager* Instance() { return instance_.get(); }

  platform::core::Ref<platform::ui::Label> wantedText;
  platform::core::Ref<platform::ui::Label> moneyText;
  platform::core::Ref<platform::core::GameObject> slowMoTxt;
  platform::core::Ref<platform::ui::Image> SlowMoBTN;
  platform::core::Ref<platform::ui::Label> bulletCountText;
  platform::core::Ref<platform::core::GameObject> moneyButton;
  platform::core::Ref<platform::core::GameObject> weaponBuyButton;
  platform::core::Ref<platform::core::GameObject> ammoButton;
  platform::core::Ref<platform::core::GameObject> driveButton;
  platform::core::Ref<platform::ui::Image> healthBarImg;
  platform::core::Ref<platform::ui::Label> actionText;
  platform::core::Ref<platform::core::GameObject> nosButton;
  platform::core::Ref<platform::core::GameObject> FPSControls;
  platform::core::Ref<platform::core::GameObject> CarControls;
  platform::core::Ref<platform::core::GameObject> Tutorial;
  platform::core::Ref<platform::core::GameObject> Map;
  std::vector<platform::core::Ref<platform::core::GameObject>> tutPages;
  // Each page's touch line and keys line (by page; either may be missing),
  // filled in with the player's own hand and keys whenever the tutorial opens.
  std::vector<platform::core::Ref<platform::ui::Label>> tutTouchTexts;
  std::vector<platform::core::Ref<platform::ui::Label>> tutKeyTexts;
  // String-table keys of the praise messages.
  std::vector<std::string> actionMsgs;
  platform::core::Ref<platform::ui::Slider> mapZSlider;
  platform::core::Ref<platform::ui::RectTransform> mapImage;
  platform::core::Ref<platform::ui::RectTransform> mapPlayerPos;
  platform::core::Ref<platform::ui::RectTransform> miniMap;
  platform::core::Ref<platform::ui::RectTransform> miniMapRotAnchor;
  // Frame-rate label refreshes per second; must be positive.
  float fpsUpdateFrequency = 2.0f;
  platform::core::Ref<platform::ui::Label> fps;
  // The phone panel (its contents belong to the phone); slid by "ShowMob".
  platform::core::Ref<platform::core::GameObject> phone;
  // Where toasts appear; this display's own transform when unset.
  platform::core::Ref<platform::core::Transform> toastParent;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  // ---- display updates ----
  // The balance as plain digits followed by "$".
  void UpdateMoneyText();
  // The wanted level followed by "/5".
  void UpdateWantedText(int v);
  // The bullet counter shows `s` unchanged.
  void UpdateBulletCounterText(const std::string& s);
  // The pickup buttons, set by the pickup look; a missing button is skipped.
  void ShowMoneyButton(bool show);
  void ShowWeaponBuyButton(bool show);
  void ShowAmmoBuyButton(bool show);
  // Slow motion on: the button tinted yellow and its caption shown; off:
  // white and hidden.
  void HighlightSlowMo(bool hl);
  // The health bar filled to h / 100; a damage of 1 or more fires "Hurt".
  void UpdateHealthBar(int h, int dmg);
  void ShowDriveButton(bool show);
  void ShowNosButton(bool active);
  // The praise message after a kill: a random bright colour, "HeadShot" for
  // a head shot, else a random key of actionMsgs; fires "AT".
  void ShowActionMessage(bool headShot);
  // The "Game Saved" toast.
  void ShowMessage();
  // The toast that says a save did not reach the store ("Save Failed").
  void ShowSaveFailed();
  // Fires "GameOver".
  void GameOver();
  // A rising message showing `content` unchanged, inside this display.
  void Toast(const std::string& content);

  // ---- button handlers ----
  void EnterExitCar();
  void CollectMoney();
  void BuyWeapon();
  void BuyAmmo();
  void ChangeWeapon(bool next);
  void LookBack(bool back);
  void Aim();
  void SaveGame();
  void DigitalButtonSound();
  // The F shortcut: the first active of drive, money, weapon, ammo buttons.
  // Returns whether one was acted on.
  bool ContextAction();
  // By name: the frame-rate label shows the frames per real second counted
  // since its last refresh (slow motion and stopped time change nothing).
  void UpdateFPS();

  // ---- map, tutorial, pause, phone, menu ----
  void OpenMap(bool open);
  void OnMapZoomed();
  void LocatePlayerOnMap();
  void UpdateMiniMap();
  void ShowTutorial(bool show);
  void NavTutorial(int next);
  // Puts the stored hand's touch lines and the bound keys on the pages.
  void RefreshTutorialTexts();
  void PauseGame();
  void ResumeGame();
  void ShowMobile(bool show);
  void GoToMenu();
  // Escape: close the phone, else the tutorial, when it shows and time runs;
  // else pause when running, resume when paused, close the map when open.
  void EscapePressed();

  int currentTutorialPage() const { return pgid; }
  int framesCounted() const { return frames; }
  platform::animation::Animator* Anim();

 private:
  static platform::core::Ref<UIManager> instance_;
  // The player's ground position (x, z) and yaw; false without a player.
  bool PlayerPose(float& x, float& z, float& yaw) const;
  // Map picture at zoom 8 (slider too), centred on (x, z).
  void ResetMapView(float x, float z);
  void ShowTutorialPage(int page, bool show);
  // Shows or hides the tutorial panel without an advert point.
  void SetTutorialShown(bool show);
  player::Grabber* FindGrabber();
  // The frame-rate counter's per-frame step: refreshes once a real period.
  void TickFrameRate();
  // Time runs again after the pause menu or the map: at the slow-motion
  // speed while slow motion is on, else at 1.
  void RunTimeAgain();

  int pgid = 0;
  platform::core::Ref<player::Grabber> grabber;
  platform::core::Ref<platform::animation::Animator> anim;
  int frames = 0;
  bool countingFps = false;
  double fpsPeriodStart = -1.0;  // real time the running period began; below 0: not yet
};

}  // namespace game::ui
