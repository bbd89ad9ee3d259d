// "Sa&ve as..." writes the type the typed name's extension names, whatever
// type its list shows; only a name that names none takes the list's type.
// Every file is checked byte for byte against the writer of its type: the
// data file and the text export as they always were, CSV and workbook as
// galvotrace-convert writes them.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "chrono/TransitionJson.h"
#include "data/CsvExport.h"
#include "data/ExperimentFile.h"
#include "data/TextExport.h"
#ifdef GALVO_XLSX
#include "data/XlsxWorkbook.h"
#endif
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sheets of a workbook as they lie in it (the writer stores them
// uncompressed): the rest holds the moment it was made.
std::vector<std::string> Sheets(const std::string& workbook) {
  std::vector<std::string> sheets;
  for (std::size_t at = workbook.find("<sheetData"); at != std::string::npos;
       at = workbook.find("<sheetData", at + 1)) {
    const std::size_t end = workbook.find("</sheetData>", at);
    if (end == std::string::npos) break;
    sheets.push_back(workbook.substr(at, end - at));
  }
  return sheets;
}

enum class Written { Data, Text, Csv, Workbook };

struct Case {
  const char* typed;
  int filterIndex;  // 1 data, 2 text, 3 CSV, 4 workbook
  const char* file;
  Written written;
};

class SaveAsTypeTest : public AppTest {
 protected:
  void SetUp() override { StartApp(); }
  std::filesystem::path File(const std::string& name) const { return directory.path() / name; }

  void PutRunPoints() {
    PointsOf(window()).Clear();
    for (int i = 0; i < 4; ++i)
      PointsOf(window()).Append({*Real48::FromValue(0.01L * (i + 1)), *Real48::FromValue(0.1234L * i - 0.5L)});
    FilesOf(window()).modified = true;
    FilesOf(window()).untitled = true;
    FilesOf(window()).filePath.clear();
    window().SetWindowTitle();
  }

  std::string Expected(Written type) {
    const TRecordState& current = CurrentOf(window());
    const std::span<const TDataPoint> points(PointsOf(window()).begin(), PointsOf(window()).size());
    switch (type) {
      case Written::Data: {
        const std::vector<std::uint8_t> bytes = EncodeExperiment(PointsOf(window()), current.record);
        return {bytes.begin(), bytes.end()};
      }
      case Written::Text:
        return FormatTextExport(current.record, PointsOf(window()), current.timeScale, current.potentialScale);
      // As the converter writes them of the same data file.
      case Written::Csv: return FormatCsvExport(current.record, points, ScriptTransitions(current.record, points));
      case Written::Workbook: {
#ifdef GALVO_XLSX
        std::string failure;
        return FormatXlsxWorkbook(current.record, points, failure, ScriptTransitions(current.record, points))
            .value_or(failure);
#else
        return {};
#endif
      }
    }
    return {};
  }

  void Check(const Case& c) {
    SCOPED_TRACE(std::string(c.typed) + " with type " + std::to_string(c.filterIndex));
    for (const auto& e : std::filesystem::directory_iterator(directory.path())) std::filesystem::remove(e.path());
    PutRunPoints();
    host->CommonDialogsScript().AnswerSaveFile(File(c.typed).string(), c.filterIndex);
    host->SendCommand(104);

    EXPECT_TRUE(host->MessageBoxes().empty()) << host->MessageBoxes().front().text;
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(directory.path()))
      names.insert(e.path().filename().string());
    ASSERT_EQ(names, std::set<std::string>{c.file});
    const std::string bytes = ReadAll(File(c.file));
    if (c.written == Written::Workbook) {
      EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
      EXPECT_EQ(Sheets(bytes), Sheets(Expected(c.written)));
      EXPECT_EQ(Sheets(bytes).size(), 2u);
    } else {
      EXPECT_EQ(bytes, Expected(c.written));
    }
    // Only the data file becomes the window's file; an export leaves the
    // points unsaved and the title as it was.
    const bool data = c.written == Written::Data;
    EXPECT_EQ(FilesOf(window()).modified, !data);
    EXPECT_EQ(FilesOf(window()).untitled, !data);
    EXPECT_EQ(host->Title(), data ? "Galvotrace - [" + std::string(c.file) + "]" : std::string("Galvotrace"));
    // The type written is the one offered first next time.
    host->CommonDialogsScript().CancelNextSaveFile();
    host->SendCommand(104);
    EXPECT_EQ(host->CommonDialogsScript().SaveFileRequests().back().request.filterIndex,
              static_cast<int>(c.written) + 1);
  }
};

TEST_F(SaveAsTypeTest, TheTypedExtensionDecidesTheType) {
  const Case cases[] = {
      {"export1.txt", 1, "export1.txt", Written::Text},
      {"x.gvt", 2, "x.gvt", Written::Data},
      {"run.csv", 1, "run.csv", Written::Csv},
      {"RUN.CSV", 2, "RUN.CSV", Written::Csv},
      {"run.Txt", 3, "run.Txt", Written::Text},
      {"x.GVT", 3, "x.GVT", Written::Data},
      // No extension: the list's type, and its extension.
      {"plain", 3, "plain.csv", Written::Csv},
      {"plain", 2, "plain.txt", Written::Text},
      // An extension of no offered type: the list's type, the name as typed.
      {"notes.dat", 2, "notes.dat", Written::Text},
      {"notes.dat", 1, "notes.dat", Written::Data},
      {"run.csv.bak", 1, "run.csv.bak", Written::Data},
#ifdef GALVO_XLSX
      {"book.xlsx", 1, "book.xlsx", Written::Workbook},
      {"book", 4, "book.xlsx", Written::Workbook},
      {"book.csv", 4, "book.csv", Written::Csv},
#endif
  };
  for (const Case& c : cases) Check(c);
}

// A run that followed a programme is exported with its steps, every point's
// current and the transitions step by step: the bytes the converter writes
// of its data file.
TEST_F(SaveAsTypeTest, AProgrammeRunIsExportedAsTheConverterWritesIt) {
  PutRunPoints();
  TRunProgramme& programme = TExperimentAccess::Programme(ExperimentOf(window()));
  programme.text = "rest 10 ms; step 2 uA";
  const Real48 on = *Real48::FromValue(2e-6L);
  programme.steps = {{0, StepKind::Rest, StepEnd::Duration, Real48(), Real48(), 0},
                     {1, StepKind::Step, StepEnd::TimeAxis, on, on, 0}};
  host->CommonDialogsScript().AnswerSaveFile(File("run.csv").string(), 3);
  host->SendCommand(104);
  ASSERT_TRUE(host->MessageBoxes().empty()) << host->MessageBoxes().front().text;
  const TMeasurementRecord& record = CurrentOf(window()).record;
  const std::span<const TDataPoint> points(PointsOf(window()).begin(), PointsOf(window()).size());
  const std::string bytes = ReadAll(File("run.csv"));
  EXPECT_EQ(bytes, FormatCsvExport(record, points, ScriptTransitions(record, points, programme.steps), programme));
  EXPECT_NE(bytes.find("\n# programme,rest 10 ms; step 2 uA\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\ntime_s,potential_V,setpoint_A\n"), std::string::npos) << bytes;
}

}  // namespace
}  // namespace galvo::testing
