#pragma once
// CURRENT_PROGRAMME.

namespace galvo::current_programme_ids {

inline constexpr int kProgramme = 101;
// The longest line the programme takes.
inline constexpr int kProgrammeLength = 1000;

}  // namespace galvo::current_programme_ids
