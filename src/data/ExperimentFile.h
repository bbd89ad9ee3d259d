#pragma once
// The experiment data file ("*.gvt"): one list object holding the data
// points in acquisition order and, as its last object, the measurement
// record as header. Little-endian, no signature or version:
//
//   0        type 50 (the list), count = N + 1, limit 16100, delta 0 (int16 each)
//   8 + 14i  type 630, time and potential of point i (Real48 each)
//   8 + 14N  type 631, the 751-byte measurement record
//
// so the list takes exactly 761 + 14 N bytes. After it may follow the run's
// programme (data/RunTrailer.h), written only for a run that had a
// programme or a potential limit; other bytes after the list are no part of
// the data and are ignored when the file is read, as is a damaged trailer
// (told as a notice: the points and the record are sound without it).
//
// Reading refuses every file whose contents cannot be trusted whole, with
// the reason in words; nothing of a refused file is used. The limit and
// delta words describe the collection of the program that wrote the file,
// not the data: they are read and ignored, since the points always go into
// the program's own list of 16100 entries.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/FileIo.h"
#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "data/RunProgramme.h"

namespace galvo {

inline constexpr std::int16_t kExperimentListLimit = 16100;  // the limit word written
inline constexpr std::int16_t kExperimentListDelta = 0;      // the delta word written

// The size of a data file holding pointCount points.
constexpr std::size_t ExperimentFileSize(std::size_t pointCount) { return 761 + 14 * pointCount; }
// No list that is read is larger: more points than the list holds are refused.
inline constexpr std::size_t kExperimentMaxFileSize = ExperimentFileSize(TDataPointList::kCapacity);
// What is read of a file at most: the largest list and the largest trailer.
std::size_t ExperimentReadLimit();
// The free space the save command asks of the drive before it writes.
inline constexpr std::uintmax_t kExperimentSaveFreeSpace = 755;

// With the trailer when the programme is to be kept (TRunProgramme::Kept).
std::vector<std::uint8_t> EncodeExperiment(const TDataPointList& points, const TMeasurementRecord& record,
                                           const TRunProgramme& programme = TRunProgramme{});

struct TExperimentDecode {
  bool ok = false;
  std::string problem;             // what is wrong with the bytes; empty when ok
  TMeasurementRecord record;       // the header, all 751 bytes as stored; all zero when refused
  std::vector<TDataPoint> points;  // in file order; empty when refused
  TRunProgramme programme;         // the trailer's; empty without a sound one
  std::string trailerProblem;      // why a trailer after the list is not used; empty when none or sound
};

TExperimentDecode DecodeExperiment(std::span<const std::uint8_t> bytes);

// Writes the file through WriteFileSafely: a failure is returned and never
// leaves a half-written file in place of the previous one. The target must
// be a regular file: a device (the null device behind a link) keeps nothing,
// so saving there is refused rather than taken for saved.
TIoStatus SaveExperiment(const std::filesystem::path& file, const TDataPointList& points,
                         const TMeasurementRecord& record, const TRunProgramme& programme = TRunProgramme{});

struct TExperimentLoad {
  TIoStatus status;          // reading the file (opened for reading only)
  TExperimentDecode decode;  // what its bytes hold
  std::string message;       // empty when ok; otherwise the file named and what is wrong
  // For a file that is read: a damaged trailer, the file named, told to the
  // user; empty otherwise.
  std::string notice;

  bool ok() const { return status.ok() && decode.ok; }
};

TExperimentLoad LoadExperiment(const std::filesystem::path& file);
// Reads the file's points straight into the window's list, in one read of
// the file and one copy of each point; decode.points stays empty. A refused
// file leaves the list empty: nothing of it is used.
TExperimentLoad LoadExperiment(const std::filesystem::path& file, TDataPointList& list);

// Puts decoded points into the main window's list, replacing what it held.
// The decoder never accepts more than the list holds.
void FillPointList(const std::vector<TDataPoint>& points, TDataPointList& list);

}  // namespace galvo
