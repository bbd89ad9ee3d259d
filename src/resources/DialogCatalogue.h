#pragma once
// Each subsystem's file of dialog templates hands its templates to the
// catalogue, which FindDialogTemplate searches by name.

#include <vector>

#include "resources/DialogTemplate.h"

namespace galvo {

std::vector<TDialogTemplate> ShellDialogs();    // ABOUT
std::vector<TDialogTemplate> MethodDialogs();   // METHOD_INSERT, METHOD_DELETE
std::vector<TDialogTemplate> MeasureDialogs();  // PARAMETERS, CURRENT, PERIOD_MS
std::vector<TDialogTemplate> DataDialogs();     // DESCRIPTION_0
std::vector<TDialogTemplate> GraphDialogs();    // TIME_AXIS, POTENTIAL_AXIS, GRAPH_SETUP
std::vector<TDialogTemplate> PrintDialogs();    // PAGE_SETUP
std::vector<TDialogTemplate> CalibDialogs();    // CALIBR_POTENTIAL, CALIBR_CURRENT
std::vector<TDialogTemplate> HwSetupDialogs();  // ADC_INPUT(_SMU), DEVICE_TEST_0, DEVICE_TEST_SMU
std::vector<TDialogTemplate> ChronoDialogs();   // CELL_CONSTANTS

}  // namespace galvo
