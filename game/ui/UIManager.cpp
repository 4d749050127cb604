/*
 * Brings the display up, runs its per-frame work and writes game values onto its widgets. Creation
 * publishes the instance and looks up the grabber and the animator; the first frame attaches the
 * zoom listener, starts the frame-rate counter if it is wanted, shows the balance and counts the
 * session. From then on a frame moves the minimap, counts itself and reads the two shortcuts. The
 * update methods stand apart from that cycle: they write the values handed to them and skip a
 * widget whose reference is empty.
 */
#include "game/ui/UIManager.h"

#include <limits>

#include "game/economy/Bank.h"
#include "game/localisation/Localizator.h"
#include "game/player/Grabber.h"
#include "game/ui/CheckedPrefs.h"
#include "game/ui/CommonToast.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/world/ProgressManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace game::ui {

using platform::core::Engine;
using platform::core::GameObject;
using platform::core::Log;
using platform::core::Prefs;
using platform::core::RefTo;

platform::core::Ref<UIManager> UIManager::instance_;

// Binds handlers to string names; the strings do not follow when a C++ method is renamed.
void UIManager::Describe(platform::core::TypeBuilder<UIManager>& t) {
  t.Name("UIManager");
  t.Method("UpdateFPS", &UIManager::UpdateFPS);
  t.Method("EnterExitCar", &UIManager::EnterExitCar);
  t.Method("CollectMoney", &UIManager::CollectMoney);
  t.Method("BuyWeapon", &UIManager::BuyWeapon);
  t.Method("BuyAmmo", &UIManager::BuyAmmo);
  t.Method("Aim", &UIManager::Aim);
  t.Method("SaveGame", &UIManager::SaveGame);
  t.Method("PauseGame", &UIManager::PauseGame);
  t.Method("ResumeGame", &UIManager::ResumeGame);
  t.Method("GoToMenu", &UIManager::GoToMenu);
  t.Method("NavTutorial", &UIManager::NavTutorial);
}

void UIManager::OnCreate() {
  instance_ = RefTo(this);
  // Both results are dropped: these calls only fill the cached references, and later calls search
  // again if nothing was found.
  FindGrabber();
  Anim();
}

// Keeps the grabber once found. While none is held, each call searches again, first on the main
// camera and then in the whole scene, so one that appears later is still picked up. Can return
// null.
player::Grabber* UIManager::FindGrabber() {
  if (grabber) return grabber.get();
  Engine& engine = Engine::Current();
  if (GameObject* eye = engine.FindWithTag(platform::render::kMainCameraTag))
    grabber = RefTo(eye->GetComponent<player::Grabber>());
  if (!grabber) grabber = RefTo(engine.FindObjectOfType<player::Grabber>());
  return grabber.get();
}

platform::animation::Animator* UIManager::Anim() {
  if (!anim) anim = RefTo(GetComponent<platform::animation::Animator>());
  return anim.get();
}

void UIManager::OnFirstFrame() {
  // The slider lives on another object: the listener holds a handle, so a
  // slider that outlives this manager changes nothing.
  if (auto* slider = mapZSlider.get())
    slider->onValueChanged.AddListener([self = RefTo(this)](float) {
      if (auto* hud = self.get()) hud->OnMapZoomed();
    });

  auto* progress = world::ProgressManager::Instance();
  if (progress && progress->ShowFps) {
    // The frequency is a divisor in TickFrameRate, so zero or less is replaced before counting
    // starts.
    if (fpsUpdateFrequency <= 0.0f) {
      Log::Line("UIManager: fpsUpdateFrequency must be positive; using 2");
      fpsUpdateFrequency = 2.0f;
    }
    // Counted in real time (slow motion, the map and the pause do not
    // stretch a period): the per-frame step refreshes the label.
    countingFps = true;
    // Below zero means no period is running yet; TickFrameRate sets the start on its next call, so
    // time before that is not counted.
    fpsPeriodStart = -1.0;
    if (auto* label = fps.get()) label->gameObject().SetActive(true);
  }

  UpdateMoneyText();

  // The upper bound of max - 1 leaves room for the + 1 below, which would overflow at the largest
  // int.
  const int sessions = CheckedPrefs::GetInt(MyPlayerPrefs::SessionCount, MyPlayerPrefs::kSessionCountDefault, 0,
                                            std::numeric_limits<int>::max() - 1);
  Prefs::SetInt(MyPlayerPrefs::SessionCount, sessions + 1);
  // Tests the count from before this session. SetTutorialShown is called directly because
  // ShowTutorial would fire an advert point.
  if (sessions == 0) SetTutorialShown(true);
}

void UIManager::OnFrame() {
  UpdateMiniMap();
  // Counted before the tick, so the frame that ends a period belongs to that period.
  ++frames;
  TickFrameRate();
  using platform::input::Input;
  using platform::input::KeyCode;
  // With F and Escape pressed in the same frame, only F is acted on.
  if (Input::GetKeyDown(KeyCode::F)) {
    ContextAction();
    return;
  }
  if (Input::GetKeyDown(KeyCode::Escape)) EscapePressed();
}

void UIManager::UpdateMoneyText() {
  auto* label = moneyText.get();
  auto* bank = economy::Bank::Instance();
  if (!label || !bank) return;
  label->SetText(std::to_string(bank->MyMoney) + "$");
}

void UIManager::UpdateWantedText(int v) {
  if (auto* label = wantedText.get()) label->SetText(std::to_string(v) + "/5");
}

void UIManager::UpdateBulletCounterText(const std::string& s) {
  if (auto* label = bulletCountText.get()) label->SetText(s);
}

void UIManager::ShowMoneyButton(bool show) {
  if (auto* b = moneyButton.get()) b->SetActive(show);
}

void UIManager::ShowWeaponBuyButton(bool show) {
  if (auto* b = weaponBuyButton.get()) b->SetActive(show);
}

void UIManager::ShowAmmoBuyButton(bool show) {
  if (auto* b = ammoButton.get()) b->SetActive(show);
}

void UIManager::HighlightSlowMo(bool hl) {
  if (auto* button = SlowMoBTN.get()) button->color = hl ? platform::ui::colors::kYellow : platform::ui::colors::kWhite;
  if (auto* caption = slowMoTxt.get()) caption->SetActive(hl);
}

void UIManager::UpdateHealthBar(int h, int dmg) {
  // The cast comes before the division: h = 45 fills 0.45, where integer division would give 0.
  if (auto* bar = healthBarImg.get()) bar->fillAmount = static_cast<float>(h) / 100.0f;
  if (dmg >= 1)
    if (auto* a = Anim()) a->SetTrigger("Hurt");
}

void UIManager::ShowDriveButton(bool show) {
  if (auto* b = driveButton.get()) b->SetActive(show);
}

void UIManager::ShowNosButton(bool active) {
  if (auto* b = nosButton.get()) b->SetActive(active);
}

void UIManager::ShowMessage() {
  // Toast shows its text as given, so the translation happens here.
  Toast(localisation::Localizator::GetLoc("Game Saved"));
}

void UIManager::ShowSaveFailed() {
  Toast(localisation::Localizator::GetLoc("Save Failed"));
}

void UIManager::GameOver() {
  if (auto* a = Anim()) a->SetTrigger("GameOver");
}

void UIManager::Toast(const std::string& content) {
  auto* parent = toastParent ? toastParent.get() : &transform();
  CommonToast::Toast(content, parent);
}

}  // namespace game::ui
