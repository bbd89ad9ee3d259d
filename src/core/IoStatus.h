#pragma once
// The outcome of a file operation as the caller tells it: the system's error
// code and its text, with the file named.

#include <filesystem>
#include <string>

namespace galvo {

struct TIoStatus {
  int code = 0;      // errno value; 0 = success
  std::string text;  // the system's text for it, with the file named

  bool ok() const { return code == 0; }
  static TIoStatus Failure(int code, const std::filesystem::path& file);
};

}  // namespace galvo
