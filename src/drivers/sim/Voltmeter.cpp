#include "drivers/sim/Voltmeter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/FileDescriptor.h"
#include "core/Rounding.h"

namespace galvo {
namespace {

std::string SystemText(int code) { return std::strerror(code); }

int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace

std::string VoltmeterDisplay(double volts) { return FormatFixed(static_cast<Extended>(volts) * 1000.0L, 4) + " mV"; }

// The directory is opened once per write, as it is (not through a link), and
// used by its descriptor alone, so what was checked is what is written.
std::string Voltmeter::Write(const std::string& text) {
  const std::filesystem::path directory = file_.has_parent_path() ? file_.parent_path() : ".";
  FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (dir.get() < 0 || ::fstat(dir.get(), &st) != 0) {
    if (errno == ELOOP || errno == ENOTDIR) return directory.string() + ": not a private directory of this user";
    return SystemText(errno);
  }
  // Another user who may write there could swap or link the names: nothing
  // is written into such a directory.
  if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return directory.string() + ": not a private directory of this user";
  const std::string name = file_.filename().string();
  const std::string temporary = name + ".new";
  // A fresh file of this process only; a name already there (left by a
  // crash, or a link) is taken away first, never written through.
  constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
  int opened = ::openat(dir.get(), temporary.c_str(), kCreate, 0600);
  if (opened < 0 && errno == EEXIST && ::unlinkat(dir.get(), temporary.c_str(), 0) == 0)
    opened = ::openat(dir.get(), temporary.c_str(), kCreate, 0600);
  if (opened < 0) return SystemText(errno);
  FileDescriptor out(opened);
  int e = WriteAll(out.get(), text);
  if (int c = out.Close(); e == 0) e = c;
  if (e == 0 && ::renameat(dir.get(), temporary.c_str(), dir.get(), name.c_str()) != 0) e = errno;
  if (e == 0) return {};
  ::unlinkat(dir.get(), temporary.c_str(), 0);
  ::unlinkat(dir.get(), name.c_str(), 0);
  return SystemText(e);
}

// Replaced through a temporary file renamed over it, so a reader never sees
// half a line; not flushed to disk, as a display need not outlive a crash.
void Voltmeter::Show(double volts) {
  std::string line = VoltmeterDisplay(volts);
  if (line == shown_) return;
  shown_ = std::move(line);
  const std::string failure = Write(shown_ + '\n');
  if (failure.empty()) {
    reported_.clear();
    return;
  }
  const std::string problem =
      "galvotrace simulator: the voltmeter cannot show its reading in " + file_.string() + ": " + failure + '\n';
  if (problem != reported_) std::fputs(problem.c_str(), stderr);
  reported_ = problem;
}

}  // namespace galvo
