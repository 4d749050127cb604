#pragma once
// The people of the city: the pedestrian and police templates (registered
// under kManTemplate and kPoliceTemplate), the idle extras and shopkeepers
// placed at the city's spots, and the population manager's scene values.
#include "content/scenes/CityParts.h"

namespace platform::core {
class Engine;
class GameObject;
}  // namespace platform::core

namespace content {

inline constexpr const char* kManTemplate = "Man";
inline constexpr const char* kPoliceTemplate = "Police";
// The physics layer of people's roots (traffic looks out for it).
inline constexpr int kPeopleLayer = 9;

// Registers the two person templates once per engine.
void RegisterPeopleTemplates(platform::core::Engine& engine);
// The physics layers of people: roots ("People", 9) pair with neither each
// other nor the city's trigger zones; reach volumes ("Reach", 10) pair only
// with the layer of the player (the object tagged "Player", once built).
void SetUpPeopleLayers(platform::core::Engine& engine);

// Fills the AIManager on `managers` (templates, target points, idle extras,
// shopkeepers). Without an AIManager it logs a line and places nobody.
void BuildPopulation(platform::core::GameObject& managers, const CityLayout& city);

namespace people {

enum class PersonKind { Pedestrian, Police, IdleExtra, Shopkeeper };

// One person object (root, rig, clothing, accessories, behaviour) at the
// origin; the caller places it. Its hooks run when the construction scope
// closes, so the caller may still set ManAI's flags.
platform::core::GameObject& BuildPerson(PersonKind kind);

}  // namespace people
}  // namespace content
