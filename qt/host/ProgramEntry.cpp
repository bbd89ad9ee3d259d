#include "host/ProgramEntry.h"

#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "app/StartDirectory.h"

namespace galvo {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void Tell(const std::string& text) { std::cerr << kProgramFileName << ": " << text << '\n' << std::flush; }

bool EnterDataHome() {
  const auto home = DataHomeDirectory(Environment("XDG_DATA_HOME"), Environment("HOME"));
  if (!home) {
    Tell("cannot start in the data directory: neither XDG_DATA_HOME nor HOME names an absolute directory");
    return false;
  }
  if (const std::optional<std::string> problem = EnterStartDirectory(*home)) {
    Tell(*problem);
    return false;
  }
  return true;
}

// The message handler is a plain function: what it holds lives here, only
// while a TPlatformStartMessages does.
std::vector<std::string>* heldPlatformMessages = nullptr;

void HoldPlatformMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    const std::string display = Environment("DISPLAY");
    Tell("cannot open the window: the display " +
         (display.empty() ? std::string("of the platform") : "'" + display + "'") +
         " does not answer; start it in a desktop session, under xvfb-run, or with QT_QPA_PLATFORM=offscreen");
    std::_Exit(kExitNoDisplay);
  }
  const std::string category = context.category ? context.category : "";
  const std::string line = (category.empty() || category == "default" ? "" : category + ": ") + message.toStdString();
  if (heldPlatformMessages && category.starts_with("qt.qpa"))
    heldPlatformMessages->push_back(line);
  else
    std::cerr << line << '\n';
}

}  // namespace

std::optional<int> AnswerBeforeTheWindow(TProgramCommandLine& line) {
  switch (line.action) {
    case ProgramAction::Help:
      std::cout << ProgramUsageText() << std::flush;
      return std::cout ? EXIT_SUCCESS : EXIT_FAILURE;
    case ProgramAction::Version:
      std::cout << ProgramVersionText() << '\n' << std::flush;
      return std::cout ? EXIT_SUCCESS : EXIT_FAILURE;
    case ProgramAction::UsageError:
      Tell(line.problem);
      std::cerr << "Try '" << kProgramFileName << " --help' for more information.\n";
      return kExitUsage;
    case ProgramAction::Run: break;
  }
  TProgramOptions& options = line.options;
  const std::string platform = HostPlatformOption(options.hostArguments).value_or(Environment("QT_QPA_PLATFORM"));
  if (const auto problem = MissingDisplay(platform, Environment("DISPLAY"), Environment("WAYLAND_DISPLAY"))) {
    Tell(*problem);
    return kExitNoDisplay;
  }
  // A file named relative to where the program was called from, before the
  // program moves to its data home.
  if (options.dataFile) {
    std::error_code ec;
    if (auto absolute = std::filesystem::absolute(*options.dataFile, ec); !ec) options.dataFile = absolute;
  }
  if (options.dataHome && !EnterDataHome()) return EXIT_FAILURE;
  return std::nullopt;
}

THostArguments::THostArguments(char* programName, std::vector<std::string> options) : options_(std::move(options)) {
  argv_.push_back(programName);
  for (std::string& o : options_) argv_.push_back(o.data());
  argc_ = static_cast<int>(argv_.size());
  argv_.push_back(nullptr);
}

TPlatformStartMessages::TPlatformStartMessages() {
  heldPlatformMessages = &held_;
  qInstallMessageHandler(HoldPlatformMessages);
}

TPlatformStartMessages::~TPlatformStartMessages() { Release(); }

void TPlatformStartMessages::Release() {
  if (released_) return;
  released_ = true;
  qInstallMessageHandler(nullptr);
  heldPlatformMessages = nullptr;
  for (const std::string& m : held_) std::cerr << m << '\n';
  held_.clear();
}

}  // namespace galvo
