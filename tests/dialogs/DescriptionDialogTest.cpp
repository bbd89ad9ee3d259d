// The description dialog on the headless main window (command 203).

#include <gtest/gtest.h>

#include <string>

#include "data/TextExport.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

// Starts the program and gives the ten description lines distinct texts, so that a swapped or
// skipped line shows. The texts go straight into the current record, past the dialog; the tests
// then check that closing the dialog brings the method into line with it.
class DescriptionTest : public AppTest {
 protected:
  void SetUp() override {
    StartApp();
    for (int k = 0; k < 10; ++k) window().current.record.description[static_cast<std::size_t>(k)].Set("line " + std::to_string(k));
  }
  // Looks up the current method anew at every call, so it reflects what the dialog has just
  // stored.
  const TMeasurementRecord& Method() { return window().config.methods[window().config.currentMethodIndex]; }
};

TEST_F(DescriptionTest, OkReplacesTheLinesAndTheMethodCarriesThem) {
  std::string shown[10];
  host->ScriptDialog("DESCRIPTION_0", [&](HeadlessDialog& d) {
    for (int k = 0; k < 10; ++k) shown[k] = d.GetText(101 + k);
    d.Type(101, "");                  // an emptied date stays empty
    d.Type(103, "Cell \xE9tude");     // Windows-1252 bytes, as the host hands them over
    d.Type(104, "Operator B");
    // A host that lets more through than the field's limit: the line keeps 63.
    d.SetText(110, std::string(70, 'w'));
    d.Press(1);
  });
  const int paints = host->PaintCount();
  host->SendKey(VirtualKey::D);

  for (int k = 0; k < 10; ++k) EXPECT_EQ(shown[k], "line " + std::to_string(k));
  const auto& lines = window().current.record.description;
  EXPECT_EQ(lines[0].Get(), "");
  EXPECT_EQ(lines[1].Get(), "line 1");
  EXPECT_EQ(lines[2].Get(), "Cell \xE9tude");
  EXPECT_EQ(lines[3].Get(), "Operator B");
  EXPECT_EQ(lines[9].Get(), std::string(63, 'w'));
  EXPECT_EQ(Method(), window().current.record);
  EXPECT_EQ(host->PaintCount(), paints + 1);

  const std::string text =
      FormatTextExport(window().current.record, window().points, window().current.timeScale, window().current.potentialScale);
  // The emptied date still gives its label, with the blank after the colon.
  EXPECT_NE(text.find("\r\nDate: \r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nName: Cell \xE9tude\r\nOperator: Operator B\r\n"), std::string::npos);
}

TEST_F(DescriptionTest, CancelKeepsTheLinesButStillStoresAndRepaints) {
  const TMeasurementRecord before = window().current.record;
  // Both ways out, Escape and button 2, must discard the typed text. The first pass shows that the
  // method is stored; in the second it already equals the record.
  for (bool escape : {false, true}) {
    host->ScriptDialog("DESCRIPTION_0", [escape](HeadlessDialog& d) {
      d.Type(101, "changed");
      escape ? d.PressEscape() : d.Press(2);
    });
    const int paints = host->PaintCount();
    host->ClickButton(203);
    EXPECT_EQ(window().current.record, before);
    EXPECT_EQ(Method(), before) << "the method mirrors the record even after Cancel";
    EXPECT_EQ(host->PaintCount(), paints + 1);
  }
}

}  // namespace
}  // namespace galvo::testing
