#pragma once
// At start-up: the journals that programs which no longer run have left
// (a crash, a kill, a power cut before the points were saved) are offered to
// the user, newest first:
//
//   "A measurement of <date> <time> with N points was not saved. Recover it?"
//
// Yes loads its points and record as unsaved, untitled data, which this
// program's journal then keeps; the other journals wait for a later start.
// No sets the file aside under a name of its own (it is not deleted) and
// says where. A journal of a program that still runs, of another machine,
// or whose header cannot be trusted is left alone; one without a single
// point holds nothing measured and is removed. A journal directory that is
// not this user's own private one is refused whole, and said so once.

#include <filesystem>
#include <string>
#include <vector>

#include "data/JournalFile.h"

namespace galvo {

class TExperiment;
class TShell;

struct TRecoveryContext {
  TShell& shell;
  TExperiment& experiment;
};

inline constexpr const char* kJournalExtension = ".journal";
inline constexpr const char* kKeptAsideExtension = ".kept";

struct TLeftJournal {
  std::filesystem::path file;
  TJournalDecode decode;
};

// The sound journals in `directory` whose writers no longer run, newest
// (last written) first. Those without points are removed on the way.
std::vector<TLeftJournal> FindLeftJournals(const std::filesystem::path& directory);

std::string RecoveryQuestion(const TJournalDecode& journal);

// Renames a journal to the same name with kKeptAsideExtension (a number
// added when that name is taken); the new name, or empty when it failed.
std::filesystem::path SetJournalAside(const std::filesystem::path& file, std::string& problem);

// The start-up step described above.
void RecoverLeftMeasurements(const TRecoveryContext& c);

// Tells the user once that the points are only in memory, when the journal
// could not be kept.
void TellJournalProblem(TShell& shell, TExperiment& experiment);

}  // namespace galvo
