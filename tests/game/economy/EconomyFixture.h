#pragma once
// A small city shop built straight in a test engine, the way the scene sets
// it up: the managers (bank, HUD labels, sound, world director), the
// first-person camera with the weapon handler and its eight slots, six gun
// displays "GunDisplay0..5" (tag "WPN", box collider, price label) and the
// inventory over them. The store is real SQLite in the fixture's data
// folder; Restart() is the next start of the game (a new engine on the same
// folder) with the scene built again.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "game/ads/ADManager.h"
#include "game/economy/Bank.h"
#include "game/economy/GunId.h"
#include "game/economy/Inventory.h"
#include "game/localisation/Localizator.h"
#include "game/localisation/StringTables.h"
#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/Garage.h"
#include "game/world/AudioManager.h"
#include "game/world/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Label.h"
#include "tests/support/TestWorld.h"

namespace economy_test {

using namespace platform;
using namespace platform::core;
using game::economy::Bank;
using game::economy::GunId;
using game::economy::Inventory;
using game::player::Shooter;
using game::player::Weapon;

// The shop's prices by inventory index (index 0 is the starter gun).
inline constexpr std::array<int, 6> kPrices{0, 400, 700, 1000, 1500, 2500};
// Slot -> inventory index, as the weapon handler has it.
inline constexpr std::array<std::pair<int, int>, 6> kSlotToIndex{{{1, 0}, {2, 5}, {4, 2}, {5, 4}, {6, 3}, {7, 1}}};
inline constexpr int kGrenadeSlot = 3;
inline constexpr int kStarterAmmo = 48;
inline constexpr int kGunAmmo = 120;
inline constexpr int kGunMagazine = 30;

inline std::string PriceText(int price) {
  return std::to_string(price) + "$";
}

class EconomyTest : public testing_support::TestWorld {
 protected:
  EconomyTest() { BuildScene(); }

  // The next start of the game: a new engine on the same data folder.
  void Restart() {
    RestartEngine();
    log.Clear();
    BuildScene();
  }

  void BuildScene() {
    game::localisation::RegisterStringTables(engine());
    engine().System<physics::PhysicsWorld>();
    auto recording = std::make_unique<host::RecordingHost>(engine());
    host = recording.get();
    host::Host::Current().Install(std::move(recording));

    engine().BeginConstruction();
    GameObject& managers = GameObject::Create("GameManager");
    bank = &managers.AddComponent<Bank>();
    hud = &managers.AddComponent<game::ui::UIManager>();
    hud->moneyText = RefTo(&GameObject::Create("MoneyText", &managers.transform()).AddComponent<ui::Label>());
    hud->bulletCountText = RefTo(&GameObject::Create("BulletCount", &managers.transform()).AddComponent<ui::Label>());
    sound = &managers.AddComponent<audio::AudioSource>();
    auto& audio = managers.AddComponent<game::world::AudioManager>();
    audio.DigiButton = audio::AudioClip::FromSamples("DigiButton", std::vector<float>(2205, 0.1f), 1, 22050);

    GameObject& eye = GameObject::Create("Eye");
    eye.SetTag(render::kMainCameraTag);
    eye.AddComponent<render::Camera>();
    shooter = &eye.AddComponent<Shooter>();
    for (int slot = 0; slot < 8; ++slot) shooter->Guns.push_back(RefTo(&MakeWeapon(eye, slot)));
    shooter->CurrentGun = shooter->Guns[0];
    shooter->currGunId = 0;

    GameObject& shop = GameObject::Create("GunShop");
    inventory = &managers.AddComponent<Inventory>();
    for (int k = 0; k < 6; ++k) {
      GameObject& display = GameObject::Create("GunDisplay" + std::to_string(k), &shop.transform());
      display.SetTag("WPN");
      display.transform().SetPosition({static_cast<float>(k) * 2.0f, 1.8f, 5.0f});
      display.AddComponent<physics::BoxCollider>().SetSize({1.3f, 0.8f, 0.35f});
      auto& gun = display.AddComponent<GunId>();
      gun.price = kPrices[static_cast<size_t>(k)];
      auto& label = GameObject::Create("PriceTag" + std::to_string(k), &shop.transform()).AddComponent<ui::Label>();
      label.SetText(PriceText(gun.price));
      inventory->guns.push_back(RefTo(&gun));
      inventory->gunText.push_back(RefTo(&label));
    }
    inventory->RealGuns.resize(6);
    for (auto [slot, index] : kSlotToIndex)
      inventory->RealGuns[static_cast<size_t>(index)] = shooter->Guns[static_cast<size_t>(slot)];
    director = &managers.AddComponent<game::world::GameManager>();
    engine().EndConstruction();
    Step();
  }

  // Slot 0 the hand (selected), 1 the starter pistol, 3 the grenade, the
  // others rifles; the sold guns start locked, as the loadout has them.
  static Weapon& MakeWeapon(GameObject& eye, int slot) {
    GameObject& o = GameObject::Create("Slot" + std::to_string(slot), &eye.transform());
    auto& w = o.AddComponent<Weapon>();
    w.type = slot == 0              ? game::player::Hand
             : slot == 1            ? game::player::Pistol
             : slot == kGrenadeSlot ? game::player::Grenade
                                    : game::player::Rifle;
    w.magSize = w.type == game::player::Grenade ? 1 : slot == 1 ? 12 : kGunMagazine;
    w.ammo = w.type == game::player::Grenade ? 0 : slot == 1 ? kStarterAmmo : kGunAmmo;
    if (w.type == game::player::Grenade) {
      GameObject& model = GameObject::Create("HandGrenade", &o.transform());
      model.SetActive(false);
      w.fakeGrenade = RefTo(&model.transform());
    }
    w.IsLocked = w.type != game::player::Hand && w.type != game::player::Grenade;
    o.SetActive(slot == 0);
    return w;
  }

  GunId& Display(int k) { return *inventory->guns[static_cast<size_t>(k)]; }
  ui::Label& Tag(int k) { return *inventory->gunText[static_cast<size_t>(k)]; }
  Weapon& Slot(int slot) { return *shooter->Guns[static_cast<size_t>(slot)]; }
  Weapon& Sold(int k) { return *inventory->RealGuns[static_cast<size_t>(k)]; }
  bool HasCollider(int k) { return Display(k).GetComponent<physics::BoxCollider>() != nullptr; }
  std::string Sold() const { return game::localisation::Localizator::GetLoc("SOLD"); }
  std::string MoneyLabel() const { return hud->moneyText->text(); }

  // The weapon in hand becomes `slot` (its object shown, as a switch does).
  void Hold(int slot) {
    shooter->CurrentGun->gameObject().SetActive(false);
    shooter->currGunId = slot;
    shooter->CurrentGun = shooter->Guns[static_cast<size_t>(slot)];
    shooter->CurrentGun->gameObject().SetActive(true);
    Step();
  }

  // The host reports the advert watched; delivered on the next frame.
  void Watched() {
    host->Answer("ADManager", "Video_CallBack");
    Step();
  }

  host::RecordingHost* host = nullptr;
  Bank* bank = nullptr;
  game::ui::UIManager* hud = nullptr;
  audio::AudioSource* sound = nullptr;
  Shooter* shooter = nullptr;
  Inventory* inventory = nullptr;
  game::world::GameManager* director = nullptr;
};

}  // namespace economy_test
