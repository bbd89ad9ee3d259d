/*
 * Answers the common dialogs from a script: the Answer and Cancel methods append to one queue for
 * each kind of dialog, and a request takes the front of its queue, so answers are used in the
 * order they were queued. The CommonDialogs overrides pass an empty owner on to the For methods,
 * which do the work. A queued cancellation and an empty queue give the caller the same empty
 * result; the unanswered flag in the request log tells them apart.
 */
#include "platform/headless/HeadlessCommonDialogs.h"

#include <utility>

namespace galvo {
namespace {

// Only '/' separates folders: "/a/plot.dat" gives "plot.dat", a path without a slash comes back
// whole, and "/a/" gives an empty name, to which AnswerFile adds no extension.
std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void HeadlessCommonDialogs::AnswerOpenFile(std::string path, int filterIndex) {
  openAnswers_.push_back({std::move(path), filterIndex});
}
// A cancellation takes a place in the queue like any other answer, so it meets the request whose
// turn it is and that request does not count as unanswered.
void HeadlessCommonDialogs::CancelNextOpenFile() { openAnswers_.push_back({std::nullopt, 0}); }
void HeadlessCommonDialogs::AnswerSaveFile(std::string path, int filterIndex) {
  saveAnswers_.push_back({std::move(path), filterIndex});
}
void HeadlessCommonDialogs::CancelNextSaveFile() { saveAnswers_.push_back({std::nullopt, 0}); }
void HeadlessCommonDialogs::AnswerChooseColour(TColour colour, std::optional<std::array<TColour, 16>> custom) {
  colourAnswers_.push_back({colour, custom});
}
void HeadlessCommonDialogs::CancelNextChooseColour(std::optional<std::array<TColour, 16>> custom) {
  colourAnswers_.push_back({std::nullopt, custom});
}
void HeadlessCommonDialogs::AnswerChooseFont(const TFontChoice& font) { fontAnswers_.push_back(font); }
void HeadlessCommonDialogs::CancelNextChooseFont() { fontAnswers_.push_back(std::nullopt); }
void HeadlessCommonDialogs::AnswerPrint(const THeadlessPrinter& printer) { printAnswers_.push_back(printer); }
void HeadlessCommonDialogs::CancelNextPrint() { printAnswers_.push_back(std::nullopt); }

std::optional<TFileDialogResult> HeadlessCommonDialogs::AnswerFile(std::deque<TFileAnswer>& answers,
                                                                   std::vector<THeadlessFileRequest>& log,
                                                                   const std::string& owner,
                                                                   const TFileDialogRequest& request) {
  // The unanswered flag is read before the pop below: taking the last answer also leaves the queue
  // empty.
  THeadlessFileRequest entry{owner, request, std::nullopt, answers.empty()};
  if (!answers.empty()) {
    TFileAnswer answer = std::move(answers.front());
    answers.pop_front();
    if (answer.path) {
      TFileDialogResult result;
      result.path = *answer.path;
      result.title = FileNameOf(result.path);
      // Settled before the extension is looked up, because the default extension depends on the
      // filter in force.
      result.filterIndex = answer.filterIndex > 0 ? answer.filterIndex : request.filterIndex;
      const std::string extension = DefaultExtensionFor(request, result.filterIndex);
      // The dot is looked for in the file name alone: with extension "dat", "/a.b/plot" becomes
      // "/a.b/plot.dat", while "plot." stays as it is. Path and title are extended together so
      // that they keep naming the same file.
      if (!extension.empty() && !result.title.empty() && result.title.find('.') == std::string::npos) {
        result.path += "." + extension;
        result.title += "." + extension;
      }
      entry.result = result;
    }
  }
  // Logged last, so the entry holds the result exactly as the caller gets it, extension included.
  log.push_back(entry);
  return entry.result;
}

std::optional<TFileDialogResult> HeadlessCommonDialogs::OpenFile(const TFileDialogRequest& request) {
  return OpenFileFor({}, request);
}
std::optional<TFileDialogResult> HeadlessCommonDialogs::SaveFile(const TFileDialogRequest& request) {
  return SaveFileFor({}, request);
}
std::optional<TColour> HeadlessCommonDialogs::ChooseColour(TColourRequest& request) {
  return ChooseColourFor({}, request);
}
std::optional<TFontChoice> HeadlessCommonDialogs::ChooseFont(const TFontChoice& initial) {
  return ChooseFontFor({}, initial);
}
std::unique_ptr<PrintJob> HeadlessCommonDialogs::Print(TPrintRequest& request) { return PrintFor({}, request); }

std::optional<TFileDialogResult> HeadlessCommonDialogs::OpenFileFor(const std::string& owner,
                                                                    const TFileDialogRequest& request) {
  return AnswerFile(openAnswers_, openRequests_, owner, request);
}

std::optional<TFileDialogResult> HeadlessCommonDialogs::SaveFileFor(const std::string& owner,
                                                                    const TFileDialogRequest& request) {
  return AnswerFile(saveAnswers_, saveRequests_, owner, request);
}

std::optional<TColour> HeadlessCommonDialogs::ChooseColourFor(const std::string& owner, TColourRequest& request) {
  THeadlessColourRequest entry{owner, request.initial, request.custom, std::nullopt, colourAnswers_.empty()};
  if (!colourAnswers_.empty()) {
    const TColourAnswer answer = colourAnswers_.front();
    colourAnswers_.pop_front();
    // Written back even when the answer is a cancellation. The log entry copied the custom colours
    // above, so it keeps what the program passed in.
    if (answer.custom) request.custom = *answer.custom;
    entry.result = answer.colour;
  }
  colourRequests_.push_back(entry);
  return entry.result;
}

std::optional<TFontChoice> HeadlessCommonDialogs::ChooseFontFor(const std::string& owner, const TFontChoice& initial) {
  THeadlessFontRequest entry{owner, initial, std::nullopt, fontAnswers_.empty()};
  if (!fontAnswers_.empty()) {
    // The queued element is itself optional: a queued cancellation is copied as an empty result,
    // with unanswered left false.
    entry.result = fontAnswers_.front();
    fontAnswers_.pop_front();
  }
  fontRequests_.push_back(entry);
  return entry.result;
}

std::unique_ptr<PrintJob> HeadlessCommonDialogs::PrintFor(const std::string& owner, TPrintRequest& request) {
  auto record = std::make_shared<THeadlessPrintRecord>();
  record->owner = owner;
  record->request = request;
  // Unlike the other logs, this one holds a shared record, added before the answer is known; the
  // flags set below and the job created at the end reach the same object. Its copy of the request
  // predates any change to the selection.
  printRequests_.push_back(record);
  if (printAnswers_.empty()) {
    record->cancelled = true;
    record->unanswered = true;
    return nullptr;
  }
  const std::optional<THeadlessPrinter> printer = printAnswers_.front();
  printAnswers_.pop_front();
  if (!printer) {
    record->cancelled = true;
    return nullptr;
  }
  // An answer can switch the selection off at any time, but can switch it on only if the program
  // offered that choice; otherwise request.selection keeps the program's value.
  if (printer->selection && (request.offerSelection || !*printer->selection)) request.selection = *printer->selection;
  return std::make_unique<HeadlessPrintJob>(*printer, record);
}

}  // namespace galvo
