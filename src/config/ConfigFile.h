#pragma once
// Reading and writing "galvtrac.ini". The file is read once at start-up and
// written only by the "&Config write" command.

#include <filesystem>
#include <string>

#include "config/ConfigRecord.h"
#include "config/SettingsRecord.h"
#include "core/FileIo.h"
#include "data/MeasurementRecord.h"

namespace galvo {

inline constexpr const char* kConfigFileName = "galvtrac.ini";

// What start-up takes over from the configuration.
struct TConfigLoad {
  TConfigRecord image;         // methods, names, indexes, stored settings
  TMeasurementRecord current;  // a copy of the current method
  TSettingsRecord live;        // a copy of the stored settings
  bool fromFile = false;       // false: the defaults were built
  TIoStatus error;             // the system's failure when the file could not be read
  // Empty, or a text for the user once the window is up: the file could not
  // be used (and the defaults are in force) or its method indexes had to be
  // mended.
  std::string problem;
};

// The configuration file of a directory. std::filesystem joins the parts, so
// a root directory gives "/galvtrac.ini", not a doubled separator.
std::filesystem::path ConfigFilePath(const std::filesystem::path& directory);

// Reads the first 7956 bytes of "galvtrac.ini" in this directory (opened for
// reading only; a longer file is accepted). No such regular file: the
// defaults, silently, and nothing is created. A file that cannot be read or
// is shorter than one record: the defaults, the file left as it is, and the
// failure in `problem`. Method indexes out of range are clamped (last to 9,
// current to last) and reported; methods, names and settings are taken as
// stored.
TConfigLoad LoadConfig(const std::filesystem::path& directory);
// The same for a configuration file named in full.
TConfigLoad LoadConfigFile(const std::filesystem::path& file);

// "&Config write": stores the current record in the current method's slot,
// the live settings into the stored ones, then replaces the file in the start
// directory with exactly 7956 bytes. A failure leaves the previous file as it
// was and comes back with the system's error code and text.
TIoStatus WriteConfig(const std::filesystem::path& startDirectory, TConfigRecord& image,
                      const TMeasurementRecord& current, const TSettingsRecord& live);

}  // namespace galvo
