#include <gtest/gtest.h>

#include <string>

#include "core/FixedText.h"

namespace galvo {
namespace {

TEST(FixedText, HoldsAtMostOneCharacterLessThanItsSize) {
  FixedText<21> field;
  const std::string twenty(20, 'x');
  EXPECT_TRUE(field.Set(twenty));
  EXPECT_EQ(field.Get(), twenty);
  EXPECT_EQ(field.bytes[20], '\0');

  EXPECT_FALSE(field.Set(twenty + "yz"));
  EXPECT_EQ(field.Get(), twenty);
  EXPECT_EQ(field.bytes[20], '\0');

  // A shorter text clears what a longer one left behind.
  EXPECT_TRUE(field.Set("ab"));
  EXPECT_EQ(field.Get(), "ab");
  for (std::size_t i = 2; i < field.bytes.size(); ++i) EXPECT_EQ(field.bytes[i], '\0') << i;
}

TEST(FixedText, ReadingStopsAtTheNulOrBeforeTheLastByte) {
  FixedText<8> field;
  const char withGarbage[8] = {'a', 'b', '\0', 'x', 'y', 'z', 'w', 'v'};
  std::copy(std::begin(withGarbage), std::end(withGarbage), field.bytes.begin());
  EXPECT_EQ(field.Get(), "ab");

  // A damaged field without any NUL still gives at most 7 characters.
  field.bytes.fill('q');
  EXPECT_EQ(field.Get(), std::string(7, 'q'));

  // Windows-1252 bytes pass unchanged.
  EXPECT_TRUE(
      field.Set("\xB5"
                "A\xE4"));
  EXPECT_EQ(field.Get(),
            "\xB5"
            "A\xE4");
}

}  // namespace
}  // namespace galvo
