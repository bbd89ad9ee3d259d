#pragma once
// The module test ("DEVICE_TEST_0", command 702): each module's
// identification text and whether it is ready, refreshed every 400 ms while
// the window is open. The libraries are asked without claiming the
// instrument, so the test works while another program holds the modules.

namespace galvo {

class TShell;
struct Instrument;

inline constexpr int kModuleTestTimer = 1;
inline constexpr int kModuleTestIntervalMs = 400;

// Runs the window modally, then repaints the main window.
void RunModuleTest(TShell& shell, Instrument& instrument);

}  // namespace galvo
