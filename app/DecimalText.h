#pragma once
// Reading a decimal number typed on the command line or in the page's query
// string, the same on every platform: the whole text must be an optional
// minus sign, digits with an optional fraction (or a fraction alone, ".5"),
// and an optional exponent ("2.5e3"). Anything else is refused: blanks, a
// plus sign, hexadecimal ("0x1p3"), "inf", "nan", a trailing letter.
#include <string_view>

namespace app {

// True with `out` set when `text` is such a decimal number (it may still be
// out of any range the caller needs, or overflow to infinity).
bool ReadDecimal(std::string_view text, double& out);

}  // namespace app
