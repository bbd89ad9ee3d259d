// The data file decoder, and what the program does with a file it opened:
// the points go into the window's list, the record's axis texts give the
// scales, and the export and the graph use them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "data/ExperimentFile.h"
#include "data/TextExport.h"
#include "graph/GraphMapping.h"
#include "units/ValueParsing.h"

using namespace galvo;
using galvo::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TExperimentDecode decode = DecodeExperiment(std::span<const std::uint8_t>(data, size));
  Require(decode.ok == decode.problem.empty(), "a refused file gives its reason, an accepted one none");
  if (!decode.ok) {
    Require(decode.points.empty(), "nothing of a refused file is used");
    return 0;
  }
  // What follows the list (padding) is read past.
  const std::size_t listSize = ExperimentFileSize(decode.points.size());
  Require(size >= listSize, "an accepted file holds its whole list");
  Require(decode.points.size() <= TDataPointList::kCapacity, "no more points than the list holds");

  TDataPointList list;
  FillPointList(decode.points, list);
  Require(list.size() == decode.points.size(), "every point reaches the list");
  // Written back, the file is the list that was read, but for the limit and
  // delta words of the collection that wrote it.
  const std::vector<std::uint8_t> again = EncodeExperiment(list, decode.record);
  Require(again.size() == listSize, "the file written back has the size of the list read");
  for (std::size_t i = 0; i < listSize; ++i)
    if (i < 4 || i >= 8) Require(again[i] == data[i], "the file written back holds the bytes read");
  // A sound trailer is written back as it was read.
  Require(decode.programme.Kept() || decode.programme.steps.empty(), "only a kept programme has steps");
  if (decode.programme.Kept())
    Require(DecodeExperiment(EncodeExperiment(list, decode.record, decode.programme)).programme == decode.programme,
            "the run's programme is written back as it was read");

  ParseCurrent(decode.record.current.Get());
  const auto time = ParseTimeRange(decode.record.timeMin.Get(), decode.record.timeMax.Get());
  const auto potential = ParsePotentialRange(decode.record.potentialMin.Get(), decode.record.potentialMax.Get());
  if (!time || !potential) return 0;
  const std::string text = FormatTextExport(decode.record, list, *time, *potential);
  std::size_t cr = 0, lf = 0, lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    cr += text[i] == '\r';
    lf += text[i] == '\n';
    lines += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
  }
  Require(lines == 16 + list.size() && cr == lines && lf == lines,
          "the export has its 16 header lines and one line per point, each ended by CR LF alone");
  const TGraphMapping mapping(TRect{40, 30, 990, 660}, *time, *potential);
  for (const TDataPoint& p : list) {
    const int x = mapping.X(p.time.Value());
    const int y = mapping.Y(p.potential.Value());
    Require(x >= -kPixelLimit && x <= kPixelLimit && y >= -kPixelLimit && y <= kPixelLimit,
            "every point maps to a pixel the surfaces take");
  }
  return 0;
}
