#pragma once
// Where a write of a name lands, asked before anything is written or made:
// every part of the name is walked as the kernel walks it, and a link on the
// way is followed only where the kernel's protected-link rule would follow
// it, whether or not that rule is switched on. So a link another user put in
// a directory everyone may write to (a sticky one, like the shared
// temporary directory) leads no write of ours anywhere: not as the file's
// own name, not as one of the directories above it, not at the end of a
// chain of our own links. Every write of a file and every directory made
// for one asks here.

#include <sys/types.h>

#include <filesystem>

#include "core/IoStatus.h"

namespace galvo {

// The protected-link rule over the four facts it weighs: in a directory
// with the sticky bit that everyone may write to, a link is followed only
// when it belongs to the follower or to the directory's owner; elsewhere
// always.
bool MayFollowLink(uid_t linkOwner, uid_t directoryOwner, mode_t directoryMode, uid_t follower);

// The name a write of `file` reaches: `file` itself when no part of it is a
// link, else the name with each link replaced by what it names. `refusal`
// says why not (EACCES and the link refused, or ELOOP for links that do not
// end); `file` is then the link where the walk stopped. A part that does not
// exist ends the questions: nothing below it can be a link.
struct TWriteTarget {
  std::filesystem::path file;
  TIoStatus refusal;
};
TWriteTarget ResolveWriteTarget(const std::filesystem::path& file);

// A directory a write will go into, made with the missing ones above it
// when it does not exist: the directory as resolved, or the refusal of a
// link on its way, or why it cannot be made (the system's text, the
// directory named as given).
TWriteTarget MakeWriteDirectory(const std::filesystem::path& directory);

}  // namespace galvo
