#pragma once
// Registers everything a scene designer made: the scenes by build index, the
// templates and the text resources.
#include <string>

namespace platform::core {
class Engine;
}

namespace content {

// Choices the player makes outside the game (command line, settings file)
// that the scenes place into the world.
struct ContentSettings {
  // The language set on the boot scene's language selector: "en" or "zh".
  std::string language = "en";
  // The publisher's mail domain on the e-mail line and the menu's social
  // pages; empty keeps the game's own (placeholder) value.
  std::string mailDomain;
  std::string microblogPage;
  std::string videoPage;
  std::string photosPage;
};

void RegisterContent(platform::core::Engine& engine, const ContentSettings& settings = {});
// Places the language selector with the settings' language (the boot scene
// does; a development run that starts in a later scene calls it first).
void PlaceLanguageSelector();
// The settings the scenes of the current run were registered with.
const ContentSettings& CurrentSettings();

}  // namespace content
