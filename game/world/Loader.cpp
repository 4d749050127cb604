/*
 * Splits a load between a routine, which waits and then polls the asynchronous operation, and
 * OnFrame, which eases screen and sound towards the state given by IsLoading. StartLoading raises
 * that flag and nothing in these methods lowers it, so the screen stays up and further requests
 * are refused until it is cleared from outside.
 */
#include "game/world/Loader.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace game::world {

using namespace platform;
using namespace platform::core;

Ref<Loader> Loader::instance_;

void Loader::OnCreate() {
  instance_ = RefTo(this);
  aud = RefTo(GetComponent<audio::AudioSource>());
  group_ = RefTo(GetComponentInChildren<ui::CanvasGroup>(true));
}

void Loader::OnFirstFrame() { SelectScene(); }

ui::CanvasGroup* Loader::group() const { return group_.get(); }
audio::AudioSource* Loader::sound() const { return aud.get(); }

void Loader::SelectScene() {
  // The old picture is hidden before the draw because the draw may pick the same one again; hiding
  // it afterwards would blank the new choice.
  if (Transform* old = backG.get()) old->gameObject().SetActive(false);
  if (Transform* old = dude.get()) old->gameObject().SetActive(false);
  // An empty list draws nothing (the screen then shows no picture of that kind).
  int b = Random::Range(0, static_cast<int>(backgrounds.size()));
  int f = Random::Range(0, static_cast<int>(dudes.size()));
  backG = backgrounds.empty() ? Ref<Transform>() : backgrounds[static_cast<size_t>(b)];
  dude = dudes.empty() ? Ref<Transform>() : dudes[static_cast<size_t>(f)];
  if (Transform* bg = backG.get()) {
    // Undoes the shrinking and turning that OnFrame left on this background during an earlier
    // load.
    bg->SetLocalScale(Vec3(1.0f));
    bg->SetRotation(Quat(1, 0, 0, 0));
    bg->gameObject().SetActive(true);
  }
  if (Transform* fig = dude.get()) {
    Vec3 p = fig->localPosition();
    // Only x goes back to the start of the slide; the figure keeps its own height and depth.
    fig->SetLocalPosition(Vec3(-265.0f, p.y, p.z));
    fig->gameObject().SetActive(true);
  }
}

void Loader::StartLoading(int index, int delay) {
  if (IsLoading) return;
  SelectScene();
  IsLoading = true;
  if (auto* a = aud.get()) {
    a->Stop();
    a->Play();
  }
  StartRoutine(LoadRoutine(index, delay));
}

Routine Loader::LoadRoutine(int index, int delay) {
  co_await WaitSeconds(delay);
  auto op = SceneManager::LoadSceneAsync(index);
  while (!op->isDone()) co_await NextFrame();
}

void Loader::OnFrame() {
  float dt = Time::deltaTime();
  auto* g = group_.get();
  auto* a = aud.get();
  if (IsLoading) {
    // The rates are per second: the screen is fully opaque after a tenth of a second, while the
    // sound takes a whole second to reach full volume.
    if (g) g->alpha = MoveTowards(g->alpha, 1.0f, 10.0f * dt);
    if (a) a->volume = MoveTowards(a->volume, 1.0f, 1.0f * dt);
    if (Transform* fig = dude.get())
      fig->SetLocalPosition(fig->localPosition() + fig->localRotation() * Vec3(slideSpeed * dt, 0, 0));
    if (Transform* bg = backG.get()) {
      bg->SetLocalScale(MoveTowards(bg->localScale(), Vec3(0.8f), 0.01f * dt));
      bg->Rotate(backR * dt);
    }
    if (Transform* icon = loadingIcon.get()) icon->Rotate(Vec3(0, 0, 1), 200.0f * dt);
  } else {
    // Only the fades run here; figure, background and icon stop where they are while the screen
    // disappears.
    if (g) g->alpha = MoveTowards(g->alpha, 0.0f, 10.0f * dt);
    if (a) a->volume = MoveTowards(a->volume, 0.0f, 1.0f * dt);
  }
}

}  // namespace game::world
