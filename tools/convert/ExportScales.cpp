#include "ExportScales.h"

#include "units/ValueParsing.h"

namespace galvo::convert {

ExportScales ScalesForExport(const TMeasurementRecord& record) {
  const TMeasurementRecord defaults = TMeasurementRecord::Default();
  ExportScales s;
  if (auto t = ParseTimeRange(record.timeMin.Get(), record.timeMax.Get())) {
    s.time = *t;
  } else {
    s.time = *ParseTimeRange(defaults.timeMin.Get(), defaults.timeMax.Get());
    s.timeFromRecord = false;
  }
  if (auto p = ParsePotentialRange(record.potentialMin.Get(), record.potentialMax.Get())) {
    s.potential = *p;
  } else {
    s.potential = *ParsePotentialRange(defaults.potentialMin.Get(), defaults.potentialMax.Get());
    s.potentialFromRecord = false;
  }
  return s;
}

}  // namespace galvo::convert
