// Inputs the converter must refuse, and outputs it must not half write: one
// line naming the file and its fault, a failing status, the rest of the
// batch converted, and nothing partial left behind.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ConvertTestSupport.h"
#include "chrono/TransitionJson.h"
#include "config/ConfigFile.h"
#include "data/CsvExport.h"
#include "support/FileSizeLimit.h"

namespace galvo::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::set<std::string> Names(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

Bytes FileBytes(std::size_t points) {
  const TDataPointList list = RunPoints(points);
  return EncodeExperiment(list, TMeasurementRecord::Default());
}

void SetWord(Bytes& b, std::size_t at, std::uint16_t value) {
  b[at] = static_cast<std::uint8_t>(value & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

struct Damage {
  const char* name;
  const char* fault;  // what the message says
  // Puts the input at the path; most write bytes.
  std::function<void(const std::filesystem::path&)> make;
};

std::vector<Damage> Damages() {
  auto bytes = [](Bytes b) { return [b](const std::filesystem::path& f) { WriteBytes(f, b); }; };
  Bytes truncated = FileBytes(3);
  truncated.resize(truncated.size() - 5);
  Bytes config(TConfigRecord::kSize);
  TConfigRecord::Default().WriteTo(std::span<std::uint8_t, TConfigRecord::kSize>(config));
  Bytes tooMany = FileBytes(3);
  SetWord(tooMany, 2, 16102);
  Bytes pointType = FileBytes(3);
  SetWord(pointType, 8 + 14, 631);
  return {
      {"truncated.gvt", ": the file is cut short: 798 bytes where a list of 4 objects takes 803", bytes(truncated)},
      {"settings.gvt", ": the file does not start with a list of data points: type number 48 where 50 was expected",
       bytes(config)},
      {"too-many.gvt", ": the list holds 16101 data points, more than the 16100 the program keeps", bytes(tooMany)},
      {"header-first.gvt", ": object 2 of 4 (at byte 22) is a header, but the header must be the last object",
       bytes(pointType)},
      {"empty.gvt", ": the file is empty", bytes({})},
      {"huge.gvt", ": the file does not start with a list of data points: type number 12850 where 50 was expected",
       bytes(Bytes(kExperimentMaxFileSize + 1, 0x32))},
      {"folder.gvt", ": Is a directory", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }},
      {"missing.gvt", ": No such file or directory", [](const std::filesystem::path&) {}},
  };
}

TEST(ConvertDamagedInputTest, EachDamageIsToldAndTheBatchGoesOn) {
  ScratchDirectory dir;
  const std::filesystem::path out = dir / "out";
  std::vector<std::string> args = {"-o", out.string()};
  SaveDataFile(dir / "first.gvt", RunPoints(5));
  args.push_back((dir / "first.gvt").string());
  const std::vector<Damage> damages = Damages();
  for (const Damage& d : damages) {
    d.make(dir / d.name);
    args.push_back((dir / d.name).string());
  }
  SaveDataFile(dir / "last.gvt", RunPoints(7));
  args.push_back((dir / "last.gvt").string());
  // Padding after the list, as old transfer tools leave it, is no damage.
  Bytes padded = FileBytes(3);
  padded.insert(padded.end(), 64, 0);
  WriteBytes(dir / "padded.gvt", padded);
  args.push_back((dir / "padded.gvt").string());

  const ConvertRun batch = RunConvert(args);
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.out, "");
  const std::vector<std::string> lines = batch.ErrLines();
  ASSERT_EQ(lines.size(), damages.size()) << batch.err;
  for (std::size_t i = 0; i < damages.size(); ++i)
    EXPECT_EQ(lines[i], "galvotrace-convert: " + (dir / damages[i].name).string() + damages[i].fault);
  // The good files around them, and nothing else, not even a temporary file.
  EXPECT_EQ(Names(out), (std::set<std::string>{"first.csv", "last.csv", "padded.csv"}));
  const TDataPointList last = RunPoints(7);
  EXPECT_EQ(ReadText(out / "last.csv"),
            FormatCsvExport(TMeasurementRecord::Default(), std::span<const TDataPoint>(last.begin(), last.size()),
                            ScriptTransitions(TMeasurementRecord::Default(), {last.begin(), last.size()})));

  // One at a time: the same line, status 1, no output.
  for (const Damage& d : damages) {
    const ConvertRun one = RunConvert({(dir / d.name).string(), (dir / "one.txt").string()});
    EXPECT_EQ(one.status, 1) << d.name;
    EXPECT_EQ(one.err, "galvotrace-convert: " + (dir / d.name).string() + d.fault + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "one.txt")) << d.name;
  }
}

TEST(ConvertDamagedInputTest, FailedWriteLeavesTheEarlierOutputWholeAndNoPartialFile) {
  ScratchDirectory dir;
  SaveDataFile(dir / "small.gvt", RunPoints(3));
  SaveDataFile(dir / "big.gvt", RunPoints(16001));
  ASSERT_EQ(RunConvert({(dir / "small.gvt").string(), (dir / "out.csv").string()}).status, 0);
  const std::string earlier = ReadText(dir / "out.csv");
  ConvertRun run;
  {
    testing::FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(limit.active());
    run = RunConvert({(dir / "big.gvt").string(), (dir / "out.csv").string()});
  }
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "galvotrace-convert: " + (dir / "big.gvt").string() + ": not converted: cannot write " +
                         (dir / "out.csv").string() + ": File too large\n");
  EXPECT_EQ(ReadText(dir / "out.csv"), earlier);
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"small.gvt", "big.gvt", "out.csv"}));
}

// A data file that happens to carry the output's name is never replaced by
// its own conversion.
TEST(ConvertDamagedInputTest, OutputIsNeverWrittenOverItsInput) {
  ScratchDirectory dir;
  SaveDataFile(dir / "run.csv", RunPoints(3));
  const std::vector<std::uint8_t> data = ReadBytes(dir / "run.csv");
  std::filesystem::create_symlink(dir / "run.csv", dir / "link.csv");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {(dir / "run.csv").string(), (dir / "run.csv").string()},
           {(dir / "run.csv").string(), (dir / "link.csv").string()},
           {"-o", dir.path().string(), (dir / "run.csv").string()},
       }) {
    const ConvertRun run = RunConvert(args);
    EXPECT_EQ(run.status, 1) << args.back();
    EXPECT_NE(run.err.find(": not converted: the output "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" is the input file itself"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(dir / "run.csv"), data);
  }
}

}  // namespace
}  // namespace galvo::test
