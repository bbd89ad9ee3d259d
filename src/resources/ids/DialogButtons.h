#pragma once
// The two buttons every dialog template numbers alike: OK ends a dialog with
// 1, Cancel (also Esc and the close box) with 2, and RunModal answers that
// number.

namespace galvo::dialog_ids {

inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;

}  // namespace galvo::dialog_ids
