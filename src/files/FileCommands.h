#pragma once
// The file commands of the main window: "&Open" (102), "&Save" (103) and
// "Sa&ve as..." (104), and the window-level reading and writing of a data
// file and of the exports behind them (SaveAsTypes.h).
//
// Whether a file dialog moves the process's current directory is the
// host's affair (the desktop's dialog moves it to the chosen file's
// directory, the scripted one of the tests does not), so the full path of
// the data file last chosen is kept (TFileState::filePath) and every file
// operation uses it; the file title is that file's name alone, the way the
// window title and the printed "File:" line show it. A text export has a
// name of its own that Save never writes to.
//
// Failures are told, never swallowed: a data file that cannot be read or
// cannot be trusted is refused with a box naming the file and what is wrong,
// and nothing of it is used; a data file or an export that cannot be written
// is reported, leaves any previous file whole and, for a data file, leaves
// the points marked as not saved.

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "core/FixedText.h"
#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "data/RunSteps.h"
#include "data/ScriptTransitions.h"

namespace galvo {

class TExperiment;
struct TExperimentLoad;
class TShell;
struct TFileDialogState;
enum class SaveAsType;

// The groups the file commands work on.
struct TFileCommandContext {
  TShell& shell;
  TExperiment& experiment;
  TFileDialogState& dialogs;
  FixedText<68>& dialogDirectory;  // of the live settings
  // Makes the last chosen method current: done before a file is read, so
  // what the file does not hold comes from that method.
  std::function<void()> applyLastMethod;
  // The transitions of the points, for the exports that carry them (the
  // analysis lies above this folder); none when unset.
  std::function<TScriptTransitions(const TMeasurementRecord&, std::span<const TDataPoint>, std::span<const TRunStep>)>
      transitions;
};

inline constexpr std::string_view kDataFileType = "Experiment data (*.gvt)";
inline constexpr std::string_view kDataFilePattern = "*.gvt";
inline constexpr std::string_view kTextFileType = "Text file data   (*.txt)";
inline constexpr std::string_view kTextFilePattern = "*.txt";
inline constexpr std::string_view kDataFileExtension = "gvt";

// Status field 901 while the file operations work.
inline constexpr std::string_view kLoadingText = "  Loading";
inline constexpr std::string_view kSavingText = "   Saving";
inline constexpr std::string_view kWritingText = "  Writting";

void OpenCommand(const TFileCommandContext& c);
// Opens the data file named on the program's command line, as "&Open" does
// with a file chosen in its dialog: the unsaved-data question first, the
// same reading, the same boxes when it cannot be read.
void OpenNamedFile(const TFileCommandContext& c, const std::filesystem::path& file);
// Save as when there is no file name yet.
void SaveCommand(const TFileCommandContext& c);
void SaveAsCommand(const TFileCommandContext& c);

// The data file chosen in the Open dialog (or named on the command line)
// replaces the experiment: the last method becomes the current one first,
// then the file's points and record replace those on screen.
void OpenChosenFile(const TFileCommandContext& c, const std::filesystem::path& file, std::string_view title);
// Writes the points and the current record to the experiment's data file,
// telling a full disk or a failed write.
void WriteDataFile(const TFileCommandContext& c);
// Writes the text export to file; the flags, the data file's name and the
// window title stay as they are.
void WriteTextExport(const TFileCommandContext& c, const std::filesystem::path& file);
// Writes the CSV or the workbook the same way, with every value exact.
void WriteSpreadsheetExport(const TFileCommandContext& c, SaveAsType type, const std::filesystem::path& file);

// The first line of the box that refuses a data file.
inline constexpr std::string_view kCannotReadDataFile = "Cannot read the data file";

// For commands that read a data file beside the experiment (a reference
// curve): the Open dialog as Open shows it, remembering its directory as
// Open does; the file's full path, none when cancelled. The window's file,
// points and flags stay as they are.
std::optional<std::filesystem::path> ChooseDataFile(const TFileCommandContext& c);
// Reads the file with Open's reader; a refused one is told in Open's words.
TExperimentLoad ReadDataFileAsOpen(TShell& shell, const std::filesystem::path& file);

}  // namespace galvo
