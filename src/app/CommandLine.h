#pragma once
// The command line of the galvotrace program itself:
//
//   galvotrace [--data-home] [--instrument NAME] [QT-OPTION]... [FILE]
//   galvotrace --help | --version
//
// Read before any window system is touched, so help, version and a wrong
// command line are answered on a machine without a display. The options of
// the window system's toolkit (-platform, -display, -style, ...) are passed
// on to the host untouched; anything else that starts with '-' is wrong.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace galvo {

inline constexpr const char* kProgramFileName = "galvotrace";

// Exit statuses besides a normal end (0).
inline constexpr int kExitNoDisplay = 1;  // no window system to open the window on
inline constexpr int kExitUsage = 2;      // the command line is wrong; nothing done

struct TProgramOptions {
  // The data file opened after start-up, as File > Open would open it.
  std::optional<std::filesystem::path> dataFile;
  // The instrument driver chosen by name; empty: the simulated instrument.
  std::string instrument;
  // Start in the program's data directory (DataHomeDirectory) rather than
  // in the current one: the desktop entry and scripts/run.sh do, so both
  // use one galvtrac.ini and one vorn.cal.
  bool dataHome = false;
  // The toolkit's own options, in their order, with their values.
  std::vector<std::string> hostArguments;
};

enum class ProgramAction { Run, Help, Version, UsageError };

struct TProgramCommandLine {
  ProgramAction action = ProgramAction::Run;
  TProgramOptions options;
  std::string problem;  // for UsageError: what is wrong, one line
};

// The arguments after the program's name. --help and --version win over
// everything after them only when the line before them is sound.
TProgramCommandLine ParseProgramCommandLine(std::span<const std::string> args);

std::string_view ProgramUsageText();
// "galvotrace (Galvotrace) 2.1"
std::string ProgramVersionText();

// Why the window cannot be opened, before the toolkit would abort over it:
// the platform the toolkit is told to use (QT_QPA_PLATFORM or -platform;
// empty for its default) and the display variables. Nothing when a display
// may be there (whether it answers is the toolkit's to find out).
std::optional<std::string> MissingDisplay(std::string_view platform, std::string_view display,
                                          std::string_view waylandDisplay);

// $XDG_DATA_HOME/galvotrace, or ~/.local/share/galvotrace when that
// variable is unset, empty or not absolute (as the XDG rules ask). Nothing
// when neither gives an absolute directory.
std::optional<std::filesystem::path> DataHomeDirectory(std::string_view xdgDataHome, std::string_view home);

// The platform a -platform option among the host arguments names, if any.
std::optional<std::string> HostPlatformOption(std::span<const std::string> hostArguments);

}  // namespace galvo
