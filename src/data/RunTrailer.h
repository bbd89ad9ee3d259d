#pragma once
// The run's programme after the point list of a data file (and inside the
// header of a run journal): written only when the run had a programme or a
// potential limit, so that every other file is byte for byte what it always
// was. Little-endian:
//
//   0        8   signature "GVTPROG1"
//   8        4   payload length L
//   12       L   payload:
//                  2  programme text length n, then n bytes of ASCII
//                  1  limits present: bit 0 above, bit 1 below
//                  6  limit above, volts (Real48; 0 when absent)
//                  6  limit below
//                  2  step count m, then m steps of 18 bytes: first point
//                     (word), kind (byte), end (byte), current and final
//                     current (Real48, amperes), ramp periods (word)
//   12 + L   4   CRC-32 (IEEE) of bytes 0 .. 11 + L
//
// A reader that knows nothing of it loses nothing: the file's list is
// untouched, and what follows a list was always ignored.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/DataPoint.h"
#include "data/RunProgramme.h"

namespace galvo {

inline constexpr std::array<std::uint8_t, 8> kRunTrailerSignature{'G', 'V', 'T', 'P', 'R', 'O', 'G', '1'};
inline constexpr std::size_t kRunTrailerStepSize = 18;
inline constexpr std::size_t kRunTrailerTextMost = 1000;
// The largest trailer: the longest programme, a step at every point the list holds.
inline constexpr std::size_t kRunTrailerMaxSize =
    8 + 4 + 2 + kRunTrailerTextMost + 1 + 12 + 2 + kRunTrailerStepSize * TDataPointList::kCapacity + 4;

std::vector<std::uint8_t> EncodeRunTrailer(const TRunProgramme& programme);

struct TRunTrailerDecode {
  enum class State { None, Sound, Damaged } state = State::None;
  TRunProgramme programme;  // when Sound
  std::string problem;      // when Damaged: what is wrong
  std::size_t size = 0;     // bytes the trailer takes, when Sound
};

// The trailer at the start of `bytes`, for a list of `points` points: None
// when the bytes do not begin with its signature (padding, or nothing).
TRunTrailerDecode DecodeRunTrailer(std::span<const std::uint8_t> bytes, std::size_t points);

}  // namespace galvo
