// A data file read and written again by the program keeps every byte: the
// reference file roundtrip.gvt (written by tests/fixtures/make_roundtrip.py,
// not by the program) has junk after the NUL of each record text and two
// texts that fill their whole field without a NUL. Nothing on the way from
// "&Open" through the method slot to "Sa&ve as..." and "&Config write" may
// rebuild a field from its text.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "config/ConfigFile.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kPoints = 3;
constexpr std::size_t kRecordOffset = 8 + 14 * kPoints + 2;

Bytes ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes BytesOf(const TMeasurementRecord& r) {
  std::array<std::uint8_t, TMeasurementRecord::kSize> out{};
  r.WriteTo(out);
  return {out.begin(), out.end()};
}

TEST_F(AppTest, OpenedFileKeepsEveryRecordByteThroughMethodSaveAndConfigWrite) {
  const Bytes fixture = ReadAll(std::filesystem::path(GALVO_FIXTURES) / "roundtrip.gvt");
  ASSERT_EQ(fixture.size(), 761 + 14 * kPoints);
  const Bytes record(fixture.begin() + kRecordOffset, fixture.end());
  const auto file = directory.path() / "roundtrip.gvt";
  std::filesystem::copy_file(std::filesystem::path(GALVO_FIXTURES) / "roundtrip.gvt", file);

  StartApp();
  host->CommonDialogsScript().AnswerOpenFile(file.string());
  host->SendCommand(102);

  EXPECT_TRUE(host->MessageBoxes().empty()) << host->MessageBoxes().front().text;
  EXPECT_EQ(BytesOf(CurrentOf(window()).record), record);
  EXPECT_EQ(BytesOf(StateOf(window()).config.methods[StateOf(window()).config.currentMethodIndex]), record);
  // The texts without a NUL read as their first 20 characters.
  EXPECT_EQ(host->ChildText(902), "1 uA" + std::string(16, ' '));
  EXPECT_EQ(CurrentOf(window()).currentValue, *Real48::FromValue(1e-6L));
  EXPECT_EQ(CurrentOf(window()).timeScale.minimum, Real48{});
  ASSERT_EQ(PointsOf(window()).size(), kPoints);

  // Written again, it is the same file.
  host->CommonDialogsScript().AnswerSaveFile((directory.path() / "again.gvt").string(), 1);
  host->SendCommand(104);
  EXPECT_EQ(ReadAll(directory.path() / "again.gvt"), fixture);

  // The method slot goes into galvtrac.ini as it is, and comes back from it.
  host->SendCommand(107);
  const Bytes config = ReadAll(ConfigFilePath(directory.path()));
  ASSERT_EQ(config.size(), TConfigRecord::kSize);
  const std::size_t slot = TMeasurementRecord::kSize * StateOf(window()).config.currentMethodIndex;
  EXPECT_EQ(Bytes(config.begin() + static_cast<long>(slot),
                  config.begin() + static_cast<long>(slot + TMeasurementRecord::kSize)),
            record);
  StartApp();
  EXPECT_EQ(BytesOf(CurrentOf(window()).record), record);
  EXPECT_TRUE(host->MessageBoxes().empty());
}

}  // namespace
}  // namespace galvo::testing
