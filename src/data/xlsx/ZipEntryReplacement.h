#pragma once
// Replaces the content of one entry of a zip archive, keeping every other
// entry's compressed bytes as they are. The workbook writer uses it to put
// exact number texts into a sheet: libxlsxwriter writes a number with 16
// significant digits, one short of what every double needs to read back
// unchanged.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace galvo {

// `edit` gets the entry's uncompressed bytes and returns the new ones (or
// nothing to give up); the new content is stored uncompressed. Nothing, and
// `failure` saying why, when the archive cannot be read or has no such
// entry.
std::optional<std::string> ReplaceZipEntry(std::string_view archive, std::string_view entryName,
                                           const std::function<std::optional<std::string>(std::string)>& edit,
                                           std::string& failure);

}  // namespace galvo
