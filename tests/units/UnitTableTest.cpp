#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "units/UnitTable.h"

namespace galvo {
namespace {

struct Expected {
  std::string suffix;
  Extended power;  // the decimal multiplier the entry stands for
};

void ExpectTable(const TUnitTable& table, const std::vector<Expected>& expected) {
  ASSERT_EQ(table.entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].suffix);
    EXPECT_EQ(table.entries[i].suffix, expected[i].suffix);
    // The stored multiplier is the Real48 nearest to the power of ten: it
    // lies within half a step of it (Extended holds the power far more
    // exactly than that).
    const Extended m = table.entries[i].multiplier.Value();
    int e = 0;
    std::frexp(m, &e);
    EXPECT_LE(std::fabs(m - expected[i].power), std::ldexp(1.0L, e - 41));
  }
}

TEST(UnitTable, TablesInSearchOrder) {
  ExpectTable(TimeUnits(),
              {{"s", 1}, {"min", 60}, {"h", 3600}, {"ms", 1e-3L}, {"us", 1e-6L}, {"ns", 1e-9L}, {"ps", 1e-12L}});
  ExpectTable(PotentialUnits(), {{"V", 1}, {"mV", 1e-3L}, {"uV", 1e-6L}, {"kV", 1000}});
  ExpectTable(CurrentUnits(), {{"A", 1}, {"mA", 1e-3L}, {"uA", 1e-6L}, {"nA", 1e-9L}, {"pA", 1e-12L}});
  ExpectTable(ResistanceUnits(),
              {{"ohm", 1}, {"k", 1000}, {"kohm", 1000}, {"M", 1e6L}, {"Mohm", 1e6L}, {"G", 1e9L}, {"Gohm", 1e9L}});
}

TEST(UnitTable, MillisIsTheDocumentedBytes) {
  const Real48::Bytes bytes{0x77, 0x8D, 0x97, 0x6E, 0x12, 0x03};
  EXPECT_EQ(TimeUnits().entries[3].multiplier.bytes(), bytes);
  EXPECT_EQ(PotentialUnits().entries[1].multiplier.bytes(), bytes);
  EXPECT_EQ(CurrentUnits().entries[1].multiplier.bytes(), bytes);
}

}  // namespace
}  // namespace galvo
