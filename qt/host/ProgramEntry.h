#pragma once
// What the program's entry does before and while the toolkit starts: the
// command line answered without a window, the move to the data home, the
// toolkit's own arguments, and one line instead of an abort when the
// display does not answer.

#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace galvo {

// The exit status for a command line answered without a window (help,
// version, a wrong line, no display at all), told on standard output or
// error; nothing when the window is to open. Makes a named data file
// absolute and moves to the data home when asked (a failure there is told
// and ends the program too).
std::optional<int> AnswerBeforeTheWindow(TProgramCommandLine& line);

// The toolkit's argc/argv: the program's name and the toolkit's options.
class THostArguments {
 public:
  THostArguments(char* programName, std::vector<std::string> options);
  int& argc() { return argc_; }
  char** argv() { return argv_.data(); }

 private:
  std::vector<std::string> options_;
  std::vector<char*> argv_;
  int argc_;
};

// While it lives, the toolkit's complaints about its platform are held
// back; when the toolkit then gives up on the display (which would abort),
// one line says why and the program ends with kExitNoDisplay. Release()
// passes the held messages on once the toolkit has started.
class TPlatformStartMessages {
 public:
  TPlatformStartMessages();
  ~TPlatformStartMessages();
  TPlatformStartMessages(const TPlatformStartMessages&) = delete;
  TPlatformStartMessages& operator=(const TPlatformStartMessages&) = delete;
  void Release();

 private:
  std::vector<std::string> held_;
  bool released_ = false;
};

}  // namespace galvo
