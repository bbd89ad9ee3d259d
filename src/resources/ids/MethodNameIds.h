#pragma once
// METHOD_INSERT and METHOD_DELETE: one edit field each, the same id.

namespace galvo::method_name_ids {

inline constexpr int kField = 101;  // the new method's name; the number of the one deleted

}  // namespace galvo::method_name_ids
