#include "OutputType.h"

#include <array>
#include <string>

namespace galvo::convert {
namespace {

struct Named {
  std::string_view name;
  OutputType type;
};
constexpr std::array<Named, 6> kTypes{{
    {"txt", OutputType::kText},
    {"csv", OutputType::kCsv},
    {"json", OutputType::kJson},
    {"xlsx", OutputType::kXlsx},
    {"datapackage", OutputType::kDataPackage},
    {"pdf", OutputType::kPdf},
}};

}  // namespace

std::optional<OutputType> OutputTypeNamed(std::string_view name) {
  std::string lower(name);
  // ASCII only: the names are ASCII, and the locale must not matter.
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const Named& n : kTypes) {
    if (n.name == lower) return n.type;
  }
  return std::nullopt;
}

std::optional<OutputType> OutputTypeOfPath(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  if (extension.size() < 2) return std::nullopt;
  return OutputTypeNamed(std::string_view(extension).substr(1));
}

std::string_view ExtensionOf(OutputType type) {
  // A data package directory is named after its input alone.
  if (type == OutputType::kDataPackage) return "";
  for (const Named& n : kTypes) {
    if (n.type == type) return n.name;
  }
  return "csv";
}

bool OutputTypeAvailable(OutputType type, bool canPrintPages) {
  if (type == OutputType::kPdf) return canPrintPages;
#ifndef GALVO_XLSX
  if (type == OutputType::kXlsx) return false;
#endif
  return true;
}

}  // namespace galvo::convert
