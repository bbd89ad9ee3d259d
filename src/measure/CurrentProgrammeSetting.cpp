#include "measure/CurrentProgrammeSetting.h"

#include "conf/ProgramConf.h"

namespace galvo {

TCurrentProgrammeLoad ReadCurrentProgramme(const TProgramConf& conf) {
  TCurrentProgrammeLoad load;
  const std::optional<TProgramConf::Entry> entry = conf.Find(kProgrammeKey);
  if (!entry || entry->value.empty()) return load;
  TProgrammeParse parse = ParseProgramme(entry->value);
  if (!parse.programme) {
    load.messages.push_back(conf.Where(*entry) + std::string(kProgrammeKey) + ": " + parse.problem +
                            " No programme is used.");
    return load;
  }
  load.programme = std::move(*parse.programme);
  return load;
}

void StoreCurrentProgramme(TProgramConf& conf, const TCurrentProgramme& programme) {
  if (programme.empty())
    conf.Remove(kProgrammeKey);
  else
    conf.Set(kProgrammeKey, programme.text);
}

}  // namespace galvo
