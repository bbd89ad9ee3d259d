// The common dialogs of the headless host: answers, requests, print jobs.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessWindowHost.h"
#include "resources/DialogTemplate.h"

namespace galvo::test {
namespace {

TFileDialogRequest SaveRequest() {
  TFileDialogRequest request;
  request.title = "Save as";
  request.filters = {{"Experiment data (*.gvt)", "*.gvt"}, {"Text file data   (*.txt)", "*.txt"}};
  request.filterIndex = 2;
  request.initialDirectory = "/data";
  request.defaultExtension = "gvt";
  return request;
}

TEST(HeadlessCommonDialogs, FileAnswersGetTheDefaultExtensionOnlyWhenTheNameHasNone) {
  HeadlessCommonDialogs dialogs;
  dialogs.AnswerSaveFile("/data/run1");
  dialogs.AnswerSaveFile("/data.d/run2.txt", 1);
  dialogs.CancelNextSaveFile();

  const auto first = dialogs.SaveFile(SaveRequest());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->path, "/data/run1.gvt");
  EXPECT_EQ(first->title, "run1.gvt");
  EXPECT_EQ(first->filterIndex, 2);  // the preselected filter stays
  const auto second = dialogs.SaveFile(SaveRequest());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->path, "/data.d/run2.txt");
  EXPECT_EQ(second->title, "run2.txt");
  EXPECT_EQ(second->filterIndex, 1);
  EXPECT_FALSE(dialogs.SaveFile(SaveRequest()));
  EXPECT_FALSE(dialogs.SaveFile(SaveRequest()));  // nothing queued

  const auto& asked = dialogs.SaveFileRequests();
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0].request.title, "Save as");
  ASSERT_EQ(asked[0].request.filters.size(), 2u);
  EXPECT_EQ(asked[0].request.filters[1].description, "Text file data   (*.txt)");
  EXPECT_EQ(asked[0].request.initialDirectory, "/data");
  EXPECT_EQ(asked[0].request.defaultExtension, "gvt");
  EXPECT_FALSE(asked[2].unanswered);
  EXPECT_TRUE(asked[3].unanswered);
  EXPECT_TRUE(dialogs.OpenFileRequests().empty());
}

TEST(HeadlessCommonDialogs, ColourChooserMayChangeCustomColoursEvenWhenCancelled) {
  HeadlessCommonDialogs dialogs;
  std::array<TColour, 16> changed{};
  changed[3] = colours::kRed;
  dialogs.CancelNextChooseColour(changed);
  dialogs.AnswerChooseColour(colours::kGrey);

  TColourRequest request{colours::kWhite, {}};
  EXPECT_FALSE(dialogs.ChooseColour(request));
  EXPECT_EQ(request.custom[3], colours::kRed);
  EXPECT_EQ(dialogs.ChooseColour(request), colours::kGrey);
  EXPECT_EQ(request.custom[3], colours::kRed);
  ASSERT_EQ(dialogs.ColourRequests().size(), 2u);
  EXPECT_EQ(dialogs.ColourRequests()[1].custom[3], colours::kRed);  // what the program passed
}

TEST(HeadlessCommonDialogs, PrintJobRecordsItsEscapesAndPages) {
  HeadlessCommonDialogs dialogs;
  dialogs.CancelNextPrint();
  THeadlessPrinter printer;
  printer.pageWidth = 200;
  printer.pageHeight = 300;
  printer.pixelsPerInchX = 60;
  dialogs.AnswerPrint(printer);
  dialogs.AnswerPrint();

  TPrintRequest request;
  EXPECT_EQ(dialogs.Print(request), nullptr);
  {
    auto job = dialogs.Print(request);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->PixelsPerInchX(), 60);
    EXPECT_TRUE(job->StartDoc("Galvotrace"));
    TFontChoice font;
    font.faceName = "Arial";
    job->SelectFont(font);
    Surface& page = job->Page();
    EXPECT_EQ(page.Width(), 200);
    page.FillRect({10, 10, 20, 20}, colours::kBlack);
    EXPECT_TRUE(job->EndPage());
    EXPECT_TRUE(job->EndDoc());
  }
  { auto abandoned = dialogs.Print(request); }  // dropped without EndDoc

  const auto& jobs = dialogs.PrintRequests();
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_TRUE(jobs[0]->cancelled);
  EXPECT_FALSE(jobs[0]->unanswered);
  EXPECT_EQ(jobs[1]->calls, (std::vector<std::string>{"StartDoc Galvotrace", "SelectFont Arial", "EndPage", "EndDoc"}));
  ASSERT_EQ(jobs[1]->pages.size(), 1u);
  EXPECT_EQ(jobs[1]->pages[0].at(15, 15), colours::kBlack.Argb());
  EXPECT_EQ(jobs[1]->pages[0].at(25, 25), colours::kWhite.Argb());
  EXPECT_TRUE(jobs[1]->ended);
  EXPECT_FALSE(jobs[1]->abandoned);
  EXPECT_TRUE(jobs[2]->abandoned);
  EXPECT_EQ(dialogs.Print(request), nullptr);
  EXPECT_TRUE(dialogs.PrintRequests().back()->unanswered);
}

// The user's print range comes back in the request, only when the dialog
// offered it and only on OK; a failing escape gives the printer's reason.
TEST(HeadlessCommonDialogs, PrintRangeAndFailingEscapes) {
  struct Case {
    bool offered;
    bool preselected;
    std::optional<bool> chosen;  // none: cancelled
    bool expected;
  };
  const Case cases[] = {
      {true, false, true, true},   {true, true, false, false},       {false, false, true, false},
      {false, true, false, false}, {true, true, std::nullopt, true},
  };
  for (const Case& c : cases) {
    HeadlessCommonDialogs dialogs;
    THeadlessPrinter printer;
    printer.selection = c.chosen;
    if (c.chosen)
      dialogs.AnswerPrint(printer);
    else
      dialogs.CancelNextPrint();
    TPrintRequest request;
    request.offerSelection = c.offered;
    request.selection = c.preselected;
    const bool job = dialogs.Print(request) != nullptr;
    EXPECT_EQ(job, c.chosen.has_value());
    EXPECT_EQ(request.selection, c.expected) << c.offered << c.preselected;
    EXPECT_EQ(dialogs.PrintRequests()[0]->request.selection, c.preselected);
  }

  HeadlessCommonDialogs dialogs;
  THeadlessPrinter failing;
  failing.failEndDoc = true;
  failing.failureText = "The printer is out of paper.";
  std::vector<std::string> heard;
  failing.onEscape = [&heard](const std::string& call) { heard.push_back(call); };
  dialogs.AnswerPrint(failing);
  TPrintRequest request;
  auto job = dialogs.Print(request);
  ASSERT_NE(job, nullptr);
  EXPECT_TRUE(job->StartDoc("Galvotrace"));
  EXPECT_TRUE(job->FailureText().empty());
  EXPECT_TRUE(job->EndPage());
  EXPECT_FALSE(job->EndDoc());
  EXPECT_EQ(job->FailureText(), "The printer is out of paper.");
  EXPECT_EQ(heard, (std::vector<std::string>{"StartDoc Galvotrace", "EndPage", "EndDoc"}));
  job.reset();
  EXPECT_TRUE(dialogs.PrintRequests()[0]->abandoned);
}

TEST(HeadlessCommonDialogs, ADialogsRequestsAreRecordedAsItsOwn) {
  static const TDialogTemplate page{"PAGE_SETUP", "Page setup", 100, 60, {}};
  class AsksForAFont : public DialogHandler {
   public:
    void OnInit(DialogHost& host) override {
      chosen = host.Common().ChooseFont({});
      host.End(1);
    }
    std::optional<TFontChoice> chosen;
  } handler;
  HeadlessWindowHost host;
  TFontChoice font;
  font.faceName = "Courier";
  host.CommonDialogsScript().AnswerChooseFont(font);
  EXPECT_EQ(host.RunModal(page, handler), 1);
  ASSERT_TRUE(handler.chosen);
  EXPECT_EQ(handler.chosen->faceName, "Courier");
  ASSERT_EQ(host.CommonDialogsScript().FontRequests().size(), 1u);
  EXPECT_EQ(host.CommonDialogsScript().FontRequests()[0].owner, "PAGE_SETUP");
  EXPECT_FALSE(host.DialogLog().back().closedByHost);
}

}  // namespace
}  // namespace galvo::test
