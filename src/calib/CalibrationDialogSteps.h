#pragma once
// The steps both calibration dialogs share: their offset and gain fields,
// the title that says a measurement is under way, the end of OK with the
// save question, the help document, and the claim that lasts as long as the
// dialog.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/Real48.h"

namespace galvo {

class DialogHandler;
class DialogHost;
class WindowHost;
struct TCalibrationContext;
struct TCalibrationTable;
struct Instrument;

// The help document of the calibrations, as the help engine knew it.
inline constexpr const char* kCalibrationHelpFile = "VORNCAL.HLP";
inline constexpr std::string_view kProcessingTitle = "Processing ...";
inline constexpr std::string_view kSaveQuestion = "Save the calibration file VORN.CAL?";
// A typed offset or gain that is no number: it would silently not take, so
// the user is told and the step it was typed for does not happen.
inline constexpr std::string_view kInvalidEntryMessage = "Invalid value of calibration";

struct TEntryFields {
  int offset;
  int gain;
};

// Both typed entries into `offset` and `gain`, or neither: a field that is
// not a number is told in a box captioned `caption` and gets the focus;
// the result is then false and both entries keep their values.
bool ReadTypedEntries(DialogHost& host, TEntryFields fields, std::string_view caption, Real48& offset, Real48& gain);
void ShowEntries(DialogHost& host, TEntryFields fields, const Real48& offset, const Real48& gain);

// OK once the entries are read: asks the save question (captioned
// `caption`); Yes writes the table to "vorn.cal" in `directory` and a
// failure is told (the old file stays whole); on Yes and No alike the
// table is put in force; the dialog ends with OK.
void FinishCalibration(DialogHost& host, std::string_view caption, const TCalibrationTable& table,
                       TCalibrationTable& target, const std::filesystem::path& directory);

// While an Execute step measures: the dialog's title field says so and the
// cursor is busy; both come back when the step ends, however it ends.
class TProcessingTitle {
 public:
  TProcessingTitle(DialogHost& host, WindowHost& window, int titleField, std::string_view title);
  ~TProcessingTitle();
  TProcessingTitle(const TProcessingTitle&) = delete;
  TProcessingTitle& operator=(const TProcessingTitle&) = delete;
  // The cursor back to the arrow before a box asks the user something.
  void Idle();

 private:
  DialogHost& host_;
  WindowHost& window_;
  int titleField_;
  std::string title_;
  bool busy_ = true;
};

// Claims the instrument (a failure has told the user and nothing opens),
// makes the set-up `prepare` asks for, runs the dialog on the template
// modally, releases the instrument whichever way the dialog ended, and
// redraws the main window.
void RunClaimedCalibration(const TCalibrationContext& c, std::string_view templateName, DialogHandler& dialog,
                           void (*prepare)(Instrument& instrument, std::uint8_t adcInput));

}  // namespace galvo
