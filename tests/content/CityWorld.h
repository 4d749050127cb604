#pragma once
// Fixture: the TestWorld engine with only the city part registered as build
// index 3 and loaded (so the navigation mesh is baked as in the game), and
// helpers to find the city's objects.
#include "tests/support/TestWorld.h"

#include "content/scenes/CityParts.h"
#include "platform/core/GameObject.h"

#include <string_view>

namespace city_test {

inline platform::core::GameObject* FindAny(platform::core::Engine& engine, std::string_view name) {
  for (auto& o : engine.objects())
    if (!o->IsDestroyed() && o->name() == name) return o.get();
  return nullptr;
}

class CityWorld : public testing_support::TestWorld {
 protected:
  void LoadCity() {
    engine().RegisterScene(3, "City", [] { content::BuildCity(); });
    engine().LoadScene(3);
    Step(1);
  }
  const content::CityLayout& city() const { return content::CurrentCityLayout(); }
};

}  // namespace city_test
