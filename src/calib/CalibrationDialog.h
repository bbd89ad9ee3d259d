#pragma once
// What the two calibration dialogs have in common: a private copy of the
// table that OK puts in force, the list of the ranges the table has entries
// for, the offset and gain fields of the range shown, the buttons both
// templates number alike (Execute, Help, OK, Cancel), and the frame of an
// Execute step: checks, the "Processing ..." title, the typed entries read,
// then the measurement. Each dialog adds its own controls and measurement.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "calib/CalibrationDialogSteps.h"
#include "calib/CalibrationTable.h"
#include "platform/Dialog.h"
#include "resources/ids/CalibrationIds.h"

namespace galvo {

class WindowHost;
struct Instrument;

// The controls both templates number alike.
inline constexpr int kCalibrationRangeList = calibration_ids::kRangeList;
inline constexpr int kCalibrationExecuteButton = calibration_ids::kExecuteButton;
inline constexpr int kCalibrationHelpButton = calibration_ids::kHelpButton;

// The highest range the list offers: the table holds entries for ranges 0
// to 7 only.
int LastListedRange(std::uint8_t first, std::uint8_t last);

class TCalibrationDialog : public DialogHandler {
 public:
  // Where a dialog keeps its entries and how it names itself.
  struct TLayout {
    std::string_view title;  // the title field and the caption of its boxes
    int titleField;
    TEntryFields entries;
    TCalibrationTable::Group TCalibrationTable::*offsets;
    TCalibrationTable::Group TCalibrationTable::*gains;
  };

  const TCalibrationTable& table() const { return table_; }

  // Execute, Help, OK and Cancel here; every other control to OnControl.
  void OnCommand(DialogHost& host, int id) final;

 protected:
  // Works on a copy of `target`, which OK overwrites.
  TCalibrationDialog(const TLayout& layout, TCalibrationTable& target, Instrument& instrument, WindowHost& window,
                     std::filesystem::path directory);

  virtual void OnControl(DialogHost& host, int id) = 0;
  // Before the title says "Processing ...": false refuses the step (the
  // dialog has told the user why).
  virtual bool ReadyToMeasure(DialogHost&) { return true; }
  // The measurement of an Execute step, once the typed entries are read;
  // `processing` goes back to idle before a box asks anything.
  virtual void Measure(DialogHost& host, TProcessingTitle& processing) = 0;

  // Fills the range list with `nameOf` each range from `first` the table has
  // entries for, selects the first and shows it.
  template <typename NameOf>
  void ListRanges(DialogHost& host, std::uint8_t first, std::uint8_t last, NameOf nameOf) {
    const int listed = LastListedRange(first, last);
    host.ListClear(kCalibrationRangeList);
    for (int r = first; r <= listed; ++r) host.ListAdd(kCalibrationRangeList, nameOf(static_cast<std::uint8_t>(r)));
    host.ListSelect(kCalibrationRangeList, 0);
    range_ = first;
  }
  // The entries typed belong to the range shown while they were typed: they
  // are kept for it, then the range selected in the list is taken. One that
  // is no number is told and keeps the list on the range shown; then false.
  bool FollowRangeList(DialogHost& host, std::uint8_t first);

  bool RangeInTable() const { return range_ < TCalibrationTable::kRanges; }
  Real48& Offset() { return (table_.*layout_.offsets)[range_]; }
  Real48& Gain() { return (table_.*layout_.gains)[range_]; }
  // The typed entries into the copy for the range shown (see ReadTypedEntries).
  bool ReadEntries(DialogHost& host) {
    return ReadTypedEntries(host, layout_.entries, layout_.title, Offset(), Gain());
  }
  void ShowRangeEntries(DialogHost& host) {
    if (RangeInTable()) ShowEntries(host, layout_.entries, Offset(), Gain());
  }
  void Tell(DialogHost& host, std::string_view message);

  TCalibrationTable table_;
  Instrument& instrument_;
  std::uint8_t range_ = 0;

 private:
  void Execute(DialogHost& host);
  void Confirm(DialogHost& host);

  TLayout layout_;
  TCalibrationTable& target_;
  WindowHost& window_;
  std::filesystem::path directory_;
};

}  // namespace galvo
