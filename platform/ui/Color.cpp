/*
 * Turns colour text into floats: a leading # selects hex parsing, anything else is looked up by
 * name without regard to case. Text that fits neither gives an empty result.
 */
#include "platform/ui/Color.h"

#include <array>
#include <cctype>
#include <string>

namespace platform::ui {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Named {
  const char* name;
  uint32_t rgb;
};

// Values are 0xRRGGBB. The array size must match the rows, as a spare entry would have a null
// name. Yellow here is 0xFFFF00, not the warmer colors::kYellow.
constexpr std::array<Named, 24> kNamed{{
    {"aqua", 0x00FFFF},      {"black", 0x000000},   {"blue", 0x0000FF},    {"brown", 0xA52A2A},  {"cyan", 0x00FFFF},
    {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF}, {"green", 0x008000},   {"grey", 0x808080},   {"gray", 0x808080},
    {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},    {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"navy", 0x000080},
    {"olive", 0x808000},     {"orange", 0xFFA500},  {"purple", 0x800080},  {"red", 0xFF0000},    {"silver", 0xC0C0C0},
    {"teal", 0x008080},      {"white", 0xFFFFFF},   {"yellow", 0xFFFF00},  {"pink", 0xFFC0CB},
}};

}  // namespace

std::optional<Color> ParseColor(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() == '#') {
    std::string_view hex = text.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha stays 1 when only six digits follow. #FF8000 gives 1, 128/255 (about 0.502), 0 and 1.
    float channels[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < hex.size() / 2; ++k) {
      int hi = HexDigit(hex[2 * k]);
      int lo = HexDigit(hex[2 * k + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
  }
  std::string lower(text);
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& n : kNamed) {
    if (lower == n.name)
      return Color(((n.rgb >> 16) & 0xFF) / 255.0f, ((n.rgb >> 8) & 0xFF) / 255.0f, (n.rgb & 0xFF) / 255.0f, 1.0f);
  }
  return std::nullopt;
}

}  // namespace platform::ui
