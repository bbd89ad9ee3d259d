#pragma once
// The types the converter writes, by name and by file extension.

#include <filesystem>
#include <optional>
#include <string_view>

namespace galvo::convert {

enum class OutputType { kText, kCsv, kJson, kXlsx, kDataPackage, kPdf };

// The type when none is given: comma-separated values.
inline constexpr OutputType kDefaultOutputType = OutputType::kCsv;

// "txt", "csv", "json", "xlsx", "datapackage" or "pdf", in any case.
std::optional<OutputType> OutputTypeNamed(std::string_view name);
// The type an output file's extension names (".csv" and so on, in any case).
std::optional<OutputType> OutputTypeOfPath(const std::filesystem::path& file);
// The extension of the type's files, without the dot.
std::string_view ExtensionOf(OutputType type);
// The printed page needs a page printer (see PagePrinter.h), the workbook
// a build with libxlsxwriter; the others are always there.
bool OutputTypeAvailable(OutputType type, bool canPrintPages);
// A data package is a directory, not a stream: never standard output.
inline bool OutputIsDirectory(OutputType type) { return type == OutputType::kDataPackage; }

}  // namespace galvo::convert
