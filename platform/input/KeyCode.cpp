#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>

namespace platform::input {

namespace {

constexpr std::array<const char*, kKeyCount> kNames = {"None",        "A",
                                                       "B",           "C",
                                                       "D",           "E",
                                                       "F",           "G",
                                                       "H",           "I",
                                                       "J",           "K",
                                                       "L",           "M",
                                                       "N",           "O",
                                                       "P",           "Q",
                                                       "R",           "S",
                                                       "T",           "U",
                                                       "V",           "W",
                                                       "X",           "Y",
                                                       "Z",           "Alpha0",
                                                       "Alpha1",      "Alpha2",
                                                       "Alpha3",      "Alpha4",
                                                       "Alpha5",      "Alpha6",
                                                       "Alpha7",      "Alpha8",
                                                       "Alpha9",      "Space",
                                                       "Return",      "Escape",
                                                       "Tab",         "Backspace",
                                                       "LeftShift",   "RightShift",
                                                       "LeftControl", "RightControl",
                                                       "LeftAlt",     "RightAlt",
                                                       "UpArrow",     "DownArrow",
                                                       "LeftArrow",   "RightArrow",
                                                       "F1",          "F2",
                                                       "F3",          "F4",
                                                       "F5",          "F6",
                                                       "F7",          "F8",
                                                       "F9",          "F10",
                                                       "F11",         "F12"};

struct Alias {
  const char* name;
  KeyCode key;
};
constexpr Alias kAliases[] = {
    {"enter", KeyCode::Return},
    {"esc", KeyCode::Escape},
    {"left shift", KeyCode::LeftShift},
    {"right shift", KeyCode::RightShift},
    {"shift", KeyCode::LeftShift},
    {"left ctrl", KeyCode::LeftControl},
    {"right ctrl", KeyCode::RightControl},
    {"left alt", KeyCode::LeftAlt},
    {"right alt", KeyCode::RightAlt},
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow},
    {"0", KeyCode::Alpha0},
    {"1", KeyCode::Alpha1},
    {"2", KeyCode::Alpha2},
    {"3", KeyCode::Alpha3},
    {"4", KeyCode::Alpha4},
    {"5", KeyCode::Alpha5},
    {"6", KeyCode::Alpha6},
    {"7", KeyCode::Alpha7},
    {"8", KeyCode::Alpha8},
    {"9", KeyCode::Alpha9},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
  for (int i = 1; i < kKeyCount; ++i)
    if (SameIgnoringCase(name, kNames[static_cast<size_t>(i)])) return static_cast<KeyCode>(i);
  for (const auto& a : kAliases)
    if (SameIgnoringCase(name, a.name)) return a.key;
  return KeyCode::None;
}

std::string KeyName(KeyCode key) {
  int i = static_cast<int>(key);
  if (i < 0 || i >= kKeyCount) return "None";
  return kNames[static_cast<size_t>(i)];
}

}  // namespace platform::input
