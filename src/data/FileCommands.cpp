#include "data/FileCommands.h"

#include <string>
#include <system_error>

#include "app/MainWindow.h"
#include "app/UserMessages.h"
#include "core/Cp1252.h"
#include "data/DiskSpace.h"
#include "data/ExperimentFile.h"
#include "data/TextExport.h"
#include "measure/QuickSettings.h"
#include "platform/MessageBox.h"
#include "units/ValueParsing.h"

namespace galvo {
namespace {

// The file title buffer holds 80 bytes with its NUL.
constexpr std::size_t kFileTitleLength = 79;

TFileFilter DataFilter() { return {std::string(kDataFileType), std::string(kDataFilePattern)}; }
TFileFilter TextFilter() { return {std::string(kTextFileType), std::string(kTextFilePattern)}; }

// Where the file dialogs open: the settings' directory, or, when that could
// not hold the last chosen directory, that directory as it is.
std::string DialogDirectory(const TMainWindow& w) {
  const std::string stored = w.settings.dialogDirectory.Get();
  if (!stored.empty()) return Cp1252ToUtf8(stored);
  return w.files.lastDirectory.string();
}

// The settings keep the directory as Windows-1252 text of at most 67
// characters. A directory that does not fit, or has characters the code page
// lacks, is not stored cut or garbled (it would name another directory): the
// field is emptied and the directory is kept in full for this session only.
void StoreDialogDirectory(TMainWindow& w, const std::filesystem::path& directory) {
  w.files.lastDirectory = directory;
  bool lossy = false;
  const std::string text = Utf8ToCp1252(directory.string(), &lossy);
  if (lossy || !w.settings.dialogDirectory.Set(text)) w.settings.dialogDirectory.Set("");
}

// The file the user chose becomes the current file: its full path for the
// file operations, its name for the title.
void TakeChosenFile(TMainWindow& w, const TFileDialogResult& chosen) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(chosen.path), ec);
  if (ec) path = chosen.path;
  w.files.filePath = path;
  const std::string name = chosen.title.empty() ? path.filename().string() : chosen.title;
  w.files.fileTitle = Utf8ToCp1252(name).substr(0, kFileTitleLength);
  StoreDialogDirectory(w, path.parent_path());
}

TFileDialogRequest FileRequest(const TMainWindow& w, std::vector<TFileFilter> filters, int filterIndex) {
  TFileDialogRequest request;
  request.filters = std::move(filters);
  request.filterIndex = filterIndex;
  request.initialDirectory = DialogDirectory(w);
  request.defaultExtension = std::string(kDataFileExtension);
  return request;
}

void ShowFileTitle(TMainWindow& w) {
  w.host().SetTitle(std::string(kProgramName) + " - [" + w.files.fileTitle + "]");
}

// A problem with a file, told in a box of the main window. Texts from the
// file system are UTF-8; boxes show Windows-1252.
void ReportFileProblem(TMainWindow& w, std::string_view what, std::string_view detail) {
  w.host().SetCursor(Cursor::Arrow);
  w.host().MessageBox(Utf8ToCp1252(std::string(what) + "\n" + std::string(detail)), kProgramName,
                      mb::kOkExclamation);
}

// An unknown free space is no full disk: the write says what is wrong.
bool EnoughFreeSpace(TMainWindow& w, std::uintmax_t needed) {
  return LeavesRoomFor(w.files.freeSpace(w.files.filePath.parent_path()), needed);
}

void ReportFullDisk(TMainWindow& w) {
  w.host().SetCursor(Cursor::Arrow);
  w.ShowUserMessage(msg::kDiskFull);
}

}  // namespace

void OpenCommand(TMainWindow& w) {
  if (!w.ConfirmDiscard()) return;
  if (const auto chosen = w.host().Common().OpenFile(FileRequest(w, {DataFilter()}, 1))) {
    TakeChosenFile(w, *chosen);
    w.host().SetCursor(Cursor::Busy);
    w.points.Clear();
    w.files.modified = false;
    w.files.untitled = true;
    LoadExperiment(w);
    w.host().SetCursor(Cursor::Arrow);
  }
  w.SetStatus(ids::kCurrentField, w.record.current.Get());
}

void SaveCommand(TMainWindow& w) {
  // A file title with no chosen path behind it names no file to write.
  if (w.files.untitled || w.files.filePath.empty())
    SaveAsCommand(w);
  else
    SaveExperiment(w);
}

void SaveAsCommand(TMainWindow& w) {
  const auto chosen = w.host().Common().SaveFile(FileRequest(w, {DataFilter(), TextFilter()}, w.files.saveAsFilterIndex));
  if (!chosen) return;
  TakeChosenFile(w, *chosen);
  // The type chosen decides the format, whatever the extension typed.
  const bool text = chosen->filterIndex == 2;
  w.files.saveAsFilterIndex = text ? 2 : 1;
  w.host().SetCursor(Cursor::Busy);
  if (text)
    ExportText(w);
  else
    SaveExperiment(w);
  w.host().SetCursor(Cursor::Arrow);
}

void LoadExperiment(TMainWindow& w) {
  w.config.currentMethodIndex = w.config.lastMethodIndex;
  w.ApplyMethod();
  w.SetStatus(ids::kActivityField, kLoadingText);

  const ExperimentLoad load = LoadExperiment(w.files.filePath);
  if (load.ok()) {
    FillPointList(load.decode.points, w.points);
    w.record = load.decode.record;
    ShowFileTitle(w);
    if (auto s = ParseTimeRange(w.record.timeMin.Get(), w.record.timeMax.Get())) w.timeScale = *s;
    if (auto s = ParsePotentialRange(w.record.potentialMin.Get(), w.record.potentialMax.Get())) w.potentialScale = *s;
    ApplyCurrentText(w, w.record.current.Get());
  }
  w.SetStatus(ids::kActivityField, "");
  if (!load.ok()) ReportFileProblem(w, "Cannot read the data file", load.message);

  w.files.modified = false;
  // A refused file gives the points no name: a later Save must ask for one
  // rather than write the empty list over the file that could not be read.
  w.files.untitled = !load.ok();
  w.StoreRecordInMethod();
  w.RepaintNow();
}

void SaveExperiment(TMainWindow& w) {
  if (!EnoughFreeSpace(w, kExperimentSaveFreeSpace)) {
    ReportFullDisk(w);
    return;
  }
  w.SetStatus(ids::kActivityField, kSavingText);
  ShowFileTitle(w);
  const IoStatus status = SaveExperiment(w.files.filePath, w.points, w.record);
  if (status.ok()) {
    w.files.untitled = false;
    w.files.modified = false;
  } else {
    // Nothing was replaced: the points stay unsaved and the title says which
    // file the data belong to.
    w.SetWindowTitle();
  }
  w.SetStatus(ids::kActivityField, "");
  if (!status.ok()) ReportFileProblem(w, "Cannot write the data file", status.text);
  w.RepaintNow();
}

void ExportText(TMainWindow& w) {
  if (!EnoughFreeSpace(w, EstimateExportSize(w.points.size()))) {
    ReportFullDisk(w);
    return;
  }
  w.SetStatus(ids::kActivityField, kWritingText);
  const IoStatus status = ExportText(w.files.filePath, w.record, w.points, w.timeScale, w.potentialScale);
  w.SetStatus(ids::kActivityField, "");
  if (!status.ok()) ReportFileProblem(w, "Cannot write the text file", status.text);
  w.RepaintNow();
}

}  // namespace galvo
