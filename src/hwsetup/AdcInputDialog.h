#pragma once
// The ADC input selection ("ADC_INPUT", command 603): the input the cell's
// potential is read from, chosen among the inputs the ADC library names.
// The library is asked without claiming the instrument. An instrument on a
// link ("ADC_INPUT_SMU") also shows what the chosen input reads now, at open
// circuit: for that it is claimed while the window is open.

namespace galvo {

class TShell;
struct Instrument;
struct TSettingsRecord;

// Runs the dialog on the live settings' input; OK with an entry chosen
// makes it the settings' input, anything else leaves it. No repaint.
void SelectAdcInput(TShell& shell, Instrument& instrument, TSettingsRecord& settings);

}  // namespace galvo
