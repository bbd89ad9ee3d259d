#include "core/WritePath.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <deque>
#include <string>
#include <system_error>

namespace galvo {
namespace {

namespace fs = std::filesystem;

// The chain of links of one name is as long as the kernel lets it be.
constexpr int kMostLinks = 40;

bool MayFollow(const fs::path& directory, const struct stat& link) {
  struct stat dir {};
  if (::stat(directory.empty() ? "." : directory.c_str(), &dir) != 0) return false;
  return MayFollowLink(link.st_uid, dir.st_uid, dir.st_mode, ::geteuid());
}

// Names the refused link when it is not the name itself: the end of a chain
// the name leads along, or a directory above the file.
TIoStatus Refusal(const fs::path& file, const fs::path& link, bool lastPart) {
  std::string where;
  if (link != file) where = (lastPart ? "it leads to " : "its folder ") + link.string() + ", ";
  return TIoStatus{EACCES, file.string() + ": not followed: " + where +
                               "a link of another user in a directory that everyone may write to"};
}

bool NamesNothingToAsk(const fs::path& part) { return part.empty() || part == "." || part == ".."; }

}  // namespace

bool MayFollowLink(uid_t linkOwner, uid_t directoryOwner, mode_t directoryMode, uid_t follower) {
  const bool shared = (directoryMode & S_ISVTX) != 0 && (directoryMode & S_IWOTH) != 0;
  return !shared || linkOwner == follower || linkOwner == directoryOwner;
}

TWriteTarget ResolveWriteTarget(const fs::path& file) {
  const fs::path relative = file.relative_path();
  std::deque<fs::path> parts(relative.begin(), relative.end());
  // What is walked holds no link any more, so each directory asked about is
  // the one the kernel would look in.
  fs::path walked = file.root_path();
  int links = 0;
  while (!parts.empty()) {
    fs::path next = walked / parts.front();
    const bool asked = !NamesNothingToAsk(parts.front());
    parts.pop_front();
    struct stat st {};
    if (!asked || ::lstat(next.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      walked = std::move(next);
      continue;
    }
    if (!MayFollow(walked, st)) return {next, Refusal(file, next, parts.empty())};
    if (++links > kMostLinks) return {next, TIoStatus::Failure(ELOOP, file)};
    std::error_code ec;
    const fs::path target = fs::read_symlink(next, ec);
    if (ec) return {next, TIoStatus::Failure(ec.value(), file)};
    if (target.is_absolute()) walked = target.root_path();
    const fs::path rest = target.relative_path();
    parts.insert(parts.begin(), rest.begin(), rest.end());
  }
  return {walked, {}};
}

TWriteTarget MakeWriteDirectory(const fs::path& directory) {
  TWriteTarget target = ResolveWriteTarget(directory);
  if (!target.refusal.ok()) return target;
  std::error_code ec;
  fs::create_directories(target.file, ec);
  if (ec) {
    target.refusal = TIoStatus::Failure(ec.value(), directory);
  } else if (!fs::is_directory(target.file, ec)) {
    target.refusal = TIoStatus::Failure(ENOTDIR, directory);
  }
  return target;
}

}  // namespace galvo
