#pragma once
// Message boxes: the style words and button codes of the classic desktop.

namespace galvo {

namespace mb {
inline constexpr int kOkExclamation = 48;           // OK, exclamation icon
inline constexpr int kOkStop = 16;                  // OK, stop icon
inline constexpr int kOkInformation = 64;           // OK, information icon
inline constexpr int kYesNoCancelExclamation = 51;  // Yes (default), No, Cancel
inline constexpr int kYesNoQuestion = 36;           // Yes (default), No, question icon

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;  // also Esc or the close box
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
}  // namespace mb

}  // namespace galvo
