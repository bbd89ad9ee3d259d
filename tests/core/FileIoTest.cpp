// Whole-file reads and safe writes against what a user's disk can hold
// besides ordinary files: pipes, directories, devices, files the user
// protected, and a write whose process dies half-way.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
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

std::string StatusLine(const IoStatus& s) { return std::to_string(s.code) + " " + s.text; }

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
    const IoStatus s = WriteFileSafely(target, kNew);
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

}  // namespace
}  // namespace galvo
