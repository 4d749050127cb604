#pragma once
// The game's own string tables, carried inside the binary: the main table
// "loc" and the extension "user_loc". RegisterStringTables hands both to the
// engine's text resources, where Localizator looks them up at the first
// lookup. kPraiseKeys are the table keys of the praise messages shown after
// a kill, for the display's list.
#include <array>
#include <string_view>

namespace platform::core {
class Engine;
}

namespace game::localisation {

void RegisterStringTables(platform::core::Engine& engine);
// The embedded text of "loc" or "user_loc" (empty for any other name).
std::string_view StringTableText(std::string_view name);

inline constexpr std::array<std::string_view, 10> kPraiseKeys{
    "Nice", "Great", "Awesome", "Brutal", "Savage", "Ruthless", "Unstoppable", "Rampage", "Cold Blooded", "Merciless",
};

}  // namespace game::localisation
