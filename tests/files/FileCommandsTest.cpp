// The file commands as the user meets them: "&Open" (102), "&Save" (103) and
// "Sa&ve as..." (104) on the headless main window, checked by the bytes they
// leave on disk and by what the window shows afterwards.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "config/ConfigFile.h"
#include "data/ExperimentFile.h"
#include "data/TextExport.h"
#include "platform/MessageBox.h"
#include "support/AppFixture.h"
#include "support/ChildProcess.h"
#include "support/FileSizeLimit.h"

namespace galvo::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using galvo::test::RunInChild;
using galvo::test::Tell;

Bytes ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::uint16_t Word(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }

Bytes RecordBytes(const TMeasurementRecord& r) {
  std::array<std::uint8_t, TMeasurementRecord::kSize> out{};
  r.WriteTo(out);
  return {out.begin(), out.end()};
}

class FileCommandsTest : public AppTest {
 protected:
  void SetUp() override { StartApp(); }

  std::filesystem::path File(const std::string& name) const { return directory.path() / name; }

  // Points on screen as a run leaves them: unsaved, no file name yet.
  void PutRunPoints(int n) {
    PointsOf(window()).Clear();
    for (int i = 0; i < n; ++i)
      PointsOf(window()).Append({*Real48::FromValue(0.01L * (i + 1)), *Real48::FromValue(0.125L * i - 0.5L)});
    FilesOf(window()).modified = true;
  }

  void SaveAs(const std::filesystem::path& file, int filterIndex) {
    host->CommonDialogsScript().AnswerSaveFile(file.string(), filterIndex);
    host->SendCommand(104);
  }

  void Open(const std::filesystem::path& file) {
    host->CommonDialogsScript().AnswerOpenFile(file.string());
    host->SendCommand(102);
  }

  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(directory.path()))
      names.insert(e.path().filename().string());
    return names;
  }

  const THeadlessFileRequest& LastSaveRequest() { return host->CommonDialogsScript().SaveFileRequests().back(); }
};

TEST_F(FileCommandsTest, SaveAsWritesTheListAndTheRecordByteForByte) {
  struct Case {
    int points;
    std::size_t size;
    std::uint16_t count;
  };
  for (const Case c : {Case{0, 761, 1}, Case{3, 803, 4}}) {
    PutRunPoints(c.points);
    const auto file = File("run" + std::to_string(c.points) + ".gvt");
    SaveAs(file, 1);

    const Bytes bytes = ReadAll(file);
    ASSERT_EQ(bytes.size(), c.size) << c.points;
    EXPECT_EQ(Word(bytes, 0), 50);
    EXPECT_EQ(Word(bytes, 2), c.count);
    EXPECT_EQ(Word(bytes, 4), 16100);
    EXPECT_EQ(Word(bytes, 6), 0);
    const std::size_t header = 8 + 14 * static_cast<std::size_t>(c.points);
    EXPECT_EQ(Word(bytes, header), 631);
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<long>(header) + 2, bytes.end()),
              RecordBytes(CurrentOf(window()).record));
    EXPECT_FALSE(FilesOf(window()).modified);
    EXPECT_FALSE(FilesOf(window()).untitled);
    EXPECT_EQ(host->Title(), "Galvotrace - [" + file.filename().string() + "]");
  }
  // The first bytes of an empty list, as they lie in the file.
  const Bytes empty = ReadAll(File("run0.gvt"));
  EXPECT_EQ(Bytes(empty.begin(), empty.begin() + 10),
            (Bytes{0x32, 0x00, 0x01, 0x00, 0xE4, 0x3E, 0x00, 0x00, 0x77, 0x02}));

  // What the dialog was asked: the two types of old first, then the
  // converter's.
  const TFileDialogRequest& r = LastSaveRequest().request;
#ifdef GALVO_XLSX
  ASSERT_EQ(r.filters.size(), 4u);
  EXPECT_EQ(r.filters[3].description, "Excel workbook (*.xlsx)");
  EXPECT_EQ(r.filters[3].pattern, "*.xlsx");
#else
  ASSERT_EQ(r.filters.size(), 3u);
#endif
  EXPECT_EQ(r.filters[0].description, "Experiment data (*.gvt)");
  EXPECT_EQ(r.filters[0].pattern, "*.gvt");
  EXPECT_EQ(r.filters[1].description, "Text file data   (*.txt)");
  EXPECT_EQ(r.filters[1].pattern, "*.txt");
  EXPECT_EQ(r.filters[2].description, "CSV (*.csv)");
  EXPECT_EQ(r.filters[2].pattern, "*.csv");
  EXPECT_EQ(r.filterIndex, 1);
  EXPECT_EQ(r.defaultExtension, "gvt");
  EXPECT_TRUE(host->MessageBoxes().empty());
}

TEST_F(FileCommandsTest, SaveThenOpenRestoresPointsRecordAndTitle) {
  PutRunPoints(3);
  TMeasurementRecord& r = CurrentOf(window()).record;
  r.description[2].Set("Cell 7");
  r.description[9].Set(std::string(63, 'z'));
  r.description[4].bytes[40] = 'x';  // after the NUL: carried all the same
  r.timeMax.Set("2 min");
  const TMeasurementRecord saved = r;
  SaveAs(File("cell.gvt"), 1);

  // Another measurement on screen, saved elsewhere, then the first one opened.
  PutRunPoints(5);
  r = TMeasurementRecord::Default();
  SaveAs(File("other.gvt"), 1);
  Open(File("cell.gvt"));

  ASSERT_EQ(PointsOf(window()).size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(PointsOf(window())[i].time, *Real48::FromValue(0.01L * (i + 1)));
    EXPECT_EQ(PointsOf(window())[i].potential, *Real48::FromValue(0.125L * i - 0.5L));
  }
  EXPECT_EQ(RecordBytes(CurrentOf(window()).record), RecordBytes(saved));
  EXPECT_EQ(host->Title(), "Galvotrace - [cell.gvt]");
  EXPECT_EQ(CurrentOf(window()).timeScale.unitName, "min");
  EXPECT_FALSE(FilesOf(window()).modified);
  EXPECT_FALSE(FilesOf(window()).untitled);
  EXPECT_EQ(StateOf(window()).config.methods[StateOf(window()).config.currentMethodIndex], saved);
  EXPECT_EQ(host->ChildText(902), "1 uA");
  EXPECT_EQ(host->ChildText(901), "");
  EXPECT_EQ(host->CurrentCursor(), Cursor::Arrow);
  EXPECT_TRUE(host->MessageBoxes().empty());

  const TFileDialogRequest& open = host->CommonDialogsScript().OpenFileRequests().back().request;
  ASSERT_EQ(open.filters.size(), 1u);
  EXPECT_EQ(open.filters[0].description, "Experiment data (*.gvt)");
  EXPECT_EQ(open.filters[0].pattern, "*.gvt");
  EXPECT_EQ(open.defaultExtension, "gvt");
}

// A file is read into the method listed first in the Methods menu, which
// becomes the current method, whichever was current before.
TEST_F(AppTest, OpenMakesTheLastMethodCurrentAndFillsIt) {
  TConfigRecord image = TConfigRecord::Default();
  image.lastMethodIndex = 2;
  image.currentMethodIndex = 0;
  image.methodNames[1].Set("Slow");
  image.methodNames[2].Set("Fast");
  image.methods[2].timeMax.Set("10 s");
  ASSERT_TRUE(WriteConfig(directory.path(), image, image.methods[0], image.settings).ok());
  StartApp();

  TMeasurementRecord fileRecord = TMeasurementRecord::Default();
  fileRecord.description[3].Set("Operator A");
  TDataPointList points;
  points.Append({*Real48::FromValue(0.5L), *Real48::FromValue(0.25L)});
  ASSERT_TRUE(SaveExperiment(directory.path() / "a.gvt", points, fileRecord).ok());

  host->CommonDialogsScript().AnswerOpenFile((directory.path() / "a.gvt").string());
  host->SendCommand(102);
  EXPECT_EQ(StateOf(window()).config.currentMethodIndex, 2);
  EXPECT_TRUE(host->IsChecked(517));
  EXPECT_FALSE(host->IsChecked(519));
  EXPECT_EQ(StateOf(window()).config.methods[2], fileRecord);
  EXPECT_EQ(StateOf(window()).config.methods[0], image.methods[0]);
  EXPECT_EQ(CurrentOf(window()).record, fileRecord);
}

struct DamagedCase {
  const char* name;
  Bytes bytes;  // empty with missing: no file at all
  bool missing;
  const char* reason;  // part of the box text
};

Bytes GoodFile() {
  TDataPointList points;
  for (int i = 0; i < 3; ++i) points.Append({*Real48::FromValue(0.01L * i), *Real48::FromValue(0.1L)});
  return EncodeExperiment(points, TMeasurementRecord::Default());
}

Bytes With(Bytes b, std::size_t at, std::uint16_t word) {
  b[at] = static_cast<std::uint8_t>(word & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(word >> 8);
  return b;
}

Bytes Cut(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}

// Nothing of a refused file is used: the points stay cleared, the record is
// the method applied first, the title stays; the flags end as for a file
// read, as the program always leaves them after an Open.
TEST_F(FileCommandsTest, DamagedFilesAreRefusedWithTheFileAndTheReasonNamed) {
  const DamagedCase cases[] = {
      {"missing", {}, true, "No such file or directory"},
      {"empty", {}, false, "the file is empty"},
      {"cut in the header", Cut(GoodFile(), 802), false, "cut short"},
      {"not a list", With(GoodFile(), 0, 630), false, "does not start with a list"},
      {"empty list", With(GoodFile(), 2, 0), false, "the list is empty"},
      {"header first", With(GoodFile(), 8, 631), false, "the header must be the last object"},
      {"no header", With(GoodFile(), 50, 630), false, "where the header (631) was expected"},
  };
  const TMeasurementRecord applied = StateOf(window()).config.methods[StateOf(window()).config.lastMethodIndex];
  for (const DamagedCase& c : cases) {
    const auto file = File(std::string("bad ") + c.name + ".gvt");
    if (!c.missing) WriteAll(file, c.bytes);
    PutRunPoints(2);
    FilesOf(window()).modified = false;  // nothing to ask about
    CurrentOf(window()).record.timeMax.Set("5 s");
    const std::size_t boxes = host->MessageBoxes().size();

    Open(file);

    ASSERT_EQ(host->MessageBoxes().size(), boxes + 1) << c.name;
    const THeadlessMessageBox& box = host->MessageBoxes().back();
    EXPECT_EQ(box.caption, "Galvotrace");
    EXPECT_EQ(box.style, 48);
    EXPECT_NE(box.text.find(file.string()), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(c.reason), std::string::npos) << box.text;
    EXPECT_TRUE(PointsOf(window()).empty()) << c.name;
    EXPECT_EQ(CurrentOf(window()).record, applied) << c.name;
    EXPECT_EQ(host->Title(), "Galvotrace") << c.name;
    EXPECT_FALSE(FilesOf(window()).modified);
    EXPECT_TRUE(FilesOf(window()).untitled) << "a refused file names nothing to save to";
    EXPECT_EQ(host->ChildText(901), "");
    EXPECT_EQ(host->CurrentCursor(), Cursor::Arrow);

    // Save now asks for a name (cancelled here) and leaves the refused file as it was.
    const std::size_t saveRequests = host->CommonDialogsScript().SaveFileRequests().size();
    host->SendKey(VirtualKey::F3);
    EXPECT_EQ(host->CommonDialogsScript().SaveFileRequests().size(), saveRequests + 1) << c.name;
    if (!c.missing) {
      EXPECT_EQ(ReadAll(file), c.bytes) << c.name;
    }
  }
}

TEST_F(FileCommandsTest, FileWithARefusedCurrentIsReadAndTheCurrentWarned) {
  TMeasurementRecord fileRecord = TMeasurementRecord::Default();
  fileRecord.current.Set("lots");
  TDataPointList points;
  points.Append({*Real48::FromValue(1.0L), *Real48::FromValue(0.5L)});
  ASSERT_TRUE(SaveExperiment(File("odd.gvt"), points, fileRecord).ok());
  const Real48 before = CurrentOf(window()).currentValue;

  Open(File("odd.gvt"));
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_EQ(host->MessageBoxes()[0].text, "Invalid value of current");
  EXPECT_EQ(PointsOf(window()).size(), 1u);
  EXPECT_EQ(CurrentOf(window()).record, fileRecord);
  EXPECT_EQ(CurrentOf(window()).currentValue, before);
  EXPECT_EQ(host->ChildText(902), "lots");
}

TEST_F(FileCommandsTest, SaveAsksForANameOnlyWhileThereIsNone) {
  PutRunPoints(2);
  host->CommonDialogsScript().AnswerSaveFile(File("first.gvt").string(), 1);
  host->SendKey(VirtualKey::F3);
  EXPECT_EQ(host->CommonDialogsScript().SaveFileRequests().size(), 1u);
  EXPECT_EQ(ReadAll(File("first.gvt")).size(), 761u + 2 * 14);

  PutRunPoints(4);
  host->ClickButton(103);
  EXPECT_EQ(host->CommonDialogsScript().SaveFileRequests().size(), 1u) << "no second dialog";
  EXPECT_EQ(ReadAll(File("first.gvt")).size(), 761u + 4 * 14);
  EXPECT_FALSE(FilesOf(window()).modified);

  // A cancelled dialog writes nothing and changes nothing.
  FilesOf(window()).untitled = true;
  FilesOf(window()).modified = true;
  host->CommonDialogsScript().CancelNextSaveFile();
  host->SendCommand(103);
  EXPECT_TRUE(FilesOf(window()).untitled);
  EXPECT_TRUE(FilesOf(window()).modified);
  EXPECT_EQ(Names(), (std::set<std::string>{"first.gvt"}));
}

// The data file as its layout is laid down, put together here byte by byte:
// list (50), count, limit 16100, delta 0, the points (630) and the header (631).
Bytes DataFileBytes(const TDataPointList& points, const TMeasurementRecord& record) {
  const auto word = [](Bytes& b, unsigned w) {
    b.push_back(static_cast<std::uint8_t>(w & 0xFF));
    b.push_back(static_cast<std::uint8_t>(w >> 8));
  };
  Bytes b;
  word(b, 50);
  word(b, static_cast<unsigned>(points.size() + 1));
  word(b, 16100);
  word(b, 0);
  for (const TDataPoint& p : points) {
    word(b, 630);
    b.insert(b.end(), p.time.bytes().begin(), p.time.bytes().end());
    b.insert(b.end(), p.potential.bytes().begin(), p.potential.bytes().end());
  }
  word(b, 631);
  const Bytes r = RecordBytes(record);
  b.insert(b.end(), r.begin(), r.end());
  return b;
}

TEST_F(FileCommandsTest, TextTypeExportsAndKeepsTheFlags) {
  PutRunPoints(3);
  SaveAs(File("out.txt"), 2);
  const Bytes text = ReadAll(File("out.txt"));
  const std::string expected = FormatTextExport(CurrentOf(window()).record, PointsOf(window()),
                                                CurrentOf(window()).timeScale, CurrentOf(window()).potentialScale);
  EXPECT_EQ(std::string(text.begin(), text.end()), expected);
  EXPECT_TRUE(FilesOf(window()).modified);
  EXPECT_TRUE(FilesOf(window()).untitled);
  EXPECT_EQ(host->Title(), "Galvotrace");
  EXPECT_EQ(host->ChildText(901), "");

  // The type chosen is offered first next time.
  host->CommonDialogsScript().CancelNextSaveFile();
  host->SendCommand(104);
  EXPECT_EQ(LastSaveRequest().request.filterIndex, 2);
}

// Where "&Save" writes after each way the points got a name, and what each
// file holds afterwards. A text export never becomes Save's target: Save
// writes the data file last saved or opened, or asks for one.
TEST_F(FileCommandsTest, SaveWritesTheDataFileAndNeverTheExport) {
  struct Case {
    const char* name;
    bool savedFirst;    // the points were saved as run.gvt before
    bool exported;      // then exported as run.txt
    bool opened;        // run.gvt opened from disk instead
    bool asksForAName;  // F3 shows the save dialog (answered run.gvt)
  };
  const Case cases[] = {
      {"data file", true, false, false, false},
      {"text export after a data file", true, true, false, false},
      {"text export of untitled points", false, true, false, true},
      {"untitled", false, false, false, true},
      {"after Open", false, false, true, false},
      {"text export after Open", false, true, true, false},
  };
  for (const Case& c : cases) {
    for (const char* name : {"run.gvt", "run.txt"}) std::filesystem::remove(File(name));
    PutRunPoints(3);
    FilesOf(window()).untitled = true;
    FilesOf(window()).filePath.clear();
    if (c.opened) {
      ASSERT_TRUE(SaveExperiment(File("run.gvt"), PointsOf(window()), CurrentOf(window()).record).ok());
      FilesOf(window()).modified = false;
      Open(File("run.gvt"));
      ASSERT_EQ(PointsOf(window()).size(), 3u) << c.name;
    }
    if (c.savedFirst) SaveAs(File("run.gvt"), 1);
    std::string exportText;
    if (c.exported) {
      SaveAs(File("run.txt"), 2);
      exportText = FormatTextExport(CurrentOf(window()).record, PointsOf(window()), CurrentOf(window()).timeScale,
                                    CurrentOf(window()).potentialScale);
    }

    // A correction, then F3.
    PointsOf(window())[1].potential = *Real48::FromValue(0.75L);
    FilesOf(window()).modified = true;
    const std::size_t dialogs = host->CommonDialogsScript().SaveFileRequests().size();
    if (c.asksForAName) host->CommonDialogsScript().AnswerSaveFile(File("run.gvt").string(), 1);
    host->SendKey(VirtualKey::F3);

    EXPECT_EQ(host->CommonDialogsScript().SaveFileRequests().size(), dialogs + (c.asksForAName ? 1 : 0)) << c.name;
    EXPECT_EQ(ReadAll(File("run.gvt")), DataFileBytes(PointsOf(window()), CurrentOf(window()).record)) << c.name;
    if (c.exported) {
      const Bytes text = ReadAll(File("run.txt"));
      EXPECT_EQ(std::string(text.begin(), text.end()), exportText) << c.name;
    } else {
      EXPECT_FALSE(std::filesystem::exists(File("run.txt"))) << c.name;
    }
    EXPECT_FALSE(FilesOf(window()).modified) << c.name;
    EXPECT_EQ(host->Title(), "Galvotrace - [run.gvt]") << c.name;
    EXPECT_EQ(FilesOf(window()).fileTitle, "run.gvt") << c.name;
    EXPECT_TRUE(host->MessageBoxes().empty()) << c.name;
  }
}

// A bare name gets the extension of the type chosen, so a text export is
// never called name.gvt (which Open would refuse).
TEST_F(FileCommandsTest, ABareNameGetsTheChosenTypesExtension) {
  struct Case {
    int filterIndex;
    const char* written;
  };
  for (const Case c : {Case{1, "bare1.gvt"}, Case{2, "bare2.txt"}}) {
    PutRunPoints(2);
    SaveAs(File("bare" + std::to_string(c.filterIndex)), c.filterIndex);
    EXPECT_TRUE(std::filesystem::exists(File(c.written))) << c.written;
  }
  EXPECT_EQ(Names(), (std::set<std::string>{"bare1.gvt", "bare2.txt"}));
  EXPECT_EQ(Word(ReadAll(File("bare1.gvt")), 0), 50);
  const Bytes text = ReadAll(File("bare2.txt"));
  EXPECT_EQ(std::string(text.begin(), text.end()),
            FormatTextExport(CurrentOf(window()).record, PointsOf(window()), CurrentOf(window()).timeScale,
                             CurrentOf(window()).potentialScale));
}

// A refused Open leaves an empty graph, so the title names no file.
TEST_F(FileCommandsTest, ARefusedOpenTakesTheOldNameOffTheTitle) {
  PutRunPoints(2);
  SaveAs(File("good.gvt"), 1);
  ASSERT_EQ(host->Title(), "Galvotrace - [good.gvt]");
  WriteAll(File("bad.gvt"), {});
  Open(File("bad.gvt"));
  EXPECT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_TRUE(PointsOf(window()).empty());
  EXPECT_EQ(host->Title(), "Galvotrace");
}

TEST_F(FileCommandsTest, FailedSaveIsReportedAndKeepsTheOldFileAndTheModifiedFlag) {
  PutRunPoints(3);
  SaveAs(File("keep.gvt"), 1);
  const Bytes good = ReadAll(File("keep.gvt"));
  PutRunPoints(40);
  {
    FileSizeLimit limit(100);
    ASSERT_TRUE(limit.active());
    host->SendCommand(103);
  }
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  const THeadlessMessageBox& box = host->MessageBoxes()[0];
  EXPECT_EQ(box.caption, "Galvotrace");
  EXPECT_EQ(box.style, 48);
  EXPECT_NE(box.text.find("keep.gvt"), std::string::npos) << box.text;
  EXPECT_TRUE(FilesOf(window()).modified);
  EXPECT_EQ(ReadAll(File("keep.gvt")), good);
  EXPECT_EQ(Names(), (std::set<std::string>{"keep.gvt"})) << "no temporary file left";
  EXPECT_EQ(host->ChildText(901), "");
}

// A file the user protected (no write permission) is not replaced by Save
// as, by Save or by the text export: a box names it, the file keeps its
// bytes and the points stay unsaved.
TEST_F(FileCommandsTest, AProtectedFileIsRefusedAndKeepsItsBytes) {
  struct Case {
    const char* name;
    int filterIndex;  // 0: "&Save" to the file named before
    const char* what;
  };
  const Case cases[] = {{"data.gvt", 1, "Cannot write the data file"},
                        {"export.txt", 2, "Cannot write the text file"},
                        {"named.gvt", 0, "Cannot write the data file"}};
  for (const Case& c : cases) {
    const auto file = File(c.name);
    PutRunPoints(2);
    if (c.filterIndex == 0) SaveAs(file, 1);
    const Bytes protectedBytes = {'k', 'e', 'e', 'p'};
    WriteAll(file, protectedBytes);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    PutRunPoints(3);
    const bool untitled = FilesOf(window()).untitled;
    const std::size_t boxes = host->MessageBoxes().size();

    if (c.filterIndex == 0)
      host->SendCommand(103);
    else
      SaveAs(file, c.filterIndex);

    ASSERT_EQ(host->MessageBoxes().size(), boxes + 1) << c.name;
    const THeadlessMessageBox& box = host->MessageBoxes().back();
    EXPECT_EQ(box.style, 48);
    EXPECT_EQ(box.text, std::string(c.what) + "\n" + file.string() + ": Permission denied");
    EXPECT_EQ(ReadAll(file), protectedBytes) << c.name;
    EXPECT_TRUE(FilesOf(window()).modified) << c.name;
    EXPECT_EQ(FilesOf(window()).untitled, untitled) << c.name;
    EXPECT_EQ(host->ChildText(901), "");
  }
  EXPECT_EQ(Names(), (std::set<std::string>{"data.gvt", "export.txt", "named.gvt"}));
}

// A pipe chosen as data file would wait for a writer for ever: it is
// refused at once, named, and nothing of the window changes.
TEST_F(FileCommandsTest, APipeIsRefusedAsDataFileWithoutWaiting) {
  const auto fifo = File("pipe.gvt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto outcome = RunInChild(
      [&](int out) {
        Open(fifo);
        for (const auto& box : host->MessageBoxes()) Tell(out, box.text + "|");
        Tell(out, FilesOf(window()).untitled ? "untitled" : "named");
        return 0;
      },
      std::chrono::seconds(5));
  ASSERT_TRUE(outcome.Exited(0)) << "the open did not return";
  EXPECT_EQ(outcome.output, "Cannot read the data file\n" + fifo.string() + ": not a regular file|untitled");
}

// Saving into a directory that does not exist is told in the system's
// words, not as a full disk.
TEST_F(FileCommandsTest, AMissingDirectoryIsToldAsTheSystemSaysIt) {
  FileDialogsOf(window()).freeSpace = FreeSpace;
  for (const int filterIndex : {1, 2}) {
    PutRunPoints(2);
    const auto file = File("gone") / (filterIndex == 1 ? "a.gvt" : "a.txt");
    const std::size_t boxes = host->MessageBoxes().size();
    SaveAs(file, filterIndex);
    ASSERT_EQ(host->MessageBoxes().size(), boxes + 1) << filterIndex;
    EXPECT_EQ(host->MessageBoxes().back().text,
              std::string(filterIndex == 1 ? "Cannot write the data file" : "Cannot write the text file") + "\n" +
                  file.string() + ": No such file or directory");
    EXPECT_TRUE(FilesOf(window()).modified);
  }
  EXPECT_TRUE(Names().empty());
}

TEST_F(FileCommandsTest, YesToTheQuestionWithAFailingSaveKeepsThePoints) {
  PutRunPoints(3);
  SaveAs(File("keep.gvt"), 1);
  PutRunPoints(40);
  host->AnswerNextMessageBox(mb::kIdYes);
  {
    FileSizeLimit limit(100);
    ASSERT_TRUE(limit.active());
    host->SendCommand(101);  // New
  }
  ASSERT_EQ(host->MessageBoxes().size(), 2u);
  EXPECT_EQ(host->MessageBoxes()[0].text, "Data not saved. Save the file?");
  EXPECT_EQ(PointsOf(window()).size(), 40u);
  EXPECT_TRUE(FilesOf(window()).modified);
  EXPECT_EQ(host->Title(), "Galvotrace - [keep.gvt]");
}

TEST_F(FileCommandsTest, FailedExportIsReportedAndTheProgramGoesOn) {
  PutRunPoints(40);
  {
    FileSizeLimit limit(100);
    ASSERT_TRUE(limit.active());
    SaveAs(File("big.txt"), 2);
  }
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_NE(host->MessageBoxes()[0].text.find("big.txt"), std::string::npos);
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(FilesOf(window()).modified);
  EXPECT_FALSE(host->IsDestroyed());
}

// The check asks the drive of the chosen file; an answer it cannot get is
// no full disk (the write then goes ahead).
TEST_F(FileCommandsTest, TooLittleFreeSpaceGivesMessage4AndWritesNothing) {
  struct Case {
    int filterIndex;
    std::optional<std::uintmax_t> free;
    bool written;
  };
  constexpr std::uintmax_t kExport = 19 * 5 + 1000;
  const Case cases[] = {
      {1, 755, true},     {1, 754, false},         {1, std::nullopt, true},
      {2, kExport, true}, {2, kExport - 1, false}, {2, std::nullopt, true},
  };
  std::vector<std::filesystem::path> asked;
  int n = 0;
  for (const Case& c : cases) {
    PutRunPoints(5);
    FilesOf(window()).untitled = true;
    FileDialogsOf(window()).freeSpace = [&asked, free = c.free](const std::filesystem::path& dir) {
      asked.push_back(dir);
      return free;
    };
    const std::size_t boxes = host->MessageBoxes().size();
    const auto file = File("f" + std::to_string(n++) + (c.filterIndex == 1 ? ".gvt" : ".txt"));
    SaveAs(file, c.filterIndex);

    EXPECT_EQ(std::filesystem::exists(file), c.written) << n;
    if (c.written) {
      EXPECT_EQ(host->MessageBoxes().size(), boxes) << n;
    } else {
      ASSERT_EQ(host->MessageBoxes().size(), boxes + 1) << n;
      EXPECT_EQ(host->MessageBoxes().back().text, "Cannot write. Full disk.");
      EXPECT_TRUE(FilesOf(window()).modified) << n;
      EXPECT_TRUE(FilesOf(window()).untitled) << n;
    }
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), directory.path());
  }
  FileDialogsOf(window()).freeSpace = FreeSpace;
}

// A cancelled file dialog too leaves its directory for the next one: the
// current directory, which is the one of the file last chosen, or the
// directory the program started in before any was chosen.
TEST_F(FileCommandsTest, CancelledDialogStoresTheCurrentDirectory) {
  const auto chosenDir = directory.path() / "chosen";
  std::filesystem::create_directories(chosenDir);
  struct Case {
    const char* name;
    bool open;          // else Save as
    bool chosenBefore;  // a file was chosen in chosenDir before
  };
  const Case cases[] = {
      {"Open at start", true, false},
      {"Save as at start", false, false},
      {"Open after a file was chosen", true, true},
      {"Save as after a file was chosen", false, true},
  };
  for (const Case& c : cases) {
    StartApp();
    if (c.chosenBefore) {
      PutRunPoints(1);
      SaveAs(chosenDir / "x.gvt", 1);
    }
    StateOf(window()).settings.dialogDirectory.Set("/nowhere/data");
    if (c.open) {
      host->CommonDialogsScript().CancelNextOpenFile();
      host->SendCommand(102);
    } else {
      host->CommonDialogsScript().CancelNextSaveFile();
      host->SendCommand(104);
    }
    const std::string& shown = c.open ? host->CommonDialogsScript().OpenFileRequests().back().request.initialDirectory
                                      : LastSaveRequest().request.initialDirectory;
    EXPECT_EQ(shown, "/nowhere/data") << c.name;
    EXPECT_EQ(StateOf(window()).settings.dialogDirectory.Get(),
              (c.chosenBefore ? chosenDir : directory.path()).string())
        << c.name;
  }
}

TEST_F(FileCommandsTest, DialogsOpenWhereTheLastFileWasChosen) {
  StateOf(window()).settings.dialogDirectory.Set("/nowhere/data");
  host->CommonDialogsScript().CancelNextOpenFile();
  host->SendCommand(102);
  EXPECT_EQ(host->CommonDialogsScript().OpenFileRequests().back().request.initialDirectory, "/nowhere/data");

  // A directory that fits is stored; a longer one is not stored cut, but the
  // dialogs still open there while the program runs.
  const auto shortDir = directory.path() / "d";
  const auto longDir = directory.path() / std::string(70, 'l');
  for (const auto& dir : {shortDir, longDir}) {
    std::filesystem::create_directories(dir);
    PutRunPoints(1);
    SaveAs(dir / "x.gvt", 1);
    host->CommonDialogsScript().CancelNextOpenFile();
    host->SendCommand(102);
    EXPECT_EQ(host->CommonDialogsScript().OpenFileRequests().back().request.initialDirectory, dir.string());
  }
  EXPECT_TRUE(StateOf(window()).settings.dialogDirectory.Get().empty());
  PutRunPoints(1);
  SaveAs(shortDir / "y.gvt", 1);
  EXPECT_EQ(StateOf(window()).settings.dialogDirectory.Get(), shortDir.string());
}

// The title shows the name alone, in the code page of the window texts and
// cut to the 79 characters of the title buffer; the file keeps its name.
TEST_F(FileCommandsTest, FileTitleIsTheNameInWindows1252) {
  PutRunPoints(1);
  SaveAs(File("M\xC3\xBCller.gvt"), 1);
  EXPECT_EQ(FilesOf(window()).fileTitle, "M\xFCller.gvt");
  EXPECT_EQ(host->Title(), "Galvotrace - [M\xFCller.gvt]");

  const std::string longName = std::string(96, 'n') + ".gvt";
  PutRunPoints(1);
  SaveAs(File(longName), 1);
  EXPECT_EQ(FilesOf(window()).fileTitle, std::string(79, 'n'));
  EXPECT_TRUE(std::filesystem::exists(File(longName)));
  FilesOf(window()).modified = true;
  host->SendCommand(103);
  EXPECT_FALSE(FilesOf(window()).modified);
  EXPECT_EQ(Names().size(), 2u) << "the second save went to the same file";
}

constexpr uid_t kNobody = 65534;

// A shared directory like the system's temporary one (sticky, everyone may
// write) where another user planted `name` as a link to `victim`.
std::filesystem::path PlantLink(const std::filesystem::path& shared, const std::string& name,
                                const std::filesystem::path& victim) {
  std::filesystem::create_directory(shared);
  EXPECT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::filesystem::path link = shared / name;
  std::filesystem::create_symlink(victim, link);
  EXPECT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
  return link;
}

// Save as and the text export through another user's link in a shared
// directory, as the file's own name or as a folder of it: a box says the
// link is not followed, the file or folder it names keeps what it holds and
// the points stay unsaved.
TEST_F(FileCommandsTest, ALinkAnotherUserPlantedIsRefusedWithABox) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  const Bytes victimBytes = {'m', 'i', 'n', 'e'};
  WriteAll(File("victim"), victimBytes);
  std::filesystem::create_directory(File("private"));
  const std::string planted = ": not followed: a link of another user in a directory that everyone may write to";
  int n = 0;
  struct Type {
    int filterIndex;
    const char* name;
    const char* box;
  };
  for (const Type t :
       {Type{1, "run.gvt", "Cannot write the data file"}, Type{2, "run.txt", "Cannot write the text file"},
        Type{3, "run.csv", "Cannot write the CSV file"}}) {
    const int filterIndex = t.filterIndex;
    for (const bool asFolder : {false, true}) {
      SCOPED_TRACE(std::to_string(filterIndex) + (asFolder ? " folder" : " name"));
      const auto shared = File("shared" + std::to_string(++n));
      const auto link = asFolder ? PlantLink(shared, "d", File("private")) : PlantLink(shared, t.name, File("victim"));
      const auto chosen = asFolder ? link / t.name : link;
      PutRunPoints(3);
      const std::size_t boxes = host->MessageBoxes().size();
      SaveAs(chosen, filterIndex);
      ASSERT_EQ(host->MessageBoxes().size(), boxes + 1);
      const std::string why = asFolder ? ": not followed: its folder " + link.string() +
                                             ", a link of another user in a directory that everyone may write to"
                                       : planted;
      EXPECT_EQ(host->MessageBoxes().back().text, std::string(t.box) + "\n" + chosen.string() + why);
      EXPECT_EQ(ReadAll(File("victim")), victimBytes);
      EXPECT_TRUE(std::filesystem::is_empty(File("private")));
      EXPECT_TRUE(FilesOf(window()).modified);
      EXPECT_TRUE(FilesOf(window()).untitled);
    }
  }
}

// The question before Save as replaces a file names the file replaced: for a
// link, the file it leads to. Nothing is asked for a new name, nor for a
// link the save will refuse (the box after it says why).
TEST_F(FileCommandsTest, TheReplaceQuestionNamesTheFileALinkLeadsTo) {
  PutRunPoints(1);
  SaveAs(File("first.gvt"), 1);
  const auto& ask = LastSaveRequest().request.replaceQuestion;
  ASSERT_TRUE(ask);
  std::filesystem::create_symlink(File("first.gvt"), File("link.gvt"));
  std::filesystem::create_symlink("absent.gvt", File("dangling.gvt"));
  std::filesystem::create_symlink(directory.path(), File("here"));  // a link among the folders only
  struct Case {
    std::filesystem::path chosen;
    std::string question;
  };
  std::vector<Case> cases = {
      {File("new.gvt"), ""},
      {File("first.gvt"), "first.gvt already exists.\nDo you want to replace it?"},
      {File("here") / "first.gvt", "first.gvt already exists.\nDo you want to replace it?"},
      {File("link.gvt"), "link.gvt is a link to " + File("first.gvt").string() + ".\nDo you want to replace " +
                             File("first.gvt").string() + "?"},
      {File("dangling.gvt"), "dangling.gvt is a link to " + File("absent.gvt").string() + ".\nDo you want to write " +
                                 File("absent.gvt").string() + "?"},
  };
  if (::geteuid() == 0) cases.push_back({PlantLink(File("shared"), "run.gvt", File("first.gvt")), ""});
  for (const Case& c : cases) EXPECT_EQ(ask(c.chosen.string()), c.question) << c.chosen;
}

// Save as a name that leads to a device keeps nothing: it is refused with a
// box, the points stay unsaved and their run journal stays.
class SaveToDeviceTest : public FileCommandsTest {
 protected:
  void SetUp() override {
    journalDirectory = directory.path() / "state";
    std::filesystem::create_directory(journalDirectory);
    std::filesystem::permissions(journalDirectory, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    StartApp();
  }
};

TEST_F(SaveToDeviceTest, ALinkToTheNullDeviceIsNoDataFile) {
  std::filesystem::create_symlink("/dev/null", File("run.gvt"));
  JournalOf(window()).Begin(CurrentOf(window()).record);
  PutRunPoints(3);
  for (std::size_t i = 0; i < PointsOf(window()).size(); ++i) JournalOf(window()).KeepPoint(PointsOf(window())[i]);
  JournalOf(window()).Sync();
  const auto journal = JournalOf(window()).file();
  ASSERT_TRUE(std::filesystem::exists(journal));
  SaveAs(File("run.gvt"), 1);
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_EQ(host->MessageBoxes()[0].text,
            "Cannot write the data file\n" + File("run.gvt").string() + ": not a regular file (it leads to /dev/null)");
  EXPECT_TRUE(FilesOf(window()).modified);
  EXPECT_TRUE(JournalOf(window()).keeping());
  EXPECT_TRUE(std::filesystem::exists(journal));
  // A regular file then saves them, and the journal goes.
  SaveAs(File("kept.gvt"), 1);
  EXPECT_FALSE(FilesOf(window()).modified);
  EXPECT_FALSE(std::filesystem::exists(journal));
  EXPECT_EQ(ReadAll(File("kept.gvt")), EncodeExperiment(PointsOf(window()), CurrentOf(window()).record));
}

}  // namespace
}  // namespace galvo::testing
