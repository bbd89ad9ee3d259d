/*
 * Starts the program in a scratch directory on a headless window host and checks what a user finds
 * on the screen afterwards: captions, checks, the method list, the fields and any message box. A
 * test that needs a stored configuration or a refusing instrument prepares it before StartApp,
 * because the start is where both are consulted. Results are then read back through the host, the
 * instrument's call list and the state accessors. The two message table tests need no application
 * and use a host of their own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/ConfigFile.h"
#include "data/RecordState.h"
#include "platform/MessageBox.h"
#include "shell/UserMessages.h"
#include "support/AppFixture.h"
#include "units/ValueParsing.h"

namespace galvo::testing {
namespace {

TEST_F(AppTest, FirstStartWithoutConfigurationShowsTheDefaults) {
  StartApp();
  EXPECT_EQ(host->Title(), "Galvotrace");
  EXPECT_EQ(host->IconName(), "ICON_1");
  EXPECT_TRUE(host->IsChecked(401));
  EXPECT_FALSE(host->IsChecked(402));
  EXPECT_FALSE(host->IsChecked(403));
  EXPECT_FALSE(host->IsChecked(404));
  // One method item, labelled and checked.
  EXPECT_EQ(host->MenuItemText(519), "&0 - Standard");
  // The list grows upwards from 519: a single method takes that identifier, while three methods
  // take 517 to 519.
  EXPECT_TRUE(host->IsChecked(519));
  EXPECT_FALSE(host->HasMenuItem(518));
  EXPECT_EQ(host->ChildText(902), "1 uA");
  for (int id : {901, 903, 904, 905, 906}) EXPECT_EQ(host->ChildText(id), "") << id;
  // An absent file is normal on a first start and stays silent, whereas a file that is too short
  // brings up a box.
  EXPECT_TRUE(host->MessageBoxes().empty());
  // Nothing is written at start.
  EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
}

TEST_F(AppTest, TopRowsSitAtTheirPixels) {
  StartApp();
  struct Row {
    int id;
    TRect rect;
    ChildKind kind;
  };
  // The push buttons overlap by one: the first reaches to 81 and the second starts at 80, and so
  // on along the row. Fields 901 and 902 sit one pixel higher than the other four.
  const Row rows[] = {
      {901, {10, 3, 85, 21}, ChildKind::StatusField},   {902, {100, 3, 170, 21}, ChildKind::StatusField},
      {903, {180, 4, 250, 22}, ChildKind::StatusField}, {904, {260, 4, 330, 22}, ChildKind::StatusField},
      {905, {340, 4, 390, 22}, ChildKind::StatusField}, {906, {400, 4, 630, 22}, ChildKind::StatusField},
      {201, {0, 22, 81, 47}, ChildKind::PushButton},    {202, {80, 22, 161, 47}, ChildKind::PushButton},
      {203, {160, 22, 241, 47}, ChildKind::PushButton}, {102, {240, 22, 321, 47}, ChildKind::PushButton},
      {103, {320, 22, 401, 47}, ChildKind::PushButton}, {106, {400, 22, 481, 47}, ChildKind::PushButton},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(host->ChildRect(r.id), r.rect) << r.id;
    EXPECT_EQ(host->ChildKindOf(r.id), r.kind) << r.id;
  }
  int frames = 0;
  // The comparison yields 0 or 1, so the sum counts the black frames. Six is also the number of
  // status fields in the table above.
  for (const auto& c : host->Children()) frames += c.kind == ChildKind::BlackFrame;
  EXPECT_EQ(frames, 6);
}

TEST_F(AppTest, RefusedElectrodeCountIsGreyedButKeepsItsStoredCheck) {
  TConfigRecord image = TConfigRecord::Default();
  // A stored count of 4 puts the check on item 403, so 401 loses the one it has by default.
  image.settings.electrodes = 4;
  image.settings.slopeAnalysis.Set(404);
  std::vector<std::uint8_t> bytes(TConfigRecord::kSize);
  image.WriteTo(std::span<std::uint8_t, TConfigRecord::kSize>(bytes.data(), bytes.size()));
  // The stream is a temporary that dies at the end of this statement, which flushes and closes the
  // file before StartApp reads it.
  std::ofstream(ConfigFilePath(directory.path()), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The refusal has to be in place before the start, when the items are enabled or greyed. It must
  // not alter the stored choice: 403 ends up greyed and still checked.
  instrument.electrodes[4] = false;

  StartApp();
  EXPECT_FALSE(host->IsEnabled(403));
  EXPECT_TRUE(host->IsChecked(403));
  EXPECT_TRUE(host->IsEnabled(401));
  EXPECT_TRUE(host->IsEnabled(402));
  EXPECT_FALSE(host->IsChecked(401));
  EXPECT_TRUE(host->IsChecked(404));
  // The driver is asked without claiming the instrument.
  for (const auto& call : instrument.calls) EXPECT_EQ(call.find("SetOwner"), std::string::npos) << call;
}

TEST_F(AppTest, StoredMethodsAreListedOldestFirst) {
  TConfigRecord image = TConfigRecord::Default();
  // Slot 0 holds the newest method and lastMethodIndex names the oldest. Slot 2, "Standard",
  // therefore gets item 517 and number 0, slot 1 gets 518 and number 1, and slot 0 gets 519 and
  // number 2. With currentMethodIndex at 1 the check falls on 518, and the current field shows
  // that slot's "5 uA".
  image.lastMethodIndex = 2;
  image.currentMethodIndex = 1;
  image.methodNames[0].Set("B");
  image.methodNames[1].Set("A");
  image.methodNames[2].Set("Standard");
  image.methods[1].current.Set("5 uA");
  std::vector<std::uint8_t> bytes(TConfigRecord::kSize);
  image.WriteTo(std::span<std::uint8_t, TConfigRecord::kSize>(bytes.data(), bytes.size()));
  std::ofstream(ConfigFilePath(directory.path()), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  StartApp();
  EXPECT_EQ(host->MenuItemIds(4), (std::vector<int>{501, 502, 0, 517, 518, 519}));
  EXPECT_EQ(host->MenuItemText(517), "&0 - Standard");
  EXPECT_EQ(host->MenuItemText(518), "&1 - A");
  EXPECT_EQ(host->MenuItemText(519), "&2 - B");
  EXPECT_TRUE(host->IsChecked(518));
  EXPECT_FALSE(host->IsChecked(517));
  EXPECT_EQ(host->ChildText(902), "5 uA");
}

TEST_F(AppTest, UnreadableConfigurationIsReportedOnceTheWindowIsUp) {
  std::ofstream(ConfigFilePath(directory.path()), std::ios::binary) << "short";
  StartApp();
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_EQ(host->MessageBoxes()[0].caption, "Galvotrace");
  EXPECT_NE(host->MessageBoxes()[0].text.find("galvtrac.ini"), std::string::npos);
  EXPECT_EQ(host->ChildText(902), "1 uA");
  // The five bytes of "short" are still there, so falling back to the defaults does not overwrite
  // the user's file.
  EXPECT_EQ(std::filesystem::file_size(ConfigFilePath(directory.path())), 5u);
}

// The method the program starts with may hold texts that do not parse
// (texts are stored as typed and never checked). Their values are then
// those of the default record, the user is told once which texts could not
// be read, and nothing written afterwards carries a value that is no number.
TEST_F(AppTest, UnreadableMethodTextsGiveTheDefaultValuesAndAreReported) {
  struct Case {
    const char* name;
    const char* timeMin;
    const char* timeMax;
    const char* potentialMin;
    const char* potentialMax;
    const char* current;
    std::vector<std::string> named;  // in the box, in this order; none: no box
  };
  const Case cases[] = {
      {"all readable", "0", "2 min", "-500 mV", "500 mV", "5 nA", {}},
      {"time without unit", "5", "10", "-1", "1 V", "1 uA", {"time axis \"5\" to \"10\""}},
      {"potential not a number", "0", "100 s", "x", "1", "1 uA", {"potential axis \"x\" to \"1\""}},
      {"current without unit", "0", "100 s", "-1", "1 V", "1", {"current \"1\""}},
      {"all three",
       "5",
       "10",
       "x",
       "1",
       "1",
       {"time axis \"5\" to \"10\"", "potential axis \"x\" to \"1\"", "current \"1\""}},
  };
  // A default-constructed state supplies the expected fallback values, so the test follows the
  // default record if that changes.
  TRecordState defaults;
  for (const Case& c : cases) {
    TConfigRecord image = TConfigRecord::Default();
    TMeasurementRecord& method = image.methods[0];
    method.timeMin.Set(c.timeMin);
    method.timeMax.Set(c.timeMax);
    method.potentialMin.Set(c.potentialMin);
    method.potentialMax.Set(c.potentialMax);
    method.current.Set(c.current);
    // Every pass overwrites the same configuration file and starts the program anew. The box
    // counts below rely on StartApp giving a host whose list of boxes is empty.
    ASSERT_TRUE(WriteConfig(directory.path(), image, method, image.settings).ok());
    StartApp();

    // These flags recognise a bad case by its text, so a new case may use "5", "x" or "1" in these
    // fields only where the text is meant to be unreadable. The std::string makes the comparison
    // one of contents, not of pointers.
    const bool timeBad = std::string(c.timeMin) == "5";
    const bool potentialBad = std::string(c.potentialMin) == "x";
    const bool currentBad = std::string(c.current) == "1";
    const TRecordState& now = CurrentOf(window());
    EXPECT_EQ(now.record, method) << c.name << ": the texts stay as stored";
    if (timeBad) {
      // An unreadable axis falls back as a whole: "5" to "10" does not keep 10 as its maximum but
      // takes the default maximum together with the default unit.
      EXPECT_EQ(now.timeScale.maximum, defaults.timeScale.maximum) << c.name;
      EXPECT_EQ(now.timeScale.unitName, "s") << c.name;
      EXPECT_EQ(now.timeScale.unitMultiplier, defaults.timeScale.unitMultiplier) << c.name;
    } else {
      // The upper limit's text decides the unit: "0" to "2 min" gives a scale in min although the
      // lower limit names none.
      EXPECT_EQ(now.timeScale.unitName, c.timeMax == std::string("2 min") ? "min" : "s") << c.name;
    }
    if (potentialBad) {
      EXPECT_EQ(now.potentialScale.minimum, defaults.potentialScale.minimum) << c.name;
      EXPECT_EQ(now.potentialScale.unitName, "V") << c.name;
    } else {
      EXPECT_EQ(now.potentialScale.unitName, c.potentialMax == std::string("500 mV") ? "mV" : "V") << c.name;
    }
    // The conditional matters: the parse result is dereferenced only when the text is readable.
    EXPECT_EQ(now.currentValue, currentBad ? defaults.currentValue : *ParseCurrent(c.current)) << c.name;

    if (c.named.empty()) {
      EXPECT_TRUE(host->MessageBoxes().empty()) << c.name;
    } else {
      ASSERT_EQ(host->MessageBoxes().size(), 1u) << c.name;
      const THeadlessMessageBox& box = host->MessageBoxes()[0];
      EXPECT_EQ(box.caption, "Galvotrace");
      EXPECT_EQ(box.style, 48);
      // Each search starts where the previous text was found, which enforces the order of the
      // names. Once one is missing, the later searches start at npos and fail too.
      std::size_t at = 0;
      for (const std::string& text : c.named) {
        at = box.text.find(text, at);
        EXPECT_NE(at, std::string::npos) << c.name << ": " << box.text;
      }
      EXPECT_NE(box.text.find("default record"), std::string::npos) << box.text;
    }

    // The text export writes units and numbers, never "[]", "inf" or "nan".
    PointsOf(window()).Append({*Real48::FromValue(1.5L), *Real48::FromValue(-0.25L)});
    // The answer must be queued before the command is sent, because the save dialog is answered
    // while the command runs.
    host->CommonDialogsScript().AnswerSaveFile((directory.path() / "out.txt").string(), 2);
    host->SendCommand(104);
    std::ifstream in(directory.path() / "out.txt", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text.find("[]"), std::string::npos) << c.name << "\n" << text;
    // The search covers the whole export, so even a heading with a word such as "info" would fail
    // here.
    EXPECT_EQ(text.find("inf"), std::string::npos) << c.name << "\n" << text;
    EXPECT_EQ(text.find("nan"), std::string::npos) << c.name << "\n" << text;
    if (timeBad && potentialBad) {
      // With both axes on the default units the point goes out unscaled: 1.5 s and -0.25 V.
      EXPECT_NE(text.find("[s]\t[V]\r\n    1.5\t    -0.250\r\n"), std::string::npos) << text;
    }
  }
}

TEST(UserMessages, TableAsShown) {
  struct Case {
    int code;
    const char* text;
    int style;
  };
  // Texts are compared letter for letter, so a change of wording in the program has to be made
  // here as well. Code 6 has no entry.
  const Case cases[] = {
      {1, "System not ready", 48},
      {2, "System is used by other program", 16},
      {3, "Data not saved. Save the file?", 51},
      {4, "Cannot write. Full disk.", 48},
      {5, "Time axis error", 48},
      {7, "Invalid value of current", 48},
      {8, "Measurement period to short", 48},
      {9, "To many points (max 16000)", 48},
      {10, "Potential axis error", 48},
      {11, "Invalid value of period", 48},
      {12, "Invalid number of electrodes", 48},
      {13, "Cannot insert the method (max 10)", 48},
  };
  HeadlessWindowHost host;
  for (const auto& c : cases) {
    // Code 3 is a question, and answering it with No shows that the result comes from the box and
    // is not a fixed OK.
    host.AnswerNextMessageBox(c.code == 3 ? mb::kIdNo : mb::kIdOk);
    EXPECT_EQ(ShowUserMessage(host, c.code), c.code == 3 ? mb::kIdNo : mb::kIdOk);
    const auto& shown = host.MessageBoxes().back();
    EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(shown.caption, "Galvotrace");
    EXPECT_EQ(shown.style, c.style);
  }
  const std::size_t before = host.MessageBoxes().size();
  // Codes without an entry return Cancel and show nothing, which the unchanged box count proves.
  for (int code : {0, 6, 14, 255}) EXPECT_EQ(ShowUserMessage(host, code), mb::kIdCancel);
  EXPECT_EQ(host.MessageBoxes().size(), before);
}

TEST(UserMessages, QuestionGivesEachButton) {
  HeadlessWindowHost host;
  // The caller can tell the three answers apart only if the pressed button comes back unchanged.
  for (int button : {mb::kIdYes, mb::kIdNo, mb::kIdCancel}) {
    host.AnswerNextMessageBox(button);
    EXPECT_EQ(ShowUserMessage(host, 3), button);
  }
}

}  // namespace
}  // namespace galvo::testing
