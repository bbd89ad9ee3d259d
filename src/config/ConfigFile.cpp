#include "config/ConfigFile.h"

#include <algorithm>
#include <array>
#include <span>

namespace galvo {
namespace {

std::string DefaultsUsed(const std::string& why) {
  return why + ". The default methods and settings are used; the file is left as it is.";
}

// A stored record must never be addressed with indexes beyond its slots.
std::string MendIndexes(TConfigRecord& image, const std::filesystem::path& file) {
  if (image.IndexesValid()) return {};
  const std::string stored =
      "last " + std::to_string(image.lastMethodIndex) + ", current " + std::to_string(image.currentMethodIndex);
  image.lastMethodIndex = std::min(image.lastMethodIndex, TConfigRecord::kMaxMethodIndex);
  image.currentMethodIndex = std::min(image.currentMethodIndex, image.lastMethodIndex);
  return file.string() + ": the method indexes (" + stored + ") are out of range; they were set to last " +
         std::to_string(image.lastMethodIndex) + ", current " + std::to_string(image.currentMethodIndex) + ".";
}

}  // namespace

std::filesystem::path ConfigFilePath(const std::filesystem::path& directory) { return directory / kConfigFileName; }

TConfigLoad LoadConfig(const std::filesystem::path& directory) { return LoadConfigFile(ConfigFilePath(directory)); }

TConfigLoad LoadConfigFile(const std::filesystem::path& file) {
  TConfigLoad result;
  result.image = TConfigRecord::Default();
  result.current = TMeasurementRecord::Default();
  result.live = TSettingsRecord::Default();

  if (!RegularFileExists(file)) return result;

  FileRead read = ReadFilePrefix(file, TConfigRecord::kSize);
  if (!read.status.ok()) {
    result.error = read.status;
    result.problem = DefaultsUsed("The configuration file could not be read (" + read.status.text + ")");
    return result;
  }
  if (read.bytes.size() < TConfigRecord::kSize) {
    result.problem = DefaultsUsed(file.string() + ": the file is shorter than " + std::to_string(TConfigRecord::kSize) +
                                  " bytes (" + std::to_string(read.bytes.size()) + " bytes)");
    return result;
  }

  result.image = TConfigRecord::ReadFrom(
      std::span<const std::uint8_t, TConfigRecord::kSize>(read.bytes.data(), TConfigRecord::kSize));
  result.problem = MendIndexes(result.image, file);
  result.current = result.image.methods[result.image.currentMethodIndex];
  result.live = result.image.settings;
  result.fromFile = true;
  return result;
}

TIoStatus WriteConfig(const std::filesystem::path& startDirectory, TConfigRecord& image,
                      const TMeasurementRecord& current, const TSettingsRecord& live) {
  StoreRecordInMethod(image, current);
  image.settings = live;
  std::array<std::uint8_t, TConfigRecord::kSize> bytes{};
  image.WriteTo(bytes);
  return WriteFileSafely(ConfigFilePath(startDirectory), bytes);
}

}  // namespace galvo
