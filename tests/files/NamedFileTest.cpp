// The data file named on the program's command line: opened once the window
// is up, exactly as "&Open" opens a file chosen in its dialog.

#include <gtest/gtest.h>

#include <fstream>

#include "data/ExperimentFile.h"
#include "files/FileCommands.h"
#include "platform/MessageBox.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

class NamedFileTest : public AppTest {
 protected:
  // A file of three points with its own record, written by the data file's writer.
  std::filesystem::path WriteRun(const std::string& name, TMeasurementRecord& record) {
    TDataPointList list;
    for (int i = 0; i < 3; ++i) list.Append({*Real48::FromValue(0.5L * (i + 1)), *Real48::FromValue(0.25L * i - 0.1L)});
    record = TMeasurementRecord::Default();
    record.description[2].Set("Cell 7");
    record.timeMax.Set("2 min");
    const auto file = directory.path() / name;
    EXPECT_TRUE(SaveExperiment(file, list, record).ok());
    return file;
  }
};

TEST_F(NamedFileTest, AFileNamedAtStartIsOpenedWithoutTheDialog) {
  TMeasurementRecord record;
  const auto file = WriteRun("cell 7.gvt", record);
  StartApp(1000, 700, file);

  ASSERT_EQ(PointsOf(window()).size(), 3u);
  EXPECT_EQ(PointsOf(window())[2].potential, *Real48::FromValue(0.4L));
  EXPECT_EQ(CurrentOf(window()).record, record);
  EXPECT_EQ(CurrentOf(window()).timeScale.unitName, "min");
  EXPECT_EQ(host->Title(), "Galvotrace - [cell 7.gvt]");
  EXPECT_FALSE(FilesOf(window()).modified);
  EXPECT_FALSE(FilesOf(window()).untitled);
  EXPECT_EQ(FilesOf(window()).filePath, file);
  EXPECT_TRUE(host->CommonDialogsScript().OpenFileRequests().empty());
  EXPECT_TRUE(host->MessageBoxes().empty());
  // Save writes back to the file named, as after Open.
  host->SendKey(VirtualKey::F3);
  EXPECT_TRUE(host->CommonDialogsScript().SaveFileRequests().empty());
  // And the next Open dialog starts in its directory.
  host->CommonDialogsScript().CancelNextOpenFile();
  host->SendCommand(102);
  EXPECT_EQ(host->CommonDialogsScript().OpenFileRequests().back().request.initialDirectory, directory.path().string());
}

TEST_F(NamedFileTest, AFileThatCannotBeReadIsToldAsOpenTellsIt) {
  struct Case {
    const char* name;
    const char* bytes;  // nullptr: no such file
    const char* reason;
  };
  const Case cases[] = {
      {"missing.gvt", nullptr, "No such file or directory"},
      {"text.gvt", "not a data file", "does not start with a list"},
  };
  for (const Case& c : cases) {
    const auto file = directory.path() / c.name;
    if (c.bytes) std::ofstream(file, std::ios::binary) << c.bytes;
    StartApp(1000, 700, file);
    ASSERT_EQ(host->MessageBoxes().size(), 1u) << c.name;
    const THeadlessMessageBox& box = host->MessageBoxes()[0];
    EXPECT_EQ(box.caption, "Galvotrace");
    EXPECT_TRUE(box.text.starts_with("Cannot read the data file\n")) << box.text;
    EXPECT_NE(box.text.find(file.string()), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(c.reason), std::string::npos) << box.text;
    EXPECT_TRUE(PointsOf(window()).empty());
    EXPECT_TRUE(FilesOf(window()).untitled);
    EXPECT_EQ(host->Title(), "Galvotrace");
  }
}

// Points recovered at start-up are unsaved: the file named after them asks
// first, as Open would.
TEST_F(NamedFileTest, UnsavedPointsAreAskedAboutFirst) {
  TMeasurementRecord record;
  const auto file = WriteRun("run.gvt", record);
  StartApp();
  for (const int answer : {mb::kIdCancel, mb::kIdNo}) {
    PointsOf(window()).Clear();
    PointsOf(window()).Append({*Real48::FromValue(1.0L), *Real48::FromValue(0.5L)});
    FilesOf(window()).modified = true;
    host->AnswerNextMessageBox(answer);
    OpenNamedFile(window().FileContext(), file);
    EXPECT_EQ(host->MessageBoxes().back().text, "Data not saved. Save the file?");
    EXPECT_EQ(PointsOf(window()).size(), answer == mb::kIdNo ? 3u : 1u) << answer;
  }
}

}  // namespace
}  // namespace galvo::testing
