// Whole-file reads and safe writes against what a user's disk can hold
// besides ordinary files: pipes, directories, devices, files the user
// protected, links another user planted, and a write whose process dies
// half-way.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/FileIo.h"
#include "support/ChildProcess.h"
#include "support/ScratchDirectory.h"

namespace galvo {
namespace {

namespace fs = std::filesystem;
using galvo::test::ReadBytes;
using galvo::test::ScratchDirectory;
using galvo::test::WriteBytes;
using test::RunInChild;
using test::Tell;

const std::vector<std::uint8_t> kOld = {'o', 'l', 'd', '\n'};
const std::vector<std::uint8_t> kNew = {'n', 'e', 'w', ' ', 'b', 'y', 't', 'e', 's', '\n'};

std::string StatusLine(const TIoStatus& s) { return std::to_string(s.code) + " " + s.text; }

// A pipe, a directory and an endless device are no files to read: each is
// refused at once, named, and nothing waits for a writer or reads for ever.
TEST(FileRead, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  ScratchDirectory dir;
  const fs::path fifo = dir / "pipe.gvt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path folder = dir / "folder.gvt";
  fs::create_directory(folder);
  const fs::path link = dir / "zero.gvt";
  fs::create_symlink("/dev/zero", link);
  struct Case {
    fs::path file;
    int code;
    const char* words;
  };
  for (const Case& c : {Case{fifo, EINVAL, "not a regular file"}, Case{folder, EISDIR, "Is a directory"},
                        Case{link, EINVAL, "not a regular file"}}) {
    SCOPED_TRACE(c.file.string());
    const auto outcome = RunInChild(
        [&](int out) {
          Tell(out, StatusLine(ReadFilePrefix(c.file).status));
          return 0;
        },
        std::chrono::seconds(5));
    ASSERT_TRUE(outcome.Exited(0)) << "the read did not return";
    EXPECT_EQ(outcome.output, std::to_string(c.code) + " " + c.file.string() + ": " + c.words);
  }
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

// Writing onto a pipe would wait for a reader: refused at once, the pipe left.
TEST(FileWrite, APipeIsRefusedWithoutWaiting) {
  ScratchDirectory dir;
  const fs::path fifo = dir / "pipe.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto outcome = RunInChild(
      [&](int out) {
        Tell(out, StatusLine(WriteFileSafely(fifo, kNew)));
        return 0;
      },
      std::chrono::seconds(5));
  ASSERT_TRUE(outcome.Exited(0)) << "the write did not return";
  EXPECT_EQ(outcome.output, std::to_string(EINVAL) + " " + fifo.string() + ": not a regular file");
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
  EXPECT_EQ(dir.Names(), std::set<std::string>{"pipe.txt"});
}

// A file nobody may write (no write bit at all) stays as it is, even for a
// user who could write anything; so does one reached through a link.
TEST(FileWrite, AFileWithoutWritePermissionIsNotReplaced) {
  ScratchDirectory dir;
  const fs::path file = dir / "kept.gvt";
  WriteBytes(file, kOld);
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  const fs::path link = dir / "link.gvt";
  fs::create_symlink(file, link);
  for (const fs::path& target : {file, link}) {
    const TIoStatus s = WriteFileSafely(target, kNew);
    EXPECT_EQ(s.code, EACCES) << target;
    EXPECT_EQ(s.text, target.string() + ": Permission denied");
  }
  EXPECT_EQ(ReadBytes(file), kOld);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"kept.gvt", "link.gvt"}));
  // Allowed again, it is replaced and keeps its permissions.
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  EXPECT_TRUE(WriteFileSafely(file, kNew).ok());
  EXPECT_EQ(ReadBytes(file), kNew);
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// An ordinary user in a directory anyone may write to: another user's file
// that this one may only read is refused (a rename would replace it).
TEST(FileWrite, AnotherUsersFileIsNotReplacedByAnOrdinaryUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
  ScratchDirectory dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const fs::path file = dir / "roots.gvt";
  WriteBytes(file, kOld);
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  const auto outcome = RunInChild([&](int out) {
    constexpr gid_t kNogroup = 65534;
    constexpr uid_t kNobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0) return 2;
    Tell(out, StatusLine(WriteFileSafely(file, kNew)) + "\n");
    Tell(out, StatusLine(WriteFileSafely(dir / "own.gvt", kNew)));
    return 0;
  });
  ASSERT_TRUE(outcome.Exited(0)) << outcome.output;
  EXPECT_EQ(outcome.output, std::to_string(EACCES) + " " + file.string() + ": Permission denied\n0 ");
  EXPECT_EQ(ReadBytes(file), kOld);
  EXPECT_EQ(ReadBytes(dir / "own.gvt"), kNew);
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"roots.gvt", "own.gvt"}));
}

// A process that dies between writing and renaming leaves the previous file
// and nothing else: no named temporary file stays behind it.
TEST(FileWrite, AWriteKilledHalfWayLeavesNoTemporaryFile) {
  ScratchDirectory dir;
  const fs::path file = dir / "data.gvt";
  WriteBytes(file, kOld);
  const std::vector<std::uint8_t> big(64 * 1024, 0x5A);
  constexpr int kDiedInTheWrite = 7;
  const auto outcome = RunInChild([&](int) {
    // Growing a file beyond the limit raises SIGXFSZ inside the write; the
    // process ends there, as if killed.
    std::signal(SIGXFSZ, [](int) { ::_exit(kDiedInTheWrite); });
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    WriteFileSafely(file, big);
    return 0;
  });
  ASSERT_TRUE(outcome.Exited(kDiedInTheWrite));
  EXPECT_EQ(dir.Names(), std::set<std::string>{"data.gvt"});
  EXPECT_EQ(ReadBytes(file), kOld);
  // The next write goes through as usual.
  EXPECT_TRUE(WriteFileSafely(file, big).ok());
  EXPECT_EQ(ReadBytes(file), big);
  EXPECT_EQ(dir.Names(), std::set<std::string>{"data.gvt"});
}

constexpr uid_t kNobody = 65534;

// A link in a sticky directory everyone may write to is followed only where
// the kernel's protected-link rule would follow it: when it is this user's
// own or the directory owner's. Another user's link there is refused and
// the file it names stays as it is, at the end of a chain of links too.
TEST(FileWrite, ALinkAnotherUserPlantedInASharedDirectoryIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  ScratchDirectory dir;
  struct Case {
    const char* name;
    mode_t directoryMode;
    uid_t directoryOwner;
    uid_t linkOwner;
    bool followed;
  };
  const Case cases[] = {
      {"another user's link, shared directory", 01777, 0, kNobody, false},
      {"own link, shared directory", 01777, 0, 0, true},
      {"the directory owner's link", 01777, kNobody, kNobody, true},
      {"another user's link, no sticky bit", 0777, 0, kNobody, true},
      {"another user's link, sticky but not everyone's", 01770, 0, kNobody, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path shared = dir / ("shared" + std::to_string(++n));
    fs::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), c.directoryOwner, c.directoryOwner), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.directoryMode), 0);
    const fs::path victim = dir / ("victim" + std::to_string(n));
    WriteBytes(victim, kOld);
    const fs::path link = shared / "out.csv";
    fs::create_symlink(victim, link);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    const TIoStatus s = WriteFileSafely(link, kNew);
    if (c.followed) {
      EXPECT_TRUE(s.ok()) << s.text;
      EXPECT_EQ(ReadBytes(victim), kNew);
      EXPECT_TRUE(fs::is_symlink(link));
    } else {
      EXPECT_EQ(s.code, EACCES);
      EXPECT_EQ(s.text,
                link.string() + ": not followed: a link of another user in a directory that everyone may write to");
      EXPECT_EQ(ReadBytes(victim), kOld);
      // Naming the target asks the same question.
      EXPECT_EQ(ResolveWriteTarget(link).refusal.code, EACCES);
    }
  }
  // The user's own link leading to the planted one: the chain is refused where
  // it reaches the planted link.
  const fs::path own = dir / "own.csv";
  fs::create_symlink(dir / "shared1" / "out.csv", own);
  const TIoStatus s = WriteFileSafely(own, kNew);
  EXPECT_EQ(s.code, EACCES);
  EXPECT_EQ(s.text, own.string() + ": not followed: it leads to " + (dir / "shared1" / "out.csv").string() +
                        ", a link of another user in a directory that everyone may write to");
  EXPECT_EQ(ReadBytes(dir / "victim1"), kOld);
  // Followed links name the file at their end, relative ones from their directory.
  fs::create_symlink("victim2", dir / "relative.csv");
  EXPECT_EQ(ResolveWriteTarget(dir / "relative.csv").file, dir / "victim2");
  EXPECT_EQ(ResolveWriteTarget(dir / "shared2" / "out.csv").file, dir / "victim2");
}

// A data file must keep its bytes: where only regular files may be written,
// a device (or a link to one) is refused and says where the name leads.
// Elsewhere (an export) the device is written in place.
TEST(FileWrite, ADeviceIsRefusedWhereOnlyARegularFileWillDo) {
  ScratchDirectory dir;
  const fs::path link = dir / "run.gvt";
  fs::create_symlink("/dev/null", link);
  struct Case {
    fs::path file;
    WriteTargets targets;
    std::string text;  // empty: written
  };
  for (const Case& c :
       {Case{link, WriteTargets::kRegularFiles, link.string() + ": not a regular file (it leads to /dev/null)"},
        Case{"/dev/null", WriteTargets::kRegularFiles, "/dev/null: not a regular file"},
        Case{link, WriteTargets::kFilesAndDevices, ""}}) {
    SCOPED_TRACE(c.file.string());
    const TIoStatus s = WriteFileSafely(c.file, kNew, c.targets);
    EXPECT_EQ(s.code, c.text.empty() ? 0 : EINVAL);
    EXPECT_EQ(s.text, c.text);
  }
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(dir.Names(), std::set<std::string>{"run.gvt"});
}

// A writer killed between naming its temporary and renaming it leaves a
// whole temporary beside the file. The next write of that file removes such
// a temporary of this user's that no living writer holds; one a write going
// on now holds, another user's, and the user's own files that merely look
// alike stay.
TEST(FileWrite, TheNextWriteRemovesATemporaryAKilledWriterLeft) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  ScratchDirectory dir;
  const fs::path file = dir / "out.csv";
  WriteBytes(file, kOld);
  const std::vector<std::string> kept = {"out.csv.galvotrace-Live99", "out.csv.galvotrace-Nobody",
                                         "out.csv.galvotrace-short",  "out.csv.backup",
                                         "out.csv.galvotrace-ab$def", "other.csv.galvotrace-AbC123"};
  for (const std::string& name : kept) WriteBytes(dir / name, kOld);
  WriteBytes(dir / "out.csv.galvotrace-AbC123", kOld);
  ASSERT_EQ(::chown((dir / "out.csv.galvotrace-Nobody").c_str(), kNobody, kNobody), 0);
  const int living = ::open((dir / "out.csv.galvotrace-Live99").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(living, 0);
  ASSERT_EQ(::flock(living, LOCK_EX), 0);
  EXPECT_TRUE(WriteFileSafely(file, kNew).ok());
  ::close(living);
  std::set<std::string> expected(kept.begin(), kept.end());
  expected.insert("out.csv");
  EXPECT_EQ(dir.Names(), expected);
  EXPECT_EQ(ReadBytes(file), kNew);
  EXPECT_EQ(ReadBytes(dir / "out.csv.galvotrace-Live99"), kOld);
}

}  // namespace
}  // namespace galvo
