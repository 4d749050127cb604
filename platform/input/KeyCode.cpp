/*
 * Holds one table of keys and answers lookups in both directions between KeyCode, name, cap label
 * and scan code. A KeyCode's integer value is its row in kKeys, so lookups by key index straight
 * into the table, while lookups by name or scan code walk it from row 1. Names missing from the
 * table get a second chance in kAliases. Unknown input never fails: it ends as KeyCode::None,
 * "None", an empty label or 0.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>

namespace platform::input {

namespace {

// One row per enumerator, in enum order. A row out of place gives its key another key's name and
// scan code, and a missing one leaves a null name at the end that KeyCodeFromName would read.
struct KeyInfo {
  const char* name;  // canonical
  const char* cap;   // as printed on the key
  int scanCode;      // USB keyboard usage
};

// clang-format off
constexpr std::array<KeyInfo, kKeyCount> kKeys = {{
    {"None", "", 0},
    {"A", "A", 4}, {"B", "B", 5}, {"C", "C", 6}, {"D", "D", 7}, {"E", "E", 8}, {"F", "F", 9}, {"G", "G", 10},
    {"H", "H", 11}, {"I", "I", 12}, {"J", "J", 13}, {"K", "K", 14}, {"L", "L", 15}, {"M", "M", 16},
    {"N", "N", 17}, {"O", "O", 18}, {"P", "P", 19}, {"Q", "Q", 20}, {"R", "R", 21}, {"S", "S", 22},
    {"T", "T", 23}, {"U", "U", 24}, {"V", "V", 25}, {"W", "W", 26}, {"X", "X", 27}, {"Y", "Y", 28},
    {"Z", "Z", 29},
    {"Alpha0", "0", 39}, {"Alpha1", "1", 30}, {"Alpha2", "2", 31}, {"Alpha3", "3", 32}, {"Alpha4", "4", 33},
    {"Alpha5", "5", 34}, {"Alpha6", "6", 35}, {"Alpha7", "7", 36}, {"Alpha8", "8", 37}, {"Alpha9", "9", 38},
    {"Space", "Space", 44}, {"Return", "Enter", 40}, {"Escape", "Esc", 41}, {"Tab", "Tab", 43},
    {"Backspace", "Backspace", 42},
    {"LeftShift", "Left Shift", 225}, {"RightShift", "Right Shift", 229},
    {"LeftControl", "Left Ctrl", 224}, {"RightControl", "Right Ctrl", 228},
    {"LeftAlt", "Left Alt", 226}, {"RightAlt", "Right Alt", 230},
    {"UpArrow", "Up", 82}, {"DownArrow", "Down", 81}, {"LeftArrow", "Left", 80}, {"RightArrow", "Right", 79},
    {"F1", "F1", 58}, {"F2", "F2", 59}, {"F3", "F3", 60}, {"F4", "F4", 61}, {"F5", "F5", 62}, {"F6", "F6", 63},
    {"F7", "F7", 64}, {"F8", "F8", 65}, {"F9", "F9", 66}, {"F10", "F10", 67}, {"F11", "F11", 68},
    {"F12", "F12", 69},
    {"Minus", "-", 45}, {"Equals", "=", 46}, {"LeftBracket", "[", 47}, {"RightBracket", "]", 48},
    {"Backslash", "\\", 49}, {"Semicolon", ";", 51}, {"Quote", "'", 52}, {"BackQuote", "`", 53},
    {"Comma", ",", 54}, {"Period", ".", 55}, {"Slash", "/", 56},
    {"CapsLock", "Caps Lock", 57}, {"Insert", "Insert", 73}, {"Delete", "Delete", 76}, {"Home", "Home", 74},
    {"End", "End", 77}, {"PageUp", "Page Up", 75}, {"PageDown", "Page Down", 78},
    {"Keypad0", "Num 0", 98}, {"Keypad1", "Num 1", 89}, {"Keypad2", "Num 2", 90}, {"Keypad3", "Num 3", 91},
    {"Keypad4", "Num 4", 92}, {"Keypad5", "Num 5", 93}, {"Keypad6", "Num 6", 94}, {"Keypad7", "Num 7", 95},
    {"Keypad8", "Num 8", 96}, {"Keypad9", "Num 9", 97},
    {"KeypadPlus", "Num +", 87}, {"KeypadMinus", "Num -", 86}, {"KeypadMultiply", "Num *", 85},
    {"KeypadDivide", "Num /", 84}, {"KeypadPeriod", "Num .", 99},
}};
// clang-format on

struct Alias {
  // Written in lower case by habit only, as the comparison folds both sides.
  const char* name;
  KeyCode key;
};
// Extra spellings, tried after the canonical names. Plain "shift" means the left one.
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

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char above 127 can be.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Null for a value outside the table, such as KeyCode::Count; KeyCode::None gets row 0, not null.
const KeyInfo* Info(KeyCode key) {
  int i = static_cast<int>(key);
  return i < 0 || i >= kKeyCount ? nullptr : &kKeys[static_cast<size_t>(i)];
}

}  // namespace

// "LeftShift" matches in the table; "esc" matches no row and is found as an alias for Escape. Row
// 0 is skipped, since "None" reaches the same result at the end.
KeyCode KeyCodeFromName(std::string_view name) {
  for (int i = 1; i < kKeyCount; ++i)
    if (SameIgnoringCase(name, kKeys[static_cast<size_t>(i)].name)) return static_cast<KeyCode>(i);
  for (const auto& a : kAliases)
    if (SameIgnoringCase(name, a.name)) return a.key;
  return KeyCode::None;
}

std::string KeyName(KeyCode key) {
  const KeyInfo* k = Info(key);
  return k ? k->name : "None";
}

std::string KeyCapLabel(KeyCode key) {
  const KeyInfo* k = Info(key);
  return k ? k->cap : "";
}

// Scan codes don't follow enum order (Alpha0 is 39, Alpha1 is 30), so the row must be searched
// for: 40 stops at row 38, Return.
KeyCode KeyCodeFromScanCode(int scanCode) {
  if (scanCode <= 0) return KeyCode::None;
  for (int i = 1; i < kKeyCount; ++i)
    if (kKeys[static_cast<size_t>(i)].scanCode == scanCode) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

int ScanCodeOf(KeyCode key) {
  const KeyInfo* k = Info(key);
  return k ? k->scanCode : 0;
}

}  // namespace platform::input
