// Conversions killed at a moment no one chooses: a workbook's temporary
// directory and a data package put together under a temporary name leave
// nothing that the next conversion does not remove, and a package is
// either whole under its name or not there at all.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <system_error>

#include "ConvertTestSupport.h"
#include "data/XlsxWorkbook.h"
#include "support/ChildProcess.h"

namespace galvo::test {
namespace {

namespace fs = std::filesystem;

// Long enough for a few conversions on a loaded machine; the child converts
// over and over until it is killed then.
constexpr std::chrono::milliseconds kKillAfter(1500);

std::set<std::string> NamesIn(const fs::path& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.insert(it->path().filename().string());
  return names;
}

// TMPDIR for the conversions of one test, given back afterwards.
class TemporaryDirectoryVariable {
 public:
  explicit TemporaryDirectoryVariable(const fs::path& dir) {
    if (const char* was = std::getenv("TMPDIR")) previous_ = was;
    ::setenv("TMPDIR", dir.c_str(), 1);
  }
  ~TemporaryDirectoryVariable() {
    if (previous_)
      ::setenv("TMPDIR", previous_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }
  TemporaryDirectoryVariable(const TemporaryDirectoryVariable&) = delete;
  TemporaryDirectoryVariable& operator=(const TemporaryDirectoryVariable&) = delete;

 private:
  std::optional<std::string> previous_;
};

#ifdef GALVO_XLSX
// The child makes workbooks and nothing else, so a kill finds one being made.
TEST(ConvertKillTest, AKilledWorkbookConversionLeavesNothingTheNextOneDoesNotRemove) {
  ScratchDirectory dir;
  fs::create_directory(dir / "tmp");
  const TemporaryDirectoryVariable tmpdir(dir / "tmp");
  const TDataPointList points = RunPoints(16000);
  SaveDataFile(dir / "run.gvt", points);
  for (int kill = 0; kill < 3; ++kill) {
    SCOPED_TRACE(kill);
    const ChildOutcome killed = RunInChild(
        [&](int) {
          for (std::string failure;;)
            FormatXlsxWorkbook(TMeasurementRecord::Default(), std::span(points.begin(), points.size()), failure);
          return 0;
        },
        kKillAfter);
    ASSERT_FALSE(killed.finished) << "killed at the deadline";
    const ConvertRun next = RunConvert({(dir / "run.gvt").string(), (dir / "run.xlsx").string()});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(NamesIn(dir / "tmp"), std::set<std::string>{});
  }
  EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"run.gvt", "run.xlsx", "tmp"}));
}
#endif

TEST(ConvertKillTest, AKilledDataPackageIsWholeOrAbsentAndTheNextRunLeavesOnlyThePackage) {
  ScratchDirectory dir;
  SaveDataFile(dir / "run.gvt", RunPoints(16000));
  const fs::path package = dir / "out" / "pkg";
  const std::vector<std::string> args = {"--to", "datapackage", (dir / "run.gvt").string(), package.string()};
  ASSERT_EQ(RunConvert(args).status, 0);
  const std::string table = ReadText(package / "data.csv");
  const std::string descriptor = ReadText(package / "datapackage.json");
  fs::remove_all(package);
  for (int kill = 0; kill < 3; ++kill) {
    SCOPED_TRACE(kill);
    const ChildOutcome killed = RunInChild(
        [&](int) {
          for (;;) {
            RunConvert(args);
            // Taken away whole first, so the package's name never shows a package half removed.
            std::error_code ec;
            fs::rename(package, dir / "gone", ec);
            fs::remove_all(dir / "gone", ec);
          }
          return 0;
        },
        kKillAfter);
    ASSERT_FALSE(killed.finished) << "killed at the deadline";
    if (fs::exists(package)) {
      EXPECT_EQ(NamesIn(package), (std::set<std::string>{"data.csv", "datapackage.json"}));
      EXPECT_TRUE(ReadText(package / "data.csv") == table);
      EXPECT_TRUE(ReadText(package / "datapackage.json") == descriptor);
      fs::remove_all(package);
    }
  }
  const ConvertRun next = RunConvert(args);
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(NamesIn(dir / "out"), std::set<std::string>{"pkg"});
  EXPECT_TRUE(ReadText(package / "data.csv") == table);
  EXPECT_TRUE(ReadText(package / "datapackage.json") == descriptor);
}

}  // namespace
}  // namespace galvo::test
