#pragma once
// Keyboard keys the game and the desktop controls use, and their names
// ("F", "Tab", "Escape", "left shift", "up", "0" …; matching ignores case).
// A key is a position on the keyboard, named by what the key at that place
// shows on a US layout: the desktop back end reads scan codes, so W A S D
// are the same four keys on every layout. Scan codes are the USB keyboard
// usage numbers (what SDL calls scan codes), which stay the same across
// builds and are what stored key choices hold.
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
  // Appended after the first set, so journals of older builds keep their key numbers.
  Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, BackQuote, Comma, Period, Slash,
  CapsLock, Insert, Delete, Home, End, PageUp, PageDown,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
  Count
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

// KeyCode::None for an unknown name.
KeyCode KeyCodeFromName(std::string_view name);
// The canonical name ("A", "Alpha1", "LeftShift", "UpArrow").
std::string KeyName(KeyCode key);
// What the key shows on a US keyboard ("W", "1", "Space", "Left Shift",
// "Up", "Num 5", ";"), for settings rows.
std::string KeyCapLabel(KeyCode key);

// The key at a scan code, KeyCode::None for a scan code the game does not
// know; and back (0 for None).
KeyCode KeyCodeFromScanCode(int scanCode);
int ScanCodeOf(KeyCode key);

}  // namespace platform::input
