#include "ExportScales.h"

#include "data/RecordState.h"

namespace galvo::convert {

ExportScales ScalesForExport(const TMeasurementRecord& record) {
  // A fresh record state holds the default record's values; the file's
  // texts replace those they can.
  TRecordState state;
  state.record = record;
  const TDerivedTexts derived = state.DeriveValues();
  return {state.timeScale, state.potentialScale, derived.time, derived.potential};
}

}  // namespace galvo::convert
