#include "units/UnitTable.h"

#include <array>
#include <cstdint>

namespace galvo {
namespace {

// The multipliers as stored: the Real48 nearest to each power of ten.
Real48 R(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4, std::uint8_t b5) {
  const Real48::Bytes bytes{b0, b1, b2, b3, b4, b5};
  return Real48::FromBytes(bytes);
}

Real48 One() { return R(0x81, 0x00, 0x00, 0x00, 0x00, 0x00); }
Real48 Sixty() { return R(0x86, 0x00, 0x00, 0x00, 0x00, 0x70); }
Real48 E3600() { return R(0x8C, 0x00, 0x00, 0x00, 0x00, 0x61); }
Real48 E3() { return R(0x8A, 0x00, 0x00, 0x00, 0x00, 0x7A); }
Real48 E6() { return R(0x94, 0x00, 0x00, 0x00, 0x24, 0x74); }
Real48 E9() { return R(0x9E, 0x00, 0x00, 0x28, 0x6B, 0x6E); }
Real48 Em3() { return R(0x77, 0x8D, 0x97, 0x6E, 0x12, 0x03); }
Real48 Em6() { return R(0x6D, 0xAF, 0x05, 0xBD, 0x37, 0x06); }
Real48 Em9() { return R(0x63, 0x37, 0x41, 0x5F, 0x70, 0x09); }
Real48 Em12() { return R(0x59, 0x6F, 0x09, 0xCC, 0xBC, 0x0C); }

}  // namespace

const TUnitTable& TimeUnits() {
  static const std::array<TUnitEntry, 7> entries{{
      {"s", One()},
      {"min", Sixty()},
      {"h", E3600()},
      {"ms", Em3()},
      {"us", Em6()},
      {"ns", Em9()},
      {"ps", Em12()},
  }};
  static const TUnitTable table{entries};
  return table;
}

const TUnitTable& PotentialUnits() {
  static const std::array<TUnitEntry, 4> entries{{
      {"V", One()},
      {"mV", Em3()},
      {"uV", Em6()},
      {"kV", E3()},
  }};
  static const TUnitTable table{entries};
  return table;
}

const TUnitTable& CurrentUnits() {
  static const std::array<TUnitEntry, 5> entries{{
      {"A", One()},
      {"mA", Em3()},
      {"uA", Em6()},
      {"nA", Em9()},
      {"pA", Em12()},
  }};
  static const TUnitTable table{entries};
  return table;
}

const TUnitTable& ResistanceUnits() {
  static const std::array<TUnitEntry, 7> entries{{
      {"ohm", One()},
      {"k", E3()},
      {"kohm", E3()},
      {"M", E6()},
      {"Mohm", E6()},
      {"G", E9()},
      {"Gohm", E9()},
  }};
  static const TUnitTable table{entries};
  return table;
}

}  // namespace galvo
