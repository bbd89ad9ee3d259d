#include "files/FileCommands.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "core/Cp1252.h"
#include "core/FileIo.h"
#include "data/ExperimentFile.h"
#include "data/RecordState.h"
#include "data/TextExport.h"
#include "files/DiskSpace.h"
#include "files/Experiment.h"
#include "files/FileState.h"
#include "files/SaveAsTypes.h"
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

// Where the file dialogs open: the settings' directory, or, when that could
// not hold the last chosen directory, that directory as it is.
std::string DialogDirectory(const TFileCommandContext& c) {
  const std::string stored = c.dialogDirectory.Get();
  if (!stored.empty()) return Cp1252ToUtf8(stored);
  return c.dialogs.lastDirectory.string();
}

// The settings keep the directory as Windows-1252 text of at most 67
// characters. A directory that does not fit, or has characters the code page
// lacks, is not stored cut or garbled (it would name another directory): the
// field is emptied and the directory is kept in full for this session only.
void StoreDialogDirectory(const TFileCommandContext& c, const std::filesystem::path& directory) {
  c.dialogs.lastDirectory = directory;
  bool lossy = false;
  const std::string text = Utf8ToCp1252(directory.string(), &lossy);
  if (lossy || !c.dialogDirectory.Set(text)) c.dialogDirectory.Set("");
}

// The directory the file dialogs leave current: the one of the file last
// chosen in either dialog, or the program's own before any was chosen. The
// desktop's dialog moves the process there; the scripted one does not, so
// the chosen directory is asked first. None when even that is unknown.
std::optional<std::filesystem::path> CurrentDirectory(const TFileCommandContext& c) {
  if (!c.dialogs.lastDirectory.empty()) return c.dialogs.lastDirectory;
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

std::filesystem::path FullPath(const std::filesystem::path& chosen) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(chosen, ec);
  if (ec) path = chosen;
  return path;
}

std::filesystem::path ChosenPath(const TFileDialogResult& chosen) {
  return FullPath(std::filesystem::path(chosen.path));
}

// The data file the user chose becomes the experiment's file: its full path
// for the file operations, its name for the title.
void TakeChosenFile(const TFileCommandContext& c, const std::filesystem::path& chosen, std::string_view title) {
  const std::filesystem::path path = FullPath(chosen);
  const std::string name = title.empty() ? path.filename().string() : std::string(title);
  c.experiment.NameFile(path, Utf8ToCp1252(name).substr(0, kFileTitleLength));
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
void ShowFileTitle(const TFileCommandContext& c) {
  c.shell.Host().SetTitle(WindowTitle(c.experiment.files().fileTitle));
}

// A problem with a file, told in a box of the main window.
void ReportFileProblem(const TFileCommandContext& c, std::string_view what, std::string_view detail) {
  c.shell.Host().SetCursor(Cursor::Arrow);
  ShowProblem(c.shell.Host(), std::string(what) + "\n" + std::string(detail));
}

// An unknown free space is no full disk: the write says what is wrong.
bool EnoughFreeSpace(const TFileCommandContext& c, std::uintmax_t needed) {
  return LeavesRoomFor(c.dialogs.freeSpace(c.experiment.files().filePath.parent_path()), needed);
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
  const TWriteTarget target = ResolveWriteTarget(path);
  if (!target.refusal.ok()) return {};
  const std::string name = path.filename().string();
  // A link among the directories above is no link of the name: the file is replaced as itself.
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)))
    return name + " already exists.\nDo you want to replace it?";
  const std::string end = target.file.string();
  if (!std::filesystem::exists(std::filesystem::symlink_status(target.file, ec)))
    return name + " is a link to " + end + ".\nDo you want to write " + end + "?";
  return name + " is a link to " + end + ".\nDo you want to replace " + end + "?";
}

}  // namespace

void OpenCommand(const TFileCommandContext& c) {
  if (!c.shell.ConfirmDiscard()) return;
  if (const auto chosen = c.shell.Host().Common().OpenFile(FileRequest(c, {DataFilter()}, 1)))
    OpenChosenFile(c, chosen->path, chosen->title);
  c.shell.SetStatus(ids::kCurrentField, c.experiment.current().record.current.Get());
  StoreCurrentDirectory(c);
}

void OpenNamedFile(const TFileCommandContext& c, const std::filesystem::path& file) {
  if (!c.shell.ConfirmDiscard()) return;
  OpenChosenFile(c, file, file.filename().string());
  c.shell.SetStatus(ids::kCurrentField, c.experiment.current().record.current.Get());
}

std::optional<std::filesystem::path> ChooseDataFile(const TFileCommandContext& c) {
  std::optional<std::filesystem::path> path;
  if (const auto chosen = c.shell.Host().Common().OpenFile(FileRequest(c, {DataFilter()}, 1))) {
    std::error_code ec;
    path = std::filesystem::absolute(std::filesystem::path(chosen->path), ec);
    if (ec) path = std::filesystem::path(chosen->path);
    StoreDialogDirectory(c, path->parent_path());
  }
  StoreCurrentDirectory(c);
  return path;
}

TExperimentLoad ReadDataFileAsOpen(TShell& shell, const std::filesystem::path& file) {
  shell.Host().SetCursor(Cursor::Busy);
  TExperimentLoad load = LoadExperiment(file);
  shell.Host().SetCursor(Cursor::Arrow);
  if (!load.ok()) ShowProblem(shell.Host(), std::string(kCannotReadDataFile) + "\n" + load.message);
  if (load.ok() && !load.notice.empty()) shell.Host().MessageBox(load.notice, kProgramName, mb::kOkInformation);
  return load;
}

void SaveCommand(const TFileCommandContext& c) {
  // A file title with no chosen path behind it names no file to write.
  if (c.experiment.files().untitled || c.experiment.files().filePath.empty())
    SaveAsCommand(c);
  else
    WriteDataFile(c);
}

void SaveAsCommand(const TFileCommandContext& c) {
  TFileDialogRequest request = FileRequest(c, SaveAsFilters(), c.dialogs.saveAsFilterIndex);
  request.replaceQuestion = ReplaceQuestion;
  const auto chosen = c.shell.Host().Common().SaveFile(request);
  if (!chosen) {
    StoreCurrentDirectory(c);
    return;
  }
  const SaveAsType type = SaveAsTypeOf(chosen->path, chosen->filterIndex);
  c.dialogs.saveAsFilterIndex = SaveAsFilterIndex(type);
  c.shell.Host().SetCursor(Cursor::Busy);
  if (type == SaveAsType::DataFile) {
    TakeChosenFile(c, chosen->path, chosen->title);
    WriteDataFile(c);
  } else {
    // An export never becomes the file Save writes: Save after an export
    // would put the data file's bytes in place of the export.
    const std::filesystem::path exportPath = ChosenPath(*chosen);
    StoreDialogDirectory(c, exportPath.parent_path());
    if (type == SaveAsType::TextExport)
      WriteTextExport(c, exportPath);
    else
      WriteSpreadsheetExport(c, type, exportPath);
  }
  c.shell.Host().SetCursor(Cursor::Arrow);
}

void OpenChosenFile(const TFileCommandContext& c, const std::filesystem::path& file, std::string_view title) {
  // The points on screen give way to the file's.
  c.experiment.Clear();
  TakeChosenFile(c, file, title);
  c.shell.Host().SetCursor(Cursor::Busy);
  c.applyLastMethod();
  c.shell.SetStatus(ids::kActivityField, kLoadingText);

  const TFileReplacement read = c.experiment.ReplaceWithFile();
  const TExperimentLoad& load = read.load;
  if (load.ok()) {
    ShowFileTitle(c);
    if (!read.currentRead) c.shell.ShowUserMessage(msg::kInvalidCurrent);
    c.shell.SetStatus(ids::kCurrentField, c.experiment.current().record.current.Get());
  }
  c.shell.SetStatus(ids::kActivityField, "");
  if (load.ok() && !load.notice.empty()) c.shell.Host().MessageBox(load.notice, kProgramName, mb::kOkInformation);
  if (!load.ok()) ReportFileProblem(c, kCannotReadDataFile, load.message);

  // The title follows what is shown: a refused file leaves no data file, so
  // the name of the one shown before must not stay over the empty graph.
  if (!load.ok()) c.shell.SetWindowTitle();
  c.shell.StoreRecordInMethod();
  c.shell.RepaintNow();
  c.shell.Host().SetCursor(Cursor::Arrow);
}

void WriteDataFile(const TFileCommandContext& c) {
  if (!EnoughFreeSpace(c, kExperimentSaveFreeSpace)) {
    ReportFullDisk(c);
    return;
  }
  c.shell.SetStatus(ids::kActivityField, kSavingText);
  ShowFileTitle(c);
  const TIoStatus status = c.experiment.SaveToFile();
  // Nothing was replaced: the points stay unsaved and the title says which
  // file the data belong to.
  if (!status.ok()) c.shell.SetWindowTitle();
  c.shell.SetStatus(ids::kActivityField, "");
  if (!status.ok()) ReportFileProblem(c, CannotWriteText(SaveAsType::DataFile), status.text);
  c.shell.RepaintNow();
}

void WriteTextExport(const TFileCommandContext& c, const std::filesystem::path& file) {
  if (!LeavesRoomFor(c.dialogs.freeSpace(file.parent_path()), EstimateExportSize(c.experiment.points().size()))) {
    ReportFullDisk(c);
    return;
  }
  c.shell.SetStatus(ids::kActivityField, kWritingText);
  const TIoStatus status = c.experiment.ExportText(file);
  c.shell.SetStatus(ids::kActivityField, "");
  if (!status.ok()) ReportFileProblem(c, CannotWriteText(SaveAsType::TextExport), status.text);
  c.shell.RepaintNow();
}

void WriteSpreadsheetExport(const TFileCommandContext& c, SaveAsType type, const std::filesystem::path& file) {
  if (!LeavesRoomFor(c.dialogs.freeSpace(file.parent_path()), EstimateSpreadsheetSize(c.experiment.points().size()))) {
    ReportFullDisk(c);
    return;
  }
  c.shell.SetStatus(ids::kActivityField, kWritingText);
  std::string failure;
  const TMeasurementRecord& record = c.experiment.current().record;
  const TRunProgramme& programme = c.experiment.runProgramme();
  const TScriptTransitions analysis =
      c.transitions ? c.transitions(record, c.experiment.pointSpan(), programme.steps) : TScriptTransitions{};
  const std::optional<std::string> bytes =
      FormatSpreadsheetExport(type, record, c.experiment.pointSpan(), analysis, programme, failure);
  TIoStatus status;
  if (bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    status = WriteFileSafely(file, std::span<const std::uint8_t>(data, bytes->size()));
  }
  c.shell.SetStatus(ids::kActivityField, "");
  if (!bytes) ReportFileProblem(c, CannotWriteText(type), file.string() + ": " + failure);
  if (!status.ok()) ReportFileProblem(c, CannotWriteText(type), status.text);
  c.shell.RepaintNow();
}

}  // namespace galvo
