#pragma once
// The common dialogs of the headless host. A test queues the user's answers
// beforehand; every request is recorded with what the program asked for
// (title, filters, filter index, directory, default extension, owner). A
// request that finds no answer queued is cancelled and flagged.

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/CommonDialogs.h"
#include "platform/headless/HeadlessPrintJob.h"

namespace galvo {

struct THeadlessFileRequest {
  std::string owner;  // dialog template name; empty: the main window
  TFileDialogRequest request;
  std::optional<TFileDialogResult> result;
  bool unanswered = false;
};

struct THeadlessColourRequest {
  std::string owner;
  TColour initial;
  std::array<TColour, 16> custom{};  // as the program passed them
  std::optional<TColour> result;
  bool unanswered = false;
};

struct THeadlessFontRequest {
  std::string owner;
  TFontChoice initial;
  std::optional<TFontChoice> result;
  bool unanswered = false;
};

class HeadlessCommonDialogs final : public CommonDialogs {
 public:
  // The user picks `path`. The dialog adds the request's default extension
  // when the file name has none, as the desktop's dialog does. filterIndex 0
  // keeps the filter the program preselected.
  void AnswerOpenFile(std::string path, int filterIndex = 0);
  void CancelNextOpenFile();
  void AnswerSaveFile(std::string path, int filterIndex = 0);
  void CancelNextSaveFile();
  // The user confirms `colour`; `custom`, when given, is what the chooser
  // leaves in the custom colours (confirmed or not).
  void AnswerChooseColour(TColour colour, std::optional<std::array<TColour, 16>> custom = {});
  void CancelNextChooseColour(std::optional<std::array<TColour, 16>> custom = {});
  void AnswerChooseFont(const TFontChoice& font);
  void CancelNextChooseFont();
  void AnswerPrint(const THeadlessPrinter& printer = {});
  void CancelNextPrint();

  const std::vector<THeadlessFileRequest>& OpenFileRequests() const { return openRequests_; }
  const std::vector<THeadlessFileRequest>& SaveFileRequests() const { return saveRequests_; }
  const std::vector<THeadlessColourRequest>& ColourRequests() const { return colourRequests_; }
  const std::vector<THeadlessFontRequest>& FontRequests() const { return fontRequests_; }
  // One record per print dialog shown, kept after the job has gone.
  const std::vector<std::shared_ptr<THeadlessPrintRecord>>& PrintRequests() const { return printRequests_; }

  // CommonDialogs, owned by the main window.
  std::optional<TFileDialogResult> OpenFile(const TFileDialogRequest& request) override;
  std::optional<TFileDialogResult> SaveFile(const TFileDialogRequest& request) override;
  std::optional<TColour> ChooseColour(TColourRequest& request) override;
  std::optional<TFontChoice> ChooseFont(const TFontChoice& initial) override;
  std::unique_ptr<PrintJob> Print(TPrintRequest& request) override;

  // The same dialogs owned by a dialog (recorded with its name).
  std::optional<TFileDialogResult> OpenFileFor(const std::string& owner, const TFileDialogRequest& request);
  std::optional<TFileDialogResult> SaveFileFor(const std::string& owner, const TFileDialogRequest& request);
  std::optional<TColour> ChooseColourFor(const std::string& owner, TColourRequest& request);
  std::optional<TFontChoice> ChooseFontFor(const std::string& owner, const TFontChoice& initial);
  std::unique_ptr<PrintJob> PrintFor(const std::string& owner, TPrintRequest& request);

 private:
  struct TFileAnswer {
    std::optional<std::string> path;  // empty: cancelled
    int filterIndex = 0;
  };
  struct TColourAnswer {
    std::optional<TColour> colour;
    std::optional<std::array<TColour, 16>> custom;
  };

  static std::optional<TFileDialogResult> AnswerFile(std::deque<TFileAnswer>& answers,
                                                     std::vector<THeadlessFileRequest>& log, const std::string& owner,
                                                     const TFileDialogRequest& request);

  std::deque<TFileAnswer> openAnswers_;
  std::deque<TFileAnswer> saveAnswers_;
  std::deque<TColourAnswer> colourAnswers_;
  std::deque<std::optional<TFontChoice>> fontAnswers_;
  std::deque<std::optional<THeadlessPrinter>> printAnswers_;
  std::vector<THeadlessFileRequest> openRequests_;
  std::vector<THeadlessFileRequest> saveRequests_;
  std::vector<THeadlessColourRequest> colourRequests_;
  std::vector<THeadlessFontRequest> fontRequests_;
  std::vector<std::shared_ptr<THeadlessPrintRecord>> printRequests_;
};

// What a dialog's Common() hands out: the host's common dialogs, recorded as
// owned by that dialog.
class HeadlessOwnedCommonDialogs final : public CommonDialogs {
 public:
  HeadlessOwnedCommonDialogs(HeadlessCommonDialogs& all, std::string owner) : all_(all), owner_(std::move(owner)) {}
  std::optional<TFileDialogResult> OpenFile(const TFileDialogRequest& request) override {
    return all_.OpenFileFor(owner_, request);
  }
  std::optional<TFileDialogResult> SaveFile(const TFileDialogRequest& request) override {
    return all_.SaveFileFor(owner_, request);
  }
  std::optional<TColour> ChooseColour(TColourRequest& request) override {
    return all_.ChooseColourFor(owner_, request);
  }
  std::optional<TFontChoice> ChooseFont(const TFontChoice& initial) override {
    return all_.ChooseFontFor(owner_, initial);
  }
  std::unique_ptr<PrintJob> Print(TPrintRequest& request) override { return all_.PrintFor(owner_, request); }

 private:
  HeadlessCommonDialogs& all_;
  std::string owner_;
};

}  // namespace galvo
