#pragma once
// Whether the points on screen are saved and under which file, and where
// the file dialogs open.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "files/DiskSpace.h"

namespace galvo {

// The free space of the drive holding a directory; none when unknown.
using FreeSpaceQuery = std::function<std::optional<std::uintmax_t>(const std::filesystem::path&)>;

// The experiment's file flags (see files/Experiment.h, which alone changes them).
struct TFileState {
  bool modified = false;  // the points on screen are not saved
  bool untitled = true;   // no file name yet
  std::string fileTitle;  // at most 79 characters, Windows-1252
  // The file last chosen in a file dialog, in full: the file dialogs leave
  // the current directory alone, so every file operation uses this path.
  std::filesystem::path filePath;

  // The file title the window title shows: none while the points have no file.
  std::string_view ShownTitle() const { return untitled ? std::string_view{} : std::string_view{fileTitle}; }
};

// What the file dialogs remember between commands.
struct TFileDialogState {
  int saveAsFilterIndex = 1;
  // The directory of the file last chosen, in full, shown first by the next
  // file dialog when the settings' dialog directory cannot hold it.
  std::filesystem::path lastDirectory;
  // Asked before a data file or an export is written (tests report a full disk).
  FreeSpaceQuery freeSpace = FreeSpace;
};

}  // namespace galvo
