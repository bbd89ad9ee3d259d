#include "shell/Shell.h"

#include "shell/UserMessages.h"

namespace galvo {

std::string WindowTitle(std::string_view fileTitle) {
  std::string title(kProgramName);
  if (!fileTitle.empty()) title.append(" - [").append(fileTitle).append("]");
  return title;
}

}  // namespace galvo
