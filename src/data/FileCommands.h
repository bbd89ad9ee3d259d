#pragma once
// The file commands of the main window: "&Open" (102), "&Save" (103) and
// "Sa&ve as..." (104), and the window-level reading and writing of a data
// file and of the text export behind them.
//
// Whether a file dialog moves the process's current directory is the
// host's affair (the desktop's dialog moves it to the chosen file's
// directory, the scripted one of the tests does not), so the full path of
// the file last chosen is kept (TFileState::filePath) and every file
// operation uses it; the file title is that file's name alone, the way the
// window title shows it.
//
// Failures are told, never swallowed: a data file that cannot be read or
// cannot be trusted is refused with a box naming the file and what is wrong,
// and nothing of it is used; a data file or an export that cannot be written
// is reported, leaves any previous file whole and, for a data file, leaves
// the points marked as not saved.

#include <string_view>

namespace galvo {

class TMainWindow;

inline constexpr std::string_view kDataFileType = "Experiment data (*.gvt)";
inline constexpr std::string_view kDataFilePattern = "*.gvt";
inline constexpr std::string_view kTextFileType = "Text file data   (*.txt)";
inline constexpr std::string_view kTextFilePattern = "*.txt";
inline constexpr std::string_view kDataFileExtension = "gvt";

// Status field 901 while the file operations work.
inline constexpr std::string_view kLoadingText = "  Loading";
inline constexpr std::string_view kSavingText = "   Saving";
inline constexpr std::string_view kWritingText = "  Writting";

void OpenCommand(TMainWindow& w);
// Save as when there is no file name yet.
void SaveCommand(TMainWindow& w);
void SaveAsCommand(TMainWindow& w);

// Reads the data file at w.files.filePath: the last method becomes the
// current one first, then the file's points and record replace the window's.
void LoadExperiment(TMainWindow& w);
// Writes the points and the current record to w.files.filePath.
void SaveExperiment(TMainWindow& w);
// Writes the text export to w.files.filePath; the flags stay as they are.
void ExportText(TMainWindow& w);

}  // namespace galvo
