#pragma once
// The groups printing works on: it reads the experiment and the print
// layout and keeps only the print dialog's record.

#include <filesystem>

#include "config/PrintLayout.h"
#include "data/DataPoint.h"
#include "data/RecordState.h"
#include "files/FileState.h"
#include "print/PrintSetupRecord.h"

namespace galvo {

class TReferenceCurves;
class TShell;

struct TPrintContext {
  TShell& shell;
  const TFileState& files;
  const TRecordState& current;
  const TDataPointList& points;
  const TPrintLayout& layout;
  TPrintSetupRecord& printSetup;
  const TReferenceCurves& references;  // printed under the curve
  // Where a PDF of untitled points is offered (a data file's PDF lies beside it).
  const std::filesystem::path& startDirectory;
};

}  // namespace galvo
