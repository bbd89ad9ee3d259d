/*
 * Turns the program's arguments into an action with options, and works out what is needed before a
 * window opens: texts to print, the data directory and whether a display is missing. The parser
 * goes through the arguments once from left to right and stops at the first mistake or at a
 * request for help or version. Toolkit options are collected in hostArguments, where
 * HostPlatformOption can look up the platform for MissingDisplay. Nothing here prints or reads the
 * environment; callers pass the values in and act on the results.
 */
#include "app/CommandLine.h"

#include <array>

#ifndef GALVO_VERSION
#define GALVO_VERSION "unknown"
#endif

namespace galvo {
namespace {

// The toolkit's own options (QApplication and QGuiApplication), those that
// take a value first. They are handed on as they came.
constexpr std::array<std::string_view, 13> kHostOptionsWithValue{
    "-platform",   "-platformpluginpath", "-platformtheme", "-plugin",       "-display", "-geometry", "-style",
    "-stylesheet", "-qwindowgeometry",    "-qwindowicon",   "-qwindowtitle", "-session", "-name"};
// Matching is by the exact word, so an option in neither list is refused as unknown. An option
// that takes a value must stand in the list above, or its value would be read as the data file.
constexpr std::array<std::string_view, 5> kHostFlags{"-reverse", "-nograb", "-dograb", "-sync", "-widgetcount"};

template <std::size_t N>
bool Among(const std::array<std::string_view, N>& names, std::string_view arg) {
  for (const std::string_view n : names)
    if (n == arg) return true;
  return false;
}

// Starts from a fresh result, so the options read before the mistake are dropped.
TProgramCommandLine Wrong(std::string problem) {
  TProgramCommandLine line;
  line.action = ProgramAction::UsageError;
  line.problem = std::move(problem);
  return line;
}

constexpr std::string_view kInstrumentOption = "--instrument";

}  // namespace

TProgramCommandLine ParseProgramCommandLine(std::span<const std::string> args) {
  TProgramCommandLine line;
  TProgramOptions& o = line.options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is too short to be an option and counts as a file name, as does everything after
    // "--".
    const bool option = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (!option) {
      if (!optionsEnded && arg == "--") continue;
      if (o.dataFile) return Wrong("only one data file can be opened, not also '" + arg + "'");
      if (arg.empty()) return Wrong("an empty file name names no data file");
      o.dataFile = std::filesystem::path(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      // "--help --bogus" gives Help, while "--bogus --help" has already returned a UsageError.
      line.action = ProgramAction::Help;
      return line;
    } else if (arg == "--version") {
      line.action = ProgramAction::Version;
      return line;
    } else if (arg == "--data-home") {
      o.dataHome = true;
    } else if (arg == kInstrumentOption || arg.starts_with(std::string(kInstrumentOption) + "=")) {
      std::string name;
      if (arg == kInstrumentOption) {
        if (i + 1 >= args.size()) return Wrong("option '--instrument' needs the name of an instrument");
        // The next argument is taken whatever it looks like: "--instrument --help" names an
        // instrument "--help".
        name = args[++i];
      } else {
        // For "--instrument=sim" the option has 12 characters and the '=' one more, so the name
        // starts at index 13.
        name = arg.substr(kInstrumentOption.size() + 1);
      }
      // Catches both "--instrument=" and an empty next argument, since an empty name in the
      // options means the simulated instrument.
      if (name.empty()) return Wrong("option '--instrument' needs the name of an instrument");
      o.instrument = std::move(name);
    } else if (Among(kHostOptionsWithValue, arg)) {
      if (i + 1 >= args.size()) return Wrong("option '" + arg + "' needs a value");
      o.hostArguments.push_back(arg);
      o.hostArguments.push_back(args[++i]);
    } else if (Among(kHostFlags, arg)) {
      o.hostArguments.push_back(arg);
    } else {
      return Wrong("unknown option '" + arg + "'");
    }
  }
  return line;
}

std::string_view ProgramUsageText() {
  return R"(Usage: galvotrace [--data-home] [--instrument NAME] [FILE]
       galvotrace --help | --version

Drives a laboratory galvanostat: passes a constant current through an
electrochemical cell and draws the electrode potential against time.
Without hardware it measures on a simulated instrument.

FILE, a data file (*.gvt), is opened once the window is up, as File > Open
opens it; a file that cannot be read is told in a message box.

Options:
  --data-home        start in $XDG_DATA_HOME/galvotrace (without that
                     variable ~/.local/share/galvotrace), made when missing,
                     instead of the current directory
  --instrument NAME  choose the instrument driver by name; the default is
                     the simulated instrument
  --help             print this help and exit
  --version          print the version and exit
  --                 end of the options: what follows is the file

The program keeps its configuration galvtrac.ini and its calibrations
vorn.cal in the directory it starts in. The options of the Qt toolkit
(-platform NAME, -display NAME, -style NAME, ...) are passed on to it.

Exit status: 0 after a normal end, 1 without a display to open the window
on, 2 for a wrong command line.
)";
}

std::string ProgramVersionText() { return std::string(kProgramFileName) + " (Galvotrace) " + GALVO_VERSION; }

std::optional<std::string> MissingDisplay(std::string_view platform, std::string_view display,
                                          std::string_view waylandDisplay) {
  const bool x = platform.empty() || platform.starts_with("xcb");
  const bool wayland = platform.starts_with("wayland");
  // With no platform named, either display variable is enough, so the tests below see an empty
  // platform only when both are empty.
  if (platform.empty() && (!display.empty() || !waylandDisplay.empty())) return std::nullopt;
  if (x && display.empty())
    return std::string(
        "cannot open the window: no display (DISPLAY is not set); start it in a desktop session, under "
        "xvfb-run, or with QT_QPA_PLATFORM=offscreen");
  if (wayland && waylandDisplay.empty())
    return std::string("cannot open the window: no Wayland display (WAYLAND_DISPLAY is not set)");
  return std::nullopt;
}

std::optional<std::filesystem::path> DataHomeDirectory(std::string_view xdgDataHome, std::string_view home) {
  const std::filesystem::path xdg(xdgDataHome);
  // A relative value such as "data" is passed over and the home directory is tried instead.
  if (!xdgDataHome.empty() && xdg.is_absolute()) return xdg / "galvotrace";
  const std::filesystem::path h(home);
  if (!home.empty() && h.is_absolute()) return h / ".local" / "share" / "galvotrace";
  return std::nullopt;
}

std::optional<std::string> HostPlatformOption(std::span<const std::string> hostArguments) {
  std::optional<std::string> platform;
  // The bound i + 1 keeps the value inside the list, also when the list is empty; with several
  // -platform options the last one wins.
  for (std::size_t i = 0; i + 1 < hostArguments.size(); ++i)
    if (hostArguments[i] == "-platform") platform = hostArguments[i + 1];
  return platform;
}

}  // namespace galvo
