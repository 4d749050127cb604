// UIManager: the tutorial pages, pause and resume (blurred cameras, slow
// motion restored), Escape, the phone panel and the way back to the menu.
#include <algorithm>

#include "game/ads/ADManager.h"
#include "game/localisation/Localizator.h"
#include "game/ui/KeyBindings.h"
#include "game/ui/TouchLayout.h"
#include "game/ui/TutorialText.h"
#include "game/ui/UIManager.h"
#include "game/world/AudioManager.h"
#include "game/world/FxManager.h"
#include "game/world/GameManager.h"
#include "game/world/ProgressManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"

namespace game::ui {

using platform::core::Time;

void UIManager::RefreshTutorialTexts() {
  using localisation::Localizator;
  const bool leftHanded = TouchLayout::Stored().leftHanded;
  const KeyBindings::Keys keys = KeyBindings::Stored();
  for (size_t i = 0; i < tutTouchTexts.size(); ++i)
    if (auto* label = tutTouchTexts[i].get())
      label->SetText(Localizator::GetLoc(TutorialText::TouchKey(static_cast<int>(i) + 1, leftHanded)));
  for (size_t i = 0; i < tutKeyTexts.size(); ++i)
    if (auto* label = tutKeyTexts[i].get())
      label->SetText(TutorialText::Fill(Localizator::GetLoc(TutorialText::KeysKey(static_cast<int>(i) + 1)), keys));
}

void UIManager::SetTutorialShown(bool show) {
  if (show) RefreshTutorialTexts();
  if (auto* panel = Tutorial.get()) panel->SetActive(show);
}

void UIManager::ShowTutorial(bool show) {
  ads::ADManager::ShowAD(ads::TutorialAD);
  SetTutorialShown(show);
}

void UIManager::ShowTutorialPage(int page, bool show) {
  if (page < 0 || page >= static_cast<int>(tutPages.size())) return;
  if (auto* p = tutPages[static_cast<size_t>(page)].get()) p->SetActive(show);
}

void UIManager::NavTutorial(int next) {
  if (tutPages.empty()) return;
  ShowTutorialPage(pgid, false);
  pgid = std::clamp(pgid + next, 0, static_cast<int>(tutPages.size()) - 1);
  ShowTutorialPage(pgid, true);
}

void UIManager::PauseGame() {
  ads::ADManager::ShowAD(ads::PauseAD);
  if (auto* a = Anim()) a->SetBool("Pause", true);
  Time::SetTimeScale(0.0f);
  if (auto* gm = world::GameManager::Instance()) gm->BlurCams(true);
}

void UIManager::ResumeGame() {
  ads::ADManager::ShowAD(ads::ResumeAD);
  if (auto* a = Anim()) a->SetBool("Pause", false);
  RunTimeAgain();
  if (auto* gm = world::GameManager::Instance()) gm->BlurCams(false);
}

void UIManager::EscapePressed() {
  auto* a = Anim();
  const bool running = Time::timeScale() != 0.0f;
  if (running && a && a->GetBool("ShowMob")) {
    ShowMobile(false);  // the open phone goes first
  } else if (running && Tutorial && Tutorial->activeInHierarchy()) {
    ShowTutorial(false);  // then the tutorial, as its close button does
  } else if (Time::timeScale() != 0.0f) {
    PauseGame();
  } else if (!(Map && Map->activeInHierarchy())) {
    ResumeGame();
  } else {
    Map->SetActive(false);
    RunTimeAgain();
  }
}

void UIManager::RunTimeAgain() {
  // Slow motion is restored as it was, never applied again on top of itself
  // nor dropped (the physics step and the look were not touched while time
  // stood still).
  if (auto* fx = world::FxManager::Instance())
    fx->ResumeTime();
  else
    Time::SetTimeScale(1.0f);
}

void UIManager::ShowMobile(bool show) {
  ads::ADManager::ShowAD(ads::ShowMobileAD);
  if (auto* a = Anim()) a->SetBool("ShowMob", show);
  if (auto* audio = world::AudioManager::Instance()) audio->PlayGlobalAudio(audio->woosh);
  if (!show) DigitalButtonSound();
}

void UIManager::GoToMenu() {
  ads::ADManager::ShowAD(ads::BackMenuAD);
  Time::SetTimeScale(1.0f);
  if (auto* progress = world::ProgressManager::Instance()) progress->LoadMenuScene();
}

}  // namespace game::ui
