#pragma once
// The axis scales the text export of a data file is written in: the ones the
// program derives from the file's record when it opens the file. An axis
// whose texts cannot be read keeps, in the program, the scale of the method
// in force; for a program started without a configuration file that is the
// default record's, and so it is here.

#include "data/MeasurementRecord.h"
#include "units/AxisScale.h"

namespace galvo::convert {

struct ExportScales {
  TAxisScale time;
  TAxisScale potential;
  bool timeFromRecord = true;       // false: the default time axis
  bool potentialFromRecord = true;  // false: the default potential axis
};

ExportScales ScalesForExport(const TMeasurementRecord& record);

}  // namespace galvo::convert
