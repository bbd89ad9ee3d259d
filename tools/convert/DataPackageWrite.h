#pragma once
// Puts a data package (DataPackage.h) on disk. A new package is put
// together in a temporary directory beside its name and renamed into place
// whole, so a conversion killed at any moment leaves no empty or half-filled
// package under that name; the temporary a killed one leaves is removed by
// the next conversion to the same name. An existing package directory gets
// its two files replaced, each written safely, and keeps whatever else its
// user put in it.

#include <filesystem>
#include <string>

#include "DataPackage.h"

namespace galvo::convert {

// Empty when the package is written; else what went wrong, one line, with
// the file or directory named as the command line gave it.
std::string WriteDataPackageDirectory(const std::filesystem::path& output, const DataPackageFiles& files);

}  // namespace galvo::convert
