/*
 * Keeps the death count and settings that other code reads, and turns requests for a scene into
 * loads by the Loader. Restart adds a death before asking for the menu, and InitScene later reads
 * the count to decide whether a bill is due. Without a Loader the scene request is dropped, but
 * the death still counts.
 */
#include "game/world/ProgressManager.h"

#include "game/economy/Bank.h"
#include "game/ui/UIManager.h"
#include "game/world/Loader.h"
#include "game/world/SceneIndices.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace game::world {

using namespace platform::core;

Ref<ProgressManager> ProgressManager::instance_;

void ProgressManager::Describe(TypeBuilder<ProgressManager>& t) {
  t.Name("ProgressManager");
  t.Method("Restart", &ProgressManager::Restart);
}

void ProgressManager::OnCreate() { instance_ = RefTo(this); }

void ProgressManager::OnFirstFrame() {
  Resolution r = Screen::currentResolution();
  maxRes = platform::Vec2(static_cast<float>(r.width), static_cast<float>(r.height));
}

void ProgressManager::InitScene() {
  if (deaths > 0) DeductHospitalBills();
}

void ProgressManager::DeductHospitalBills() {
  auto* bank = economy::Bank::Instance();
  if (!bank) return;
  // Integer division rounds the bill down: 1000 gives 142 and leaves 858, and a balance under 7
  // pays nothing.
  int bill = bank->MyMoney / 7;
  bank->MyMoney -= bill;
  Log::Line("Deducted Amount: " + std::to_string(bill));
  if (auto* ui = ui::UIManager::Instance()) ui->UpdateMoneyText();
}

void ProgressManager::Restart() {
  // Must be undone if the game was paused or slowed, because the loader's fades advance by scaled
  // frame time and would stand still at zero.
  Time::SetTimeScale(1.0f);
  deaths += 1;
  Log::Line("Deaths: " + std::to_string(deaths));
  if (auto* loader = Loader::Instance()) loader->StartLoading(kMenuScene, 0);
}

void ProgressManager::LoadGameScene() {
  if (auto* loader = Loader::Instance()) loader->StartLoading(kCityScene, 2);
}

void ProgressManager::LoadMenuScene() {
  if (auto* loader = Loader::Instance()) loader->StartLoading(kMenuScene, 2);
}

void ProgressManager::SetQuality(int id, float drawDist) {
  Quality::SetLevel(id);
  drawDistanceMultiplyer = drawDist;
}

}  // namespace game::world
