#pragma once
// The current programme as galvotrace.conf keeps it: one line under the key
// `programme`; absent or empty is no programme.

#include <string>
#include <string_view>
#include <vector>

#include "data/CurrentProgramme.h"

namespace galvo {

class TProgramConf;

inline constexpr std::string_view kProgrammeKey = "programme";

struct TCurrentProgrammeLoad {
  TCurrentProgramme programme;
  std::vector<std::string> messages;  // a programme that does not parse, file and line named
};

// A line that does not parse is told and not used: the run is then the
// single step at the record's current.
TCurrentProgrammeLoad ReadCurrentProgramme(const TProgramConf& conf);
// Sets the key, or removes it for no programme; other lines stay.
void StoreCurrentProgramme(TProgramConf& conf, const TCurrentProgramme& programme);

}  // namespace galvo
