#include "files/FileCommands.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "core/Cp1252.h"
#include "core/FileIo.h"
#include "data/DataPoint.h"
#include "files/DiskSpace.h"
#include "data/ExperimentFile.h"
#include "files/FileState.h"
#include "data/RecordState.h"
#include "files/RunJournal.h"
#include "data/TextExport.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "resources/CommandIds.h"
#include "shell/Shell.h"
#include "shell/UserMessages.h"

namespace galvo {
namespace {

// The file title buffer holds 80 bytes with its NUL.
constexpr std::size_t kFileTitleLength = 79;

TFileFilter DataFilter() { return {std::string(kDataFileType), std::string(kDataFilePattern)}; }
TFileFilter TextFilter() { return {std::string(kTextFileType), std::string(kTextFilePattern)}; }

// Where the file dialogs open: the settings' directory, or, when that could
// not hold the last chosen directory, that directory as it is.
std::string DialogDirectory(const TFileCommandContext& c) {
  const std::string stored = c.dialogDirectory.Get();
  if (!stored.empty()) return Cp1252ToUtf8(stored);
  return c.files.lastDirectory.string();
}

// The settings keep the directory as Windows-1252 text of at most 67
// characters. A directory that does not fit, or has characters the code page
// lacks, is not stored cut or garbled (it would name another directory): the
// field is emptied and the directory is kept in full for this session only.
void StoreDialogDirectory(const TFileCommandContext& c, const std::filesystem::path& directory) {
  c.files.lastDirectory = directory;
  bool lossy = false;
  const std::string text = Utf8ToCp1252(directory.string(), &lossy);
  if (lossy || !c.dialogDirectory.Set(text)) c.dialogDirectory.Set("");
}

// The directory the file dialogs leave current: the one of the file last
// chosen in either dialog, or the program's own before any was chosen. The
// desktop's dialog moves the process there; the scripted one does not, so
// the chosen directory is asked first. None when even that is unknown.
std::optional<std::filesystem::path> CurrentDirectory(const TFileCommandContext& c) {
  if (!c.files.lastDirectory.empty()) return c.files.lastDirectory;
  std::error_code ec;
  std::filesystem::path here = std::filesystem::current_path(ec);
  if (ec) return std::nullopt;
  return here;
}

// After either file dialog, chosen or cancelled, the next one opens where
// this one left the current directory.
void StoreCurrentDirectory(const TFileCommandContext& c) {
  if (const auto directory = CurrentDirectory(c)) StoreDialogDirectory(c, *directory);
}

std::filesystem::path ChosenPath(const TFileDialogResult& chosen) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(chosen.path), ec);
  if (ec) path = chosen.path;
  return path;
}

// The data file the user chose becomes the current file: its full path for
// the file operations, its name for the title.
void TakeChosenFile(const TFileCommandContext& c, const TFileDialogResult& chosen) {
  const std::filesystem::path path = ChosenPath(chosen);
  c.files.filePath = path;
  const std::string name = chosen.title.empty() ? path.filename().string() : chosen.title;
  c.files.fileTitle = Utf8ToCp1252(name).substr(0, kFileTitleLength);
  StoreDialogDirectory(c, path.parent_path());
}

TFileDialogRequest FileRequest(const TFileCommandContext& c, std::vector<TFileFilter> filters, int filterIndex) {
  TFileDialogRequest request;
  request.filters = std::move(filters);
  request.filterIndex = filterIndex;
  request.initialDirectory = DialogDirectory(c);
  request.defaultExtension = std::string(kDataFileExtension);
  // A bare name typed with "Text file data" chosen becomes name.txt: a text
  // file called name.gvt would be refused by the next Open.
  request.extensionFromType = true;
  return request;
}

// While a file is read or written its name is shown, before the flags say
// whether it holds the points.
void ShowFileTitle(const TFileCommandContext& c) { c.shell.Host().SetTitle(WindowTitle(c.files.fileTitle)); }

// A problem with a file, told in a box of the main window.
void ReportFileProblem(const TFileCommandContext& c, std::string_view what, std::string_view detail) {
  c.shell.Host().SetCursor(Cursor::Arrow);
  ShowProblem(c.shell.Host(), std::string(what) + "\n" + std::string(detail));
}

// An unknown free space is no full disk: the write says what is wrong.
bool EnoughFreeSpace(const TFileCommandContext& c, std::uintmax_t needed) {
  return LeavesRoomFor(c.files.freeSpace(c.files.filePath.parent_path()), needed);
}

void ReportFullDisk(const TFileCommandContext& c) {
  c.shell.Host().SetCursor(Cursor::Arrow);
  c.shell.ShowUserMessage(msg::kDiskFull);
}

// Asked before Save as replaces a file. A link is named with the file it
// leads to, which is the one replaced; a link that will not be followed is
// not asked about, the save refuses it. Nothing is asked for a new file.
std::string ReplaceQuestion(const std::string& chosen) {
  const std::filesystem::path path(chosen);
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {};
  const WriteTarget target = ResolveWriteTarget(path);
  if (!target.refusal.ok()) return {};
  const std::string name = path.filename().string();
  if (target.file == path) return name + " already exists.\nDo you want to replace it?";
  const std::string end = target.file.string();
  if (!std::filesystem::exists(std::filesystem::symlink_status(target.file, ec)))
    return name + " is a link to " + end + ".\nDo you want to write " + end + "?";
  return name + " is a link to " + end + ".\nDo you want to replace " + end + "?";
}

// The points on screen give way to the file's.
void OpenChosenFile(const TFileCommandContext& c, const TFileDialogResult& chosen) {
  TakeChosenFile(c, chosen);
  c.shell.Host().SetCursor(Cursor::Busy);
  c.points.Clear();
  c.journal.Discard();
  c.files.modified = false;
  c.files.untitled = true;
  LoadExperiment(c);
  c.shell.Host().SetCursor(Cursor::Arrow);
}

}  // namespace

void OpenCommand(const TFileCommandContext& c) {
  if (!c.shell.ConfirmDiscard()) return;
  if (const auto chosen = c.shell.Host().Common().OpenFile(FileRequest(c, {DataFilter()}, 1))) OpenChosenFile(c, *chosen);
  c.shell.SetStatus(ids::kCurrentField, c.current.record.current.Get());
  StoreCurrentDirectory(c);
}

void OpenNamedFile(const TFileCommandContext& c, const std::filesystem::path& file) {
  if (!c.shell.ConfirmDiscard()) return;
  OpenChosenFile(c, {file.string(), file.filename().string(), 1});
  c.shell.SetStatus(ids::kCurrentField, c.current.record.current.Get());
}

void SaveCommand(const TFileCommandContext& c) {
  // A file title with no chosen path behind it names no file to write.
  if (c.files.untitled || c.files.filePath.empty())
    SaveAsCommand(c);
  else
    SaveExperiment(c);
}

void SaveAsCommand(const TFileCommandContext& c) {
  TFileDialogRequest request = FileRequest(c, {DataFilter(), TextFilter()}, c.files.saveAsFilterIndex);
  request.replaceQuestion = ReplaceQuestion;
  const auto chosen = c.shell.Host().Common().SaveFile(request);
  if (!chosen) {
    StoreCurrentDirectory(c);
    return;
  }
  // The type chosen decides the format, whatever the extension typed.
  const bool text = chosen->filterIndex == 2;
  c.files.saveAsFilterIndex = text ? 2 : 1;
  c.shell.Host().SetCursor(Cursor::Busy);
  if (text) {
    // The export never becomes the file Save writes: Save after an export
    // would put the data file's bytes in place of the text.
    const std::filesystem::path exportPath = ChosenPath(*chosen);
    StoreDialogDirectory(c, exportPath.parent_path());
    ExportText(c, exportPath);
  } else {
    TakeChosenFile(c, *chosen);
    SaveExperiment(c);
  }
  c.shell.Host().SetCursor(Cursor::Arrow);
}

void LoadExperiment(const TFileCommandContext& c) {
  c.shell.SelectMethod(c.shell.LastMethodIndex());
  c.shell.SetStatus(ids::kActivityField, kLoadingText);

  const ExperimentLoad load = LoadExperiment(c.files.filePath, c.points);
  if (load.ok()) {
    c.current.record = load.decode.record;
    ShowFileTitle(c);
    c.current.DeriveTimeScale();
    c.current.DerivePotentialScale();
    // The record keeps the file's bytes; only the value follows its text.
    if (!c.current.DeriveCurrent()) c.shell.ShowUserMessage(msg::kInvalidCurrent);
    c.shell.SetStatus(ids::kCurrentField, c.current.record.current.Get());
  }
  c.shell.SetStatus(ids::kActivityField, "");
  if (!load.ok()) ReportFileProblem(c, "Cannot read the data file", load.message);

  c.files.modified = false;
  // A refused file gives the points no name: a later Save must ask for one
  // rather than write the empty list over the file that could not be read.
  c.files.untitled = !load.ok();
  // The title follows what is shown: a refused file leaves no data file, so
  // the name of the one shown before must not stay over the empty graph.
  if (!load.ok()) c.shell.SetWindowTitle();
  c.shell.StoreRecordInMethod();
  c.shell.RepaintNow();
}

void SaveExperiment(const TFileCommandContext& c) {
  if (!EnoughFreeSpace(c, kExperimentSaveFreeSpace)) {
    ReportFullDisk(c);
    return;
  }
  c.shell.SetStatus(ids::kActivityField, kSavingText);
  ShowFileTitle(c);
  const IoStatus status = SaveExperiment(c.files.filePath, c.points, c.current.record);
  if (status.ok()) {
    c.files.untitled = false;
    c.files.modified = false;
    c.journal.Discard();
  } else {
    // Nothing was replaced: the points stay unsaved and the title says which
    // file the data belong to.
    c.shell.SetWindowTitle();
  }
  c.shell.SetStatus(ids::kActivityField, "");
  if (!status.ok()) ReportFileProblem(c, "Cannot write the data file", status.text);
  c.shell.RepaintNow();
}

void ExportText(const TFileCommandContext& c, const std::filesystem::path& file) {
  if (!LeavesRoomFor(c.files.freeSpace(file.parent_path()), EstimateExportSize(c.points.size()))) {
    ReportFullDisk(c);
    return;
  }
  c.shell.SetStatus(ids::kActivityField, kWritingText);
  const IoStatus status = ExportText(file, c.current.record, c.points, c.current.timeScale, c.current.potentialScale);
  c.shell.SetStatus(ids::kActivityField, "");
  if (!status.ok()) ReportFileProblem(c, "Cannot write the text file", status.text);
  c.shell.RepaintNow();
}

}  // namespace galvo
