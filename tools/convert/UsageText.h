#pragma once
// The text of --help, laid out like a manual page, and the version.

#include <string_view>

namespace galvo::convert {

std::string_view UsageText();
std::string_view VersionText();

}  // namespace galvo::convert
