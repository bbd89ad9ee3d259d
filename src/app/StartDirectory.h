#pragma once
// The directory the program starts in when told to (--data-home): where it
// reads and writes galvtrac.ini and vorn.cal from then on.

#include <filesystem>
#include <optional>
#include <string>

namespace galvo {

// Makes the directory when missing and makes it the current one. A link
// another user planted on its way in a directory everyone may write to
// (WritePath.h) is not followed: the program would read and write its files
// wherever that user chose. Nothing, or why not in one line ("cannot start
// in DIR: ...").
std::optional<std::string> EnterStartDirectory(const std::filesystem::path& directory);

}  // namespace galvo
