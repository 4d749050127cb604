// The decimal numbers the command line and the page's query string accept,
// read by the same code on the desktop and in the browser.
#include "app/DecimalText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DecimalText, OnlyAPlainDecimalIsReadWhole) {
  struct Case {
    const char* text;
    bool read;
    double value;
  };
  const Case cases[] = {
      {"2", true, 2.0},       {"2.5", true, 2.5},    {".5", true, 0.5},      {"5.", true, 5.0},
      {"-1.25", true, -1.25}, {"1e3", true, 1000.0}, {"2.5E-1", true, 0.25}, {"1e+2", true, 100.0},
      {"0x1p3", false, 0},  // a hexadecimal float, which strtod alone would take as 8
      {"0x10", false, 0},     {"inf", false, 0},     {"infinity", false, 0}, {"nan", false, 0},
      {"", false, 0},         {"-", false, 0},       {".", false, 0},        {"+5", false, 0},
      {" 5", false, 0},       {"5 ", false, 0},      {"5s", false, 0},       {"1e", false, 0},
      {"1e+", false, 0},      {"1.2.3", false, 0},   {"--5", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double out = -7.0;
    EXPECT_EQ(app::ReadDecimal(c.text, out), c.read);
    EXPECT_EQ(out, c.read ? c.value : -7.0) << "a refused text leaves the value alone";
  }
}

TEST(DecimalText, AHugeExponentReadsAsInfinityForTheCallerToRefuse) {
  double out = 0;
  ASSERT_TRUE(app::ReadDecimal("1e999", out));
  EXPECT_TRUE(std::isinf(out));
}

}  // namespace
