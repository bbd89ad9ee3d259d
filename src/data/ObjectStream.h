#pragma once
// The object stream of the data file: every object is a 16-bit type number
// followed by its own fields, integers low byte first, reals as Real48.
// The writer appends to a byte vector; the reader walks a byte span and
// never reads past its end, so a damaged file can only make a read fail.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/Real48.h"

namespace galvo {

// The three registered stream types; 0 stands for no object at all.
enum class StreamType : std::uint16_t {
  kNone = 0,
  kList = 50,
  kDataPoint = 630,
  kMeasurementHeader = 631,
};

class TObjectStreamWriter {
 public:
  explicit TObjectStreamWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void PutType(StreamType type) { PutWord(static_cast<std::uint16_t>(type)); }
  void PutWord(std::uint16_t value);
  void PutInt16(std::int16_t value) { PutWord(static_cast<std::uint16_t>(value)); }
  void PutReal48(const Real48& value);
  void PutBytes(std::span<const std::uint8_t> bytes);

 private:
  std::vector<std::uint8_t>& out_;
};

class TObjectStreamReader {
 public:
  explicit TObjectStreamReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // Each read either takes its whole field and returns true, or takes
  // nothing and returns false when fewer bytes are left.
  bool GetWord(std::uint16_t& value);
  bool GetInt16(std::int16_t& value);
  bool GetReal48(Real48& value);
  bool GetBytes(std::span<std::uint8_t> out);
  // Passes over n bytes that the caller reads from the span itself.
  bool Skip(std::size_t n);

  std::size_t offset() const { return offset_; }
  std::size_t remaining() const { return bytes_.size() - offset_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

}  // namespace galvo
