#pragma once
// The pieces of the city's world part (see CityParts.h): the shared
// templates, the effect systems and the synthesised clips of the managers.
#include "platform/audio/AudioClip.h"

namespace platform::core {
class Engine;
class GameObject;
class Transform;
}  // namespace platform::core
namespace game::world {
class AudioManager;
class FxManager;
class LayerCullTable;
}  // namespace game::world

namespace content {

struct CityLayout;

namespace world {

// Template names registered by RegisterWorldTemplates.
inline constexpr const char* kGrenadeTemplate = "Grenade";
inline constexpr const char* kCashTemplate = "Money";
inline constexpr const char* kCullerCubeTemplate = "CullerCube";
inline constexpr const char* kSkidSmokeTemplate = "SkidSmoke";
inline constexpr const char* kExplosionTemplate = "ExplosionFx";

// Loose cash lies on this layer: it lands on the ground and on buildings but
// nothing else moves it (cars and people pass through), so it stays where
// the person fell until it is picked up.
inline constexpr int kCashLayer = 12;

// Registers the world's templates with the engine once, and what cash
// collides with.
void RegisterWorldTemplates(platform::core::Engine& engine);
// Builds the hit, blood and explosion systems and the hit marker, and sets
// them, the sun, spinners, helicopter and house light on the manager.
void BuildWorldEffects(game::world::FxManager& fx, const CityLayout& city);
// Puts the synthesised clips on the audio manager.
void BuildWorldSounds(game::world::AudioManager& audio);
// The looping city background (a game-group sound, so slow motion is heard
// on it) and the helicopter's rotor, heard during its flights.
void BuildAmbience(platform::core::Transform* helicopter);
// Gives a camera the city's draw-distance table (adds the LayerCullTable
// when the camera has none); null when the object has no camera.
game::world::LayerCullTable* AddDrawDistances(platform::core::GameObject& camera, const CityLayout& city);

}  // namespace world
}  // namespace content
