#pragma once
// The numbers of the main window's commands and child controls, by name: the
// menu, the accelerator table, the tool-bar buttons and the command table
// all use these, so a number is written down once.

namespace galvo {

namespace cmd {
// File
inline constexpr int kNew = 101;
inline constexpr int kOpen = 102;
inline constexpr int kSave = 103;
inline constexpr int kSaveAs = 104;
inline constexpr int kPageSetup = 105;
inline constexpr int kPrint = 106;
inline constexpr int kConfigWrite = 107;
inline constexpr int kExit = 108;
// Work
inline constexpr int kRun = 201;
inline constexpr int kParameters = 202;
inline constexpr int kDescription = 203;
// Range
inline constexpr int kTimeAxis = 301;
inline constexpr int kPotentialAxis = 302;
inline constexpr int kCurrent = 303;
inline constexpr int kPeriod = 304;
// Options: item 399 + n checks n electrodes.
inline constexpr int kElectrodeBase = 399;
inline constexpr int kTwoElectrodes = 401;
inline constexpr int kThreeElectrodes = 402;
inline constexpr int kFourElectrodes = 403;
inline constexpr int kSlopeAnalysis = 404;
// Methods: slot i of the method list is command kMethodSlot0 - i.
inline constexpr int kInsertMethod = 501;
inline constexpr int kDeleteMethod = 502;
inline constexpr int kMethodSlot9 = 510;
inline constexpr int kMethodSlot0 = 519;
// Setup
inline constexpr int kPotentialCalibration = 601;
inline constexpr int kCurrentCalibration = 602;
inline constexpr int kAdcSetup = 603;
inline constexpr int kGraphSetup = 604;
// Help
inline constexpr int kHelpIndex = 701;
inline constexpr int kModuleInfo = 702;
inline constexpr int kAbout = 703;
// Beyond the described menu: the Analysis popup, Options > Potential
// limits and Options > Current programme, numbered apart from the described
// commands.
inline constexpr int kTransitionTime = 1101;
inline constexpr int kCellConstants = 1102;
inline constexpr int kFitAxesToData = 1103;
inline constexpr int kCompareWith = 1104;
inline constexpr int kClearComparison = 1105;
inline constexpr int kPotentialLimits = 1106;
inline constexpr int kCurrentProgramme = 1107;
}  // namespace cmd

// The status fields of the top row.
namespace ids {
inline constexpr int kActivityField = 901;
inline constexpr int kCurrentField = 902;
inline constexpr int kTimeField = 903;
inline constexpr int kPotentialField = 904;
inline constexpr int kIndexField = 905;
inline constexpr int kRangeField = 906;
}  // namespace ids

}  // namespace galvo
