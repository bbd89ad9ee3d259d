#pragma once
// The coded messages to the user: one table, always captioned "Galvotrace".

#include <string_view>

namespace galvo {

class WindowHost;

inline constexpr std::string_view kProgramName = "Galvotrace";

struct TUserMessage {
  int code;
  std::string_view text;
  int style;  // message box style word
};

// nullptr for a code the table does not hold (there is no message 6).
const TUserMessage* FindUserMessage(int code);

// Shows the message modal to the main window and returns the button chosen
// (1 OK, 2 Cancel, 6 Yes, 7 No). A code not in the table shows nothing and
// gives 2.
int ShowUserMessage(WindowHost& window, int code);

// A problem the system, a file or a device reported, told in a box of the
// main window captioned with the program's name. The text is UTF-8 (file
// names come from the file system); boxes show Windows-1252.
void ShowProblem(WindowHost& window, std::string_view text);

namespace msg {
inline constexpr int kSystemNotReady = 1;
inline constexpr int kSystemInUse = 2;
inline constexpr int kDataNotSaved = 3;
inline constexpr int kDiskFull = 4;
inline constexpr int kTimeAxisError = 5;
inline constexpr int kInvalidCurrent = 7;
inline constexpr int kPeriodTooShort = 8;
inline constexpr int kTooManyPoints = 9;
inline constexpr int kPotentialAxisError = 10;
inline constexpr int kInvalidPeriod = 11;
inline constexpr int kInvalidElectrodes = 12;
inline constexpr int kTooManyMethods = 13;
}  // namespace msg

}  // namespace galvo
