#pragma once
// The owner names of the modules (and of each timer), kept where every
// process of the user on this machine sees them: one small text file in a
// private directory, read and changed under a file lock. Each line is
// "slot pid start claimant name": the process's number and its start time
// as the system reports it (a number is used again once its process is
// gone, a start time with it is not), and the registry object that wrote
// it, so two instruments in one process are two claimants. A claim whose
// process no longer runs reads as free, so a program that crashed does not
// block the instrument; a live claim of another claimant is never
// overwritten or removed. Where the names cannot be trusted (a directory
// that is not this user's own private one) none is written or read, and
// no claim is made: two programs could both think the instrument theirs.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/OneStepClaim.h"

namespace galvo {

// One line of the owner file.
struct OwnerClaim {
  std::string slot;
  long pid = 0;
  unsigned long long start = 0;  // 0: the system could not tell
  std::string claimant;          // 16 hexadecimal digits
  std::string name;              // as KeepableOwnerName leaves it, never empty

  friend bool operator==(const OwnerClaim&, const OwnerClaim&) = default;
};

// Every line of the text that reads as a claim, live or not. Lines that do
// not read as "slot pid start claimant name" are dropped: a damaged file
// costs at most the claims written in it.
std::vector<OwnerClaim> ReadOwnerClaims(std::string_view text);
// The text of a file holding these claims, which reads back as them.
std::string WriteOwnerClaims(const std::vector<OwnerClaim>& claims);

class OwnerRegistry {
 public:
  // Names are kept in `directory`, made if missing. It must be a private
  // directory of this user; that is checked again at every change.
  explicit OwnerRegistry(std::filesystem::path directory);

  // The name a running process wrote for the slot; empty = free, or the
  // names cannot be trusted.
  std::string Get(std::string_view slot) const;
  // Writes this claimant's name for the slot; an empty name frees it. False
  // when another live claimant holds the slot (its claim stays as it is),
  // or a name could not be written (see problem()).
  bool Set(std::string_view slot, std::string_view name);
  // One claim in one step, under one lock: when every slot of `modules` is
  // free and one of `timers` is, writes the name into those slots and the
  // first free timer, and returns that timer's index within `timers` plus
  // one; otherwise writes nothing and returns 0, with the problem when the
  // names could not be trusted, read or written. So of two programs that
  // claim at the same moment exactly one wins.
  TModuleClaim ClaimAll(std::span<const std::string_view> modules, std::span<const std::string_view> timers,
                        std::string_view name);

  // Empty while all is well; otherwise what went wrong, in words.
  const std::string& problem() const { return problem_; }

 private:
  using Claim = OwnerClaim;
  // Whether the directory is private now; problem() says why not.
  bool Trusted();
  bool Mine(const Claim& c) const;
  // Every live claim, read under a lock the caller holds.
  std::vector<Claim> LiveClaims() const;
  bool Write(const std::vector<Claim>& claims);
  Claim MyClaim(std::string_view slot, const std::string& name) const;

  std::filesystem::path directory_;
  long pid_ = 0;
  unsigned long long start_ = 0;
  std::string claimant_;
  bool trusted_ = true;
  std::string problem_;
};

// $XDG_RUNTIME_DIR/galvotrace, or /tmp/galvotrace-<uid> without it.
std::filesystem::path DefaultOwnerDirectory();

// The name as it may be kept: at most 255 characters, no line breaks or
// other control characters (they would break the file's lines).
std::string KeepableOwnerName(std::string_view name);

}  // namespace galvo
