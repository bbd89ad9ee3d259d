#pragma once
// The run journal's file: what a run has measured so far, kept beside the
// point list until the points are saved or knowingly discarded, so that a
// crash, a kill or a power cut loses nothing a later start cannot give back.
//
// Little-endian, written once at the start of the run and appended to:
//
//   0      8    signature "GVTJRNL1"
//   8     64    host name of the writing program, NUL-ended
//   72    40    boot id of that host, NUL-ended
//   112    8    process id (signed)
//   120    8    process start, clock ticks after boot (0: unknown)
//   128  751    the measurement record as it stood when the run started
//   879    4    CRC-32 (IEEE) of bytes 0 .. 878
//   883 + 16 i  point i: index i (uint16), time and potential (Real48 each),
//               CRC-16 (CCITT, start value FFFF) of the point's first 14 bytes
//
// A point is appended whole or, after a power cut, partly: reading stops at
// the first point that is cut short, has another index or a wrong check sum,
// and every point before it is kept.
//
// A run with a programme or a potential limit writes the second version,
// signature "GVTJRNL2": the same fields up to the record, then at 879 the
// run's programme as the data file's trailer holds it (data/RunTrailer.h,
// S bytes with its own check sum), then the CRC-32 of bytes 0 .. 878 + S,
// and the points from 883 + S on. Both versions are read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/ProcessIdentity.h"
#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "data/RunProgramme.h"
#include "data/RunTrailer.h"

namespace galvo {

inline constexpr std::size_t kJournalHeaderSize = 883;
inline constexpr std::size_t kJournalPointSize = 16;
// As many as the point list holds (a run takes at most 16001); a longer
// journal is read up to it.
inline constexpr std::size_t kJournalMaxPoints = TDataPointList::kCapacity;
inline constexpr std::size_t kJournalMaxFileSize =
    kJournalHeaderSize + kRunTrailerMaxSize + kJournalPointSize * kJournalMaxPoints;

// The byte offset of point i (in a journal of the first version, or after a
// header of `headerSize` bytes).
constexpr std::size_t JournalPointOffset(std::size_t index) { return kJournalHeaderSize + kJournalPointSize * index; }
constexpr std::size_t JournalPointOffset(std::size_t headerSize, std::size_t index) {
  return headerSize + kJournalPointSize * index;
}

using JournalHeaderBytes = std::array<std::uint8_t, kJournalHeaderSize>;
using JournalPointBytes = std::array<std::uint8_t, kJournalPointSize>;

JournalHeaderBytes EncodeJournalHeader(const TProcessIdentity& writer, const TMeasurementRecord& record);
// The first version's header when the programme is not to be kept
// (TRunProgramme::Kept), else the second's with it.
std::vector<std::uint8_t> EncodeJournalHeader(const TProcessIdentity& writer, const TMeasurementRecord& record,
                                              const TRunProgramme& programme);
// Writes point `index` into 16 bytes; no allocation (the run calls this per point).
void EncodeJournalPoint(std::size_t index, const TDataPoint& point, std::uint8_t* out);

struct TJournalDecode {
  bool ok = false;      // the header is whole and sound
  std::string problem;  // why not, in words
  TProcessIdentity writer;
  TMeasurementRecord record;
  TRunProgramme programme;                      // the second version's; empty in the first
  std::size_t headerSize = kJournalHeaderSize;  // where the points begin
  std::vector<TDataPoint> points;               // every whole point, in order
  bool damagedTail = false;                     // bytes after the last whole point that are no whole point
};

TJournalDecode DecodeJournal(std::span<const std::uint8_t> bytes);

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
std::uint16_t Crc16Ccitt(std::span<const std::uint8_t> bytes);

}  // namespace galvo
