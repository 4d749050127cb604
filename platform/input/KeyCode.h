#pragma once
// Keyboard keys the game and the desktop controls use, and their names
// ("F", "Tab", "Escape", "left shift", "up", "0" …; matching ignores case).
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::input {

// clang-format off
enum class KeyCode : uint8_t {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

// KeyCode::None for an unknown name.
KeyCode KeyCodeFromName(std::string_view name);
// The canonical name ("A", "Alpha1", "LeftShift", "UpArrow").
std::string KeyName(KeyCode key);

}  // namespace platform::input
