#include "files/SaveAsTypes.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/CsvExport.h"
#include "files/FileCommands.h"
#ifdef GALVO_XLSX
#include "data/XlsxWorkbook.h"
#endif

namespace galvo {
namespace {

constexpr std::array kOffers{
    TSaveAsOffer{SaveAsType::DataFile, kDataFileType, kDataFilePattern},
    TSaveAsOffer{SaveAsType::TextExport, kTextFileType, kTextFilePattern},
    TSaveAsOffer{SaveAsType::Csv, kCsvFileType, "*.csv"},
#ifdef GALVO_XLSX
    TSaveAsOffer{SaveAsType::Workbook, kWorkbookFileType, "*.xlsx"},
#endif
};

// ASCII only: file names are bytes, and the locale must not matter.
bool SameExtension(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

std::span<const TSaveAsOffer> SaveAsOffers() { return kOffers; }

std::vector<TFileFilter> SaveAsFilters() {
  std::vector<TFileFilter> filters;
  filters.reserve(kOffers.size());
  for (const TSaveAsOffer& offer : kOffers)
    filters.push_back({std::string(offer.description), std::string(offer.pattern)});
  return filters;
}

SaveAsType SaveAsTypeOf(const std::filesystem::path& file, int filterIndex) {
  const std::string extension = file.extension().string();
  if (extension.size() > 1) {
    for (const TSaveAsOffer& offer : kOffers)
      if (SameExtension(std::string_view(extension).substr(1), offer.pattern.substr(2))) return offer.type;
  }
  if (filterIndex >= 1 && static_cast<std::size_t>(filterIndex) <= kOffers.size())
    return kOffers[static_cast<std::size_t>(filterIndex - 1)].type;
  return SaveAsType::DataFile;
}

int SaveAsFilterIndex(SaveAsType type) {
  const auto* found = std::ranges::find(kOffers, type, &TSaveAsOffer::type);
  return found == kOffers.end() ? 1 : static_cast<int>(found - kOffers.begin()) + 1;
}

std::string_view CannotWriteText(SaveAsType type) {
  switch (type) {
    case SaveAsType::DataFile: return "Cannot write the data file";
    case SaveAsType::TextExport: return "Cannot write the text file";
    case SaveAsType::Csv: return "Cannot write the CSV file";
    case SaveAsType::Workbook: return "Cannot write the workbook";
  }
  return "Cannot write the file";
}

std::optional<std::string> FormatSpreadsheetExport(SaveAsType type, const TMeasurementRecord& record,
                                                   std::span<const TDataPoint> points,
                                                   const TScriptTransitions& analysis, const TRunProgramme& programme,
                                                   std::string& failure) {
  if (type == SaveAsType::Csv) return FormatCsvExport(record, points, analysis, programme);
#ifdef GALVO_XLSX
  if (type == SaveAsType::Workbook) return FormatXlsxWorkbook(record, points, failure, analysis, programme);
#endif
  failure = "this type is not written here";
  return std::nullopt;
}

// A point's two shortest exact texts take at most 24 characters each; a
// workbook cell's markup around them less than 60 more, stored uncompressed.
std::uintmax_t EstimateSpreadsheetSize(std::size_t pointCount) {
  constexpr std::uintmax_t kFixedPart = std::uintmax_t{64} * 1024;
  return kFixedPart + 200 * std::uintmax_t{pointCount};
}

}  // namespace galvo
