#pragma once
// "Options > Current programme...": the one line of the run's current
// programme, kept in galvotrace.conf.

#include <filesystem>

namespace galvo {

class TShell;
struct TCurrentProgramme;

// On OK with a line that parses and differs, it is taken and written to
// `confFile` (its other lines kept); a line that does not parse is told,
// naming the item and what is wrong, and the dialog stays with the old
// programme in force. A file that cannot be written is told; the programme
// still holds for this session.
void EditCurrentProgramme(TShell& shell, TCurrentProgramme& programme, const std::filesystem::path& confFile);

}  // namespace galvo
