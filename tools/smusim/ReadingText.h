#pragma once
// Numbers as the instruments send them in ASCII: NR3 with seven significant
// digits ("+1.234567E+00"), NR1 for counts and states, and the SCPI
// not-a-number +9.91E+37 for an element nobody measured.

#include <string>
#include <vector>

namespace galvo::smusim {

constexpr double kNotANumber = 9.91e37;
constexpr double kOverflow = 9.9e37;

std::string Nr3(double value);
std::string Nr1(long value);
std::string Join(const std::vector<std::string>& parts, char separator);

}  // namespace galvo::smusim
