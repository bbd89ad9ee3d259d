// The committed reference files (tests/fixtures/, written from the formats
// by make_reference.py, the text export checked by hand) against what the
// program reads and writes through its commands, byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/CommandIds.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path Fixture(const char* name) { return fs::path(GALVO_FIXTURES) / name; }

Real48 R(Extended x) { return *Real48::FromValue(x); }

bool SameBytes(Real48 a, Real48 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The record of reference.gvt starts after its five points and the type word.
constexpr std::size_t kRecordOffset = 8 + 14 * 5 + 2;
// reference.ini: method k at 751 k; the second method is the current one.
constexpr std::size_t kSecondMethod = 751;
// The stored settings start at 7722; their dialog directory 81 bytes on.
constexpr std::size_t kDialogDirectory = 7722 + 81;

class ReferenceFilesTest : public AppTest {
 protected:
  void Open(const fs::path& file) {
    host->CommonDialogsScript().AnswerOpenFile(file.string());
    host->SendCommand(cmd::kOpen);
  }
  void SaveAs(const fs::path& file, int filterIndex) {
    host->CommonDialogsScript().AnswerSaveFile(file.string(), filterIndex);
    host->SendCommand(cmd::kSaveAs);
  }
};

TEST_F(ReferenceFilesTest, TheDataFileReadsToItsValues) {
  StartApp();
  Open(Fixture("reference.gvt"));
  ASSERT_EQ(PointsOf(window()).size(), 5u);
  const Extended potentials[] = {0.1L, 0.1234L, -0.005L, 0.6789L, 0.79L};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(SameBytes(PointsOf(window())[i].time, R(0.5L * static_cast<Extended>(i)))) << i;
    EXPECT_TRUE(SameBytes(PointsOf(window())[i].potential, R(potentials[i]))) << i;
  }
  const TMeasurementRecord& r = CurrentOf(window()).record;
  EXPECT_EQ(r.timeMax.Get(), "2 s");
  EXPECT_EQ(r.potentialMin.Get(), "-200 mV");
  // 21 bytes without a NUL: the field holds at most 20 characters.
  EXPECT_EQ(r.current.Get(), "1.0000000000000000 u");
  EXPECT_EQ(r.description[4].Get(),
            "0.1 M KCl, 25 \xB0"
            "C");
  EXPECT_EQ(host->Title(), "Galvotrace - [reference.gvt]");
  EXPECT_EQ(host->ChildText(ids::kCurrentField), "1.0000000000000000 u");
}

// Save, Open and Save again: every byte comes back, the ones after each
// text's NUL included, and so does the export checked by hand.
TEST_F(ReferenceFilesTest, OpenThenSaveAndExportGiveTheReferenceBytes) {
  StartApp();
  Open(Fixture("reference.gvt"));
  SaveAs(directory.path() / "again.gvt", 1);
  EXPECT_EQ(ReadAll(directory.path() / "again.gvt"), ReadAll(Fixture("reference.gvt")));
  SaveAs(directory.path() / "again.txt", 2);
  EXPECT_EQ(ReadAll(directory.path() / "again.txt"), ReadAll(Fixture("reference.txt")));
}

// The configuration image goes back to disk unchanged when nothing was
// edited; after an Open, the current method holds the file's record bytes.
TEST_F(ReferenceFilesTest, ConfigWriteKeepsTheImageAndTakesTheOpenedRecord) {
  fs::copy_file(Fixture("reference.ini"), directory.path() / "galvtrac.ini");
  StartApp();
  ASSERT_EQ(CurrentOf(window()).record.timeMax.Get(), "20 s");  // the second method is current
  host->SendCommand(cmd::kConfigWrite);
  const Bytes reference = ReadAll(Fixture("reference.ini"));
  EXPECT_EQ(ReadAll(directory.path() / "galvtrac.ini"), reference);

  // Opened from the start directory, whose path the dialog directory holds.
  fs::copy_file(Fixture("reference.gvt"), directory.path() / "reference.gvt");
  Open(directory.path() / "reference.gvt");
  host->SendCommand(cmd::kConfigWrite);
  Bytes expected = reference;
  const Bytes data = ReadAll(Fixture("reference.gvt"));
  std::copy(data.begin() + kRecordOffset, data.end(), expected.begin() + kSecondMethod);
  const std::string shown = directory.path().string();
  ASSERT_LT(shown.size(), 68u);
  std::fill_n(expected.begin() + kDialogDirectory, 68, 0);
  std::copy(shown.begin(), shown.end(), expected.begin() + kDialogDirectory);
  EXPECT_EQ(ReadAll(directory.path() / "galvtrac.ini"), expected);
}

}  // namespace
}  // namespace galvo::testing
