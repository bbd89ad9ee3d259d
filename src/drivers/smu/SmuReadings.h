#pragma once
// The ASCII replies of a source-measure unit: readings of the elements
// VOLT,TIME,STAT (one or many, comma-separated, as :READ?, :MEAS?,
// :TRAC:DATA? and :FETC:ARR? send them) and the error queue's entries.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace galvo {

struct TSmuReading {
  double volts = 0.0;
  double time = 0.0;  // the instrument's time stamp, seconds
  std::uint32_t status = 0;
};

// Every reading of the reply, or nothing when it is damaged: a field that is
// no number, a count of fields that is no multiple of three, no field at all.
std::optional<std::vector<TSmuReading>> ParseReadings(std::string_view reply);

struct TSmuError {
  int code = 0;      // 0: the queue is empty
  std::string text;  // the entry as the instrument wrote it
};

// "-222,\"Parameter data out of range\"". Nothing for a reply that is no
// entry of the error queue.
std::optional<TSmuError> ParseError(std::string_view reply);

}  // namespace galvo
