#pragma once
// An external voltmeter across the galvanostat's terminals, as a calibration
// bench has one: it shows the true potential of the load, free of the
// instrument's offsets, gain errors and noise, in a small status file the
// user can read while a calibration dialog is open. The file holds one line,
// the potential in millivolts with four decimals ("800.1234 mV"), and is
// replaced whenever that line changes; a failed write is told on standard
// error once and the stale file removed, so it never shows an old value.
// It is written only into a private directory of this user (owned by the
// user, writable by no one else), through a fresh file that no link can
// redirect: in a directory others may write to, nothing is written.

#include <filesystem>
#include <string>

namespace galvo {

// "800.1234 mV" for 0.8001234 V.
std::string VoltmeterDisplay(double volts);

class Voltmeter {
 public:
  explicit Voltmeter(std::filesystem::path file) : file_(std::move(file)) {}

  void Show(double volts);

  const std::filesystem::path& file() const { return file_; }
  // The line the file holds (empty before the first Show).
  const std::string& shown() const { return shown_; }

 private:
  // Puts the text in the file; why not, when it could not.
  std::string Write(const std::string& text);

  std::filesystem::path file_;
  std::string shown_;
  std::string reported_;
};

}  // namespace galvo
