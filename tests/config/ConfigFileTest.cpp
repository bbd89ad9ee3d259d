#include <gtest/gtest.h>

#include <sys/resource.h>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/ConfigFile.h"
#include "support/ScratchDirectory.h"

namespace galvo {
namespace {

namespace fs = std::filesystem;
using test::PatternBytes;
using test::ReadBytes;
using test::ScratchDirectory;
using test::WriteBytes;

constexpr std::size_t kSize = TConfigRecord::kSize;

std::vector<std::uint8_t> ImageBytes(const TConfigRecord& c) {
  std::vector<std::uint8_t> b(kSize);
  c.WriteTo(std::span<std::uint8_t, kSize>(b.data(), kSize));
  return b;
}

// A file image with usable indexes and nonsense everywhere else.
std::vector<std::uint8_t> StoredImage(std::uint8_t last, std::uint8_t current, unsigned seed = 1) {
  auto b = PatternBytes(kSize, seed);
  b[7720] = last;
  b[7721] = current;
  return b;
}

void ExpectDefaults(const TConfigLoad& load) {
  EXPECT_FALSE(load.fromFile);
  EXPECT_EQ(load.image, TConfigRecord::Default());
  EXPECT_EQ(load.current, TMeasurementRecord::Default());
  EXPECT_EQ(load.live, TSettingsRecord::Default());
}

TEST(ConfigFile, DefaultStartCreatesNothingAndFirstWriteGivesTheDefaultImage) {
  ScratchDirectory dir;
  TConfigLoad load = LoadConfig(dir.path());
  ExpectDefaults(load);
  EXPECT_TRUE(load.error.ok());
  EXPECT_EQ(load.problem, "");
  EXPECT_TRUE(dir.Names().empty());

  ASSERT_TRUE(WriteConfig(dir.path(), load.image, load.current, load.live).ok());
  EXPECT_EQ(dir.Names(), std::set<std::string>{"galvtrac.ini"});
  EXPECT_EQ(ReadBytes(dir / "galvtrac.ini"), ImageBytes(TConfigRecord::Default()));
}

// Everything read is written back as it was, bytes after NULs and unused
// method slots included; a longer file is cut to one record.
TEST(ConfigFile, LoadThenWriteGivesTheSameBytes) {
  for (std::size_t extra : {std::size_t{0}, std::size_t{1}, std::size_t{5000}}) {
    SCOPED_TRACE("bytes beyond the record: " + std::to_string(extra));
    ScratchDirectory dir;
    const auto stored = StoredImage(4, 2);
    auto file = stored;
    file.resize(kSize + extra, 0xEE);
    WriteBytes(dir / "galvtrac.ini", file);

    TConfigLoad load = LoadConfig(dir.path());
    ASSERT_TRUE(load.fromFile);
    EXPECT_EQ(load.problem, "");
    EXPECT_EQ(ImageBytes(load.image), stored);
    EXPECT_EQ(load.current, load.image.methods[2]);
    EXPECT_EQ(load.live, load.image.settings);

    ASSERT_TRUE(WriteConfig(dir.path(), load.image, load.current, load.live).ok());
    EXPECT_EQ(ReadBytes(dir / "galvtrac.ini"), stored);
  }
}

TEST(ConfigFile, WriteStoresTheCurrentRecordAndLiveSettingsForTheNextStart) {
  ScratchDirectory dir;
  WriteBytes(dir / "galvtrac.ini", ImageBytes([] {
               TConfigRecord c = TConfigRecord::Default();
               c.lastMethodIndex = 1;
               c.currentMethodIndex = 1;
               c.methodNames[1].Set("Fast");
               return c;
             }()));
  TConfigLoad load = LoadConfig(dir.path());
  ASSERT_TRUE(load.fromFile);
  load.current.timeMax.Set("20 s");
  load.live.lineColour = TColour::Rgb(0, 0, 255);
  // Edits of the stored copy that "&Config write" must replace.
  load.image.settings.adcInput = 7;
  ASSERT_TRUE(WriteConfig(dir.path(), load.image, load.current, load.live).ok());
  EXPECT_EQ(load.image.methods[1], load.current);
  EXPECT_EQ(load.image.settings, load.live);

  const TConfigLoad next = LoadConfig(dir.path());
  EXPECT_EQ(next.current.timeMax.Get(), "20 s");
  EXPECT_EQ(next.image.methods[0], TMeasurementRecord::Default());
  EXPECT_EQ(next.live.lineColour, TColour::Rgb(0, 0, 255));
  EXPECT_EQ(next.live.adcInput, 2);
  EXPECT_EQ(next.image.methodNames[1].Get(), "Fast");
}

TEST(ConfigFile, ReadOnlyFileLoads) {
  ScratchDirectory dir;
  const auto stored = StoredImage(0, 0);
  WriteBytes(dir / "galvtrac.ini", stored);
  fs::permissions(dir / "galvtrac.ini", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const TConfigLoad load = LoadConfig(dir.path());
  EXPECT_TRUE(load.fromFile);
  EXPECT_EQ(ImageBytes(load.image), stored);
}

// A file that is there but cannot be used: defaults, the file as it was, and
// a text that says what happened. A directory of that name is no file at all.
TEST(ConfigFile, UnusableFileGivesDefaultsAndIsLeftAlone) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    int errorCode;
    const char* problem;  // part of the text for the user; empty: silent
  };
  const Case cases[] = {
      {"short", [](const fs::path& f) { WriteBytes(f, PatternBytes(kSize - 1, 3)); }, 0,
       "shorter than 7956 bytes (7955 bytes)"},
      {"empty", [](const fs::path& f) { WriteBytes(f, {}); }, 0, "shorter than 7956 bytes (0 bytes)"},
      {"directory", [](const fs::path& f) { fs::create_directory(f); }, 0, ""},
      {"dangling link", [](const fs::path& f) { fs::create_symlink("nowhere", f); }, 0, ""},
      // A regular file whose first byte cannot be read, even by root.
      {"read error", [](const fs::path& f) { fs::create_symlink("/proc/self/mem", f); }, EIO, "could not be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    const fs::path file = dir / "galvtrac.ini";
    c.make(file);
    const bool regular = fs::is_regular_file(fs::symlink_status(file));
    const auto before = regular ? ReadBytes(file) : std::vector<std::uint8_t>{};

    const TConfigLoad load = LoadConfig(dir.path());
    ExpectDefaults(load);
    EXPECT_EQ(load.error.code, c.errorCode);
    if (*c.problem == '\0') {
      EXPECT_EQ(load.problem, "");
    } else {
      EXPECT_NE(load.problem.find(c.problem), std::string::npos) << load.problem;
      EXPECT_NE(load.problem.find(file.string()), std::string::npos) << load.problem;
    }
    if (regular) {
      EXPECT_EQ(ReadBytes(file), before);
    }
    EXPECT_EQ(dir.Names(), std::set<std::string>{"galvtrac.ini"});
  }
}

// Indexes that address no method are clamped; methods, names and settings
// stay as stored, and the user is told.
TEST(ConfigFile, MethodIndexesOutOfRangeAreClamped) {
  struct Case {
    std::uint8_t last, current, wantLast, wantCurrent;
  };
  const Case cases[] = {{12, 3, 9, 3}, {4, 7, 4, 4}, {255, 255, 9, 9}, {10, 0, 9, 0}, {9, 9, 9, 9}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("last " + std::to_string(c.last) + ", current " + std::to_string(c.current));
    ScratchDirectory dir;
    const auto stored = StoredImage(c.last, c.current, c.last);
    WriteBytes(dir / "galvtrac.ini", stored);

    const TConfigLoad load = LoadConfig(dir.path());
    ASSERT_TRUE(load.fromFile);
    EXPECT_EQ(load.image.lastMethodIndex, c.wantLast);
    EXPECT_EQ(load.image.currentMethodIndex, c.wantCurrent);
    const auto image = ImageBytes(load.image);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 7720, stored.begin()));
    EXPECT_TRUE(std::equal(image.begin() + 7722, image.end(), stored.begin() + 7722));
    EXPECT_EQ(load.current, load.image.methods[c.wantCurrent]);
    const bool mended = c.last != c.wantLast || c.current != c.wantCurrent;
    EXPECT_EQ(load.problem.find("out of range") != std::string::npos, mended) << load.problem;
    EXPECT_EQ(ReadBytes(dir / "galvtrac.ini"), stored);
  }
}

TEST(ConfigFile, FileNameJoinsTheStartDirectoryOnce) {
  struct Case {
    const char* directory;
    const char* file;
  };
  const Case cases[] = {{"/", "/galvtrac.ini"}, {"/lab/", "/lab/galvtrac.ini"}, {"/lab", "/lab/galvtrac.ini"}};
  for (const auto& c : cases) EXPECT_EQ(ConfigFilePath(c.directory), fs::path(c.file)) << c.directory;
}

TEST(ConfigFile, WriteFailureReturnsTheSystemError) {
  struct Case {
    const char* name;
    std::function<fs::path(const ScratchDirectory&)> startDirectory;
    int errorCode;
  };
  const Case cases[] = {
      {"missing directory", [](const ScratchDirectory& d) { return d / "gone"; }, ENOENT},
      {"directory in the way",
       [](const ScratchDirectory& d) {
         fs::create_directory(d / "galvtrac.ini");
         return d.path();
       },
       EISDIR},
      {"full device",
       [](const ScratchDirectory& d) {
         fs::create_symlink("/dev/full", d / "galvtrac.ini");
         return d.path();
       },
       ENOSPC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    const fs::path start = c.startDirectory(dir);
    const auto namesBefore = dir.Names();
    TConfigRecord image = TConfigRecord::Default();
    const TIoStatus status = WriteConfig(start, image, TMeasurementRecord::Default(), TSettingsRecord::Default());
    EXPECT_EQ(status.code, c.errorCode);
    EXPECT_NE(status.text.find("galvtrac.ini"), std::string::npos) << status.text;
    EXPECT_EQ(dir.Names(), namesBefore);  // nothing created, no temporary file left
  }
}

// Lowers the largest file this process may write, so a write fails part way
// whatever the permissions (the tests may run as root).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST(ConfigFile, FailedWriteKeepsThePreviousFile) {
  ScratchDirectory dir;
  const auto stored = StoredImage(3, 1);
  WriteBytes(dir / "galvtrac.ini", stored);
  TConfigLoad load = LoadConfig(dir.path());
  load.current.timeMin.Set("10 s");

  TIoStatus status;
  {
    FileSizeLimit limit(4096);
    status = WriteConfig(dir.path(), load.image, load.current, load.live);
  }
  EXPECT_EQ(status.code, EFBIG) << status.text;
  EXPECT_EQ(ReadBytes(dir / "galvtrac.ini"), stored);
  EXPECT_EQ(dir.Names(), std::set<std::string>{"galvtrac.ini"});
}

}  // namespace
}  // namespace galvo
