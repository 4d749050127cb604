/*
 * Sets up the game's content before a scene is built. RegisterContent keeps a copy of the
 * settings, passes the filled-in ones to the game classes as defaults, then registers the state
 * hash, texts, menu content and scene builders. The builders take no arguments, so code that needs
 * a setting reads it through CurrentSettings.
 */
#include "content/Content.h"

#include "content/PlayerStateHash.h"
#include "content/menu/MenuContent.h"
#include "content/scenes/Scenes.h"
#include "game/ads/EmailManager.h"
#include "game/ui/MenuUI.h"
#include "game/localisation/StringTables.h"
#include "platform/core/Engine.h"
#include "game/vehicles/devscene/DrivingDevScene.h"
#include "platform/vehicle/testlot/VehicleTestLot.h"

namespace content {
namespace {
ContentSettings current;
}

// The reference stays valid for the whole program, but what it shows changes with the next
// RegisterContent.
const ContentSettings& CurrentSettings() { return current; }

void RegisterContent(platform::core::Engine& engine, const ContentSettings& settings) {
  current = settings;
  if (!settings.mailDomain.empty()) game::ads::EmailManager::SetDefaultMailDomain(settings.mailDomain);
  // Starts from the present defaults, so setting only videoPage leaves the other two pages as they
  // were.
  game::ui::SocialPages pages = game::ui::MenuUI::DefaultSocialPages();
  if (!settings.microblogPage.empty()) pages.microblog = settings.microblogPage;
  if (!settings.videoPage.empty()) pages.video = settings.videoPage;
  if (!settings.photosPage.empty()) pages.photos = settings.photosPage;
  game::ui::MenuUI::SetDefaultSocialPages(std::move(pages));
  AddPlayerStateToHash();
  game::localisation::RegisterStringTables(engine);
  RegisterMenuContent(engine);
  engine.RegisterScene(0, "Boot", [] { BuildBootScene(); });
  engine.RegisterScene(2, "Menu", [] { BuildMenuScene(); });
  engine.RegisterScene(3, "City", [] { BuildCityScene(); });
  // For development: a flat lot with ramps and a car to drive with the
  // game's chase camera and driving input (--scene 9), or bare (--scene 10).
  engine.RegisterScene(9, "DrivingLot", [] { game::vehicles::devscene::BuildDrivingDevScene(); });
  engine.RegisterScene(10, "VehicleLot", [] { platform::vehicle::BuildVehicleTestLot(); });
}

}  // namespace content
