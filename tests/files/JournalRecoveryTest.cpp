// Recovery at start-up: a journal left by a program that no longer runs is
// offered with its date, time and number of points; Yes brings the points
// and record back as unsaved, untitled data kept by this program's journal,
// No sets the file aside and says where; journals of running programs, of
// other machines and damaged headers are left alone.

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <fstream>

#include "data/JournalFile.h"
#include "files/JournalRecovery.h"
#include "files/RunJournal.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "support/AppFixture.h"
#include "support/ScratchDirectory.h"

namespace galvo::testing {
namespace {

namespace fs = std::filesystem;

TMeasurementRecord RecordOfRun(const char* date, const char* time) {
  TMeasurementRecord r = TMeasurementRecord::Default();
  r.timeMax.Set("20 s");
  r.current.Set("2 uA");
  r.period = *Real48::FromValue(0.1L);
  r.description[0].Set(date);
  r.description[1].Set(time);
  r.description[2].Set("cell 7, second sweep");
  return r;
}

TDataPoint Point(std::size_t i) {
  return {*Real48::FromValue(static_cast<Extended>(i) * 0.1L),
          *Real48::FromValue(0.3L + 0.0001L * static_cast<Extended>(i * i))};
}

// A program of this machine that ran before the last boot.
TProcessIdentity GoneProgram() {
  TProcessIdentity who = ThisProcess();
  who.bootId = "00000000-0000-0000-0000-000000000000";
  who.pid = 4242;
  return who;
}

// A program that runs now and is not this one: the process that started us.
TProcessIdentity RunningProgram() {
  TProcessIdentity who = ThisProcess();
  who.pid = ::getppid();
  std::ifstream in("/proc/" + std::to_string(who.pid) + "/stat");
  std::string line;
  std::getline(in, line);
  who.startTicks = ParseProcessStat(line).value_or(TProcessStat{}).startTicks;
  return who;
}

std::vector<std::uint8_t> JournalBytes(const TProcessIdentity& writer, const TMeasurementRecord& record,
                                       std::size_t n) {
  const JournalHeaderBytes h = EncodeJournalHeader(writer, record);
  std::vector<std::uint8_t> bytes(h.begin(), h.end());
  for (std::size_t i = 0; i < n; ++i) {
    JournalPointBytes p;
    EncodeJournalPoint(i, Point(i), p.data());
    bytes.insert(bytes.end(), p.begin(), p.end());
  }
  return bytes;
}

class JournalRecoveryTest : public AppTest {
 protected:
  void SetUp() override {
    journalDirectory = directory.path() / "state" / "galvotrace";
    fs::create_directories(journalDirectory);
    fs::permissions(journalDirectory, fs::perms::owner_all, fs::perm_options::replace);
  }
  fs::path Leave(const std::string& name, const std::vector<std::uint8_t>& bytes, int minutesAgo = 0) {
    const fs::path file = journalDirectory / name;
    test::WriteBytes(file, bytes);
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
    return file;
  }
  // Starts the program with the answer to its first box queued beforehand,
  // since the question comes during start-up.
  void StartAnswering(int answer) {
    app.reset();
    host = std::make_unique<HeadlessWindowHost>(1000, 700);
    host->AnswerNextMessageBox(answer);
    app = std::make_unique<TMeasurementApp>(*host, instrument.Parts(), journalDirectory);
    host->Show();
    app->Start();
    host->PumpPaint();
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(journalDirectory)) names.insert(e.path().filename().string());
    return names;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& b : host->MessageBoxes()) texts.push_back(b.text);
    return texts;
  }
};

TEST_F(JournalRecoveryTest, YesBringsBackEveryWholePointAsUnsavedUntitledData) {
  // A power cut while point 49 was appended: ten of its sixteen bytes arrived.
  std::vector<std::uint8_t> bytes = JournalBytes(GoneProgram(), RecordOfRun("1996.05.07", "9:05:03"), 50);
  bytes.resize(bytes.size() - 6);
  const fs::path left = Leave("run-abc123.journal", bytes);
  StartAnswering(mb::kIdYes);

  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_EQ(host->MessageBoxes()[0].text,
            "A measurement of 1996.05.07 9:05:03 with 49 points was not saved. Recover it?");
  EXPECT_EQ(host->MessageBoxes()[0].caption, "Galvotrace");
  EXPECT_EQ(host->MessageBoxes()[0].style, mb::kYesNoQuestion);

  ASSERT_EQ(PointsOf(window()).size(), 49u);
  for (std::size_t i = 0; i < 49; ++i) {
    ASSERT_EQ(PointsOf(window())[i].time, Point(i).time) << i;
    ASSERT_EQ(PointsOf(window())[i].potential, Point(i).potential) << i;
  }
  EXPECT_EQ(CurrentOf(window()).record, RecordOfRun("1996.05.07", "9:05:03"));
  EXPECT_EQ(CurrentOf(window()).timeScale.maximum.Value(), 20);
  EXPECT_EQ(host->ChildText(ids::kCurrentField), "2 uA");
  EXPECT_EQ(StateOf(window()).config.methods[StateOf(window()).config.currentMethodIndex], CurrentOf(window()).record);
  EXPECT_TRUE(FilesOf(window()).modified);
  EXPECT_TRUE(FilesOf(window()).untitled);
  EXPECT_EQ(host->Title(), "Galvotrace");

  // This program's journal holds them now; the left one is gone.
  EXPECT_FALSE(fs::exists(left));
  const fs::path mine = JournalOf(window()).file();
  ASSERT_FALSE(mine.empty());
  const TJournalDecode d = DecodeJournal(test::ReadBytes(mine));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.writer, ThisProcess());
  EXPECT_EQ(d.points.size(), 49u);
  EXPECT_FALSE(d.damagedTail);

  // Saving them ends the journal; nothing is offered at the next start.
  host->CommonDialogsScript().AnswerSaveFile((directory.path() / "recovered.gvt").string(), 1);
  host->SendCommand(cmd::kSave);
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(fs::file_size(directory.path() / "recovered.gvt"), 761u + 14u * 49u);
  StartApp();
  EXPECT_TRUE(host->MessageBoxes().empty());
}

TEST_F(JournalRecoveryTest, NoSetsTheFileAsideAndSaysWhere) {
  const std::vector<std::uint8_t> bytes = JournalBytes(GoneProgram(), RecordOfRun("2024.11.30", "23:59:58"), 3);
  const fs::path left = Leave("run-def456.journal", bytes);
  StartAnswering(mb::kIdNo);

  const fs::path aside = journalDirectory / "run-def456.kept";
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[0], "A measurement of 2024.11.30 23:59:58 with 3 points was not saved. Recover it?");
  EXPECT_NE(Texts()[1].find(aside.string()), std::string::npos) << Texts()[1];
  EXPECT_EQ(host->MessageBoxes()[1].style, mb::kOkInformation);
  EXPECT_EQ(Names(), std::set<std::string>{"run-def456.kept"});
  EXPECT_EQ(test::ReadBytes(aside), bytes) << "set aside as it was";
  EXPECT_TRUE(PointsOf(window()).empty());
  EXPECT_FALSE(FilesOf(window()).modified);

  StartApp();  // not asked again
  EXPECT_TRUE(host->MessageBoxes().empty());
  // A second one of the same name does not replace the first.
  Leave("run-def456.journal", bytes);
  StartAnswering(mb::kIdNo);
  EXPECT_EQ(Names(), (std::set<std::string>{"run-def456.kept", "run-def456.2.kept"}));
}

TEST_F(JournalRecoveryTest, TheNewestIsAskedFirstAndTheOthersWaitForALaterStart) {
  Leave("run-old111.journal", JournalBytes(GoneProgram(), RecordOfRun("2024.01.01", "8:00:00"), 5), 60);
  Leave("run-new222.journal", JournalBytes(GoneProgram(), RecordOfRun("2024.01.02", "8:00:00"), 7), 1);
  StartAnswering(mb::kIdYes);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_NE(Texts()[0].find("2024.01.02"), std::string::npos);
  EXPECT_EQ(PointsOf(window()).size(), 7u);
  EXPECT_TRUE(fs::exists(journalDirectory / "run-old111.journal"));

  // Unanswered (the box closed without a choice): it stays for the next start.
  JournalOf(window()).Discard();
  StartApp();
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_NE(Texts()[0].find("2024.01.01 8:00:00 with 5 points"), std::string::npos);
  EXPECT_TRUE(fs::exists(journalDirectory / "run-old111.journal"));
  EXPECT_TRUE(PointsOf(window()).empty());
}

// A journal planted by another user would load their record and points as
// this user's: a directory others may write to, or another user's, is
// refused whole, said once, and no run of this program writes there.
TEST_F(JournalRecoveryTest, AJournalDirectoryOthersMayWriteToIsRefusedAndSaidSoOnce) {
  struct Case {
    const char* what;
    fs::perms mode;
    bool anotherOwner;  // needs the superuser to give the directory away
    const char* says;
  };
  const Case cases[] = {
      {"others may write", fs::perms::owner_all | fs::perms::others_all, false, "others may write to it"},
      {"its group may write", fs::perms::owner_all | fs::perms::group_all, false, "others may write to it"},
      {"another user's", fs::perms::owner_all, true, "it belongs to another user"},
  };
  const std::vector<std::uint8_t> planted = JournalBytes(GoneProgram(), RecordOfRun("2024.01.01", "8:00:00"), 5);
  for (const Case& c : cases) {
    if (c.anotherOwner && ::geteuid() != 0) continue;  // cannot change users here
    Leave("run-plant1.journal", planted);
    fs::permissions(journalDirectory, c.mode, fs::perm_options::replace);
    if (c.anotherOwner) {
      ASSERT_EQ(::chown(journalDirectory.c_str(), 65534, 65534), 0);
    }

    StartApp();
    ASSERT_EQ(host->MessageBoxes().size(), 1u) << c.what;
    const std::string told = host->MessageBoxes()[0].text;
    EXPECT_EQ(told.rfind("Measurements left unsaved are not offered for recovery", 0), 0u) << told;
    EXPECT_NE(told.find(journalDirectory.string() + ": not a private directory of this user (" + c.says),
              std::string::npos)
        << told;
    EXPECT_EQ(PointsOf(window()).size(), 0u) << c.what;
    EXPECT_FALSE(FilesOf(window()).modified);
    EXPECT_EQ(test::ReadBytes(journalDirectory / "run-plant1.journal"), planted) << "left alone";
    EXPECT_EQ(Names(), std::set<std::string>{"run-plant1.journal"});
    // No journal of this program there either, and no second word of it.
    JournalOf(window()).Begin(RecordOfRun("2024.01.02", "9:00:00"));
    EXPECT_TRUE(JournalOf(window()).file().empty()) << c.what;
    EXPECT_EQ(JournalOf(window()).TakeProblem(), "") << c.what;
    EXPECT_EQ(Names(), std::set<std::string>{"run-plant1.journal"});

    if (c.anotherOwner) {
      ASSERT_EQ(::chown(journalDirectory.c_str(), ::geteuid(), ::getegid()), 0);
    }
    fs::permissions(journalDirectory, fs::perms::owner_all, fs::perm_options::replace);
    fs::remove(journalDirectory / "run-plant1.journal");
  }
}

TEST_F(JournalRecoveryTest, JournalsThatAreNotLeftOrNotSoundAreNotOffered) {
  TProcessIdentity otherMachine = GoneProgram();
  otherMachine.host += "-elsewhere";
  std::vector<std::uint8_t> damaged = JournalBytes(GoneProgram(), RecordOfRun("2024.01.01", "8:00:00"), 5);
  damaged[200] ^= 1;
  const std::map<std::string, std::vector<std::uint8_t>> kept{
      {"run-live01.journal", JournalBytes(RunningProgram(), RecordOfRun("2024.01.01", "8:00:00"), 5)},
      {"run-mine01.journal", JournalBytes(ThisProcess(), RecordOfRun("2024.01.01", "8:00:00"), 5)},
      {"run-away01.journal", JournalBytes(otherMachine, RecordOfRun("2024.01.01", "8:00:00"), 5)},
      {"run-bad001.journal", damaged},
      {"run-short1.journal", std::vector<std::uint8_t>(100, 0)},
      {"run-gone01.kept", JournalBytes(GoneProgram(), RecordOfRun("2024.01.01", "8:00:00"), 5)},
  };
  for (const auto& [name, bytes] : kept) Leave(name, bytes);
  // Nothing measured: removed without a question.
  Leave("run-empty1.journal", JournalBytes(GoneProgram(), RecordOfRun("2024.01.01", "8:00:00"), 0));

  StartApp();
  EXPECT_TRUE(host->MessageBoxes().empty()) << Texts()[0];
  std::set<std::string> expected;
  for (const auto& [name, bytes] : kept) {
    expected.insert(name);
    EXPECT_EQ(test::ReadBytes(journalDirectory / name), bytes) << name << " untouched";
  }
  EXPECT_EQ(Names(), expected);
}

}  // namespace
}  // namespace galvo::testing
