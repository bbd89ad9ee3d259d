// The round-trip texts at the limits of their room: the longest texts a
// double has fit, and each reads back to the same double.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "core/RoundTripText.h"

namespace galvo {
namespace {

// The first value needs 24 characters: a sign, 17 digits, a point and "e-308". The digits are the
// fewest that read back, so the smallest denormal is just "-5e-324". Values and texts are paired
// by index and must be kept in the same order.
TEST(RoundTripTextTest, LongestTextsFitTheirRoomAndReadBack) {
  const double values[] = {-2.2250738585072014e-308,
                           -std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::max(),
                           -1.2345678901234567e-100,
                           -0.00012345678901234567,
                           -12345678901234568.0,
                           0.5,
                           100.0,
                           0.0};
  const char* const texts[] = {"-2.2250738585072014e-308",
                               "-5e-324",
                               "-1.7976931348623157e+308",
                               "-1.2345678901234567e-100",
                               "-0.00012345678901234567",
                               "-12345678901234568",
                               "0.5",
                               "100",
                               "0"};
  for (std::size_t i = 0; i < std::size(values); ++i) {
    // Eight characters beyond the promised room, filled with a marker, reveal a write past the
    // end.
    char buffer[kRoundTripTextMax + 8];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    const char* end = WriteRoundTrip(buffer, values[i]);
    // The text is taken up to the returned end; no terminator is relied on.
    const std::string text(static_cast<const char*>(buffer), end);
    EXPECT_EQ(text, texts[i]);
    EXPECT_EQ(std::string(buffer + kRoundTripTextMax, buffer + kRoundTripTextMax + 8), "########") << text;
    // Starts at a value not in the table: from_chars leaves it untouched on failure, and a start
    // of 0 would let the last case pass unread.
    double back = 1;
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, values[i]) << text;
    EXPECT_EQ(FormatRoundTrip(values[i]), text);
  }
}

}  // namespace
}  // namespace galvo
