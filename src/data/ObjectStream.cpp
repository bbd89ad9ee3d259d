#include "data/ObjectStream.h"

#include <algorithm>

namespace galvo {

void TObjectStreamWriter::PutWord(std::uint16_t value) {
  out_.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void TObjectStreamWriter::PutReal48(const Real48& value) {
  const Real48::Bytes& b = value.bytes();
  out_.insert(out_.end(), b.begin(), b.end());
}

void TObjectStreamWriter::PutBytes(std::span<const std::uint8_t> bytes) {
  out_.insert(out_.end(), bytes.begin(), bytes.end());
}

bool TObjectStreamReader::GetWord(std::uint16_t& value) {
  if (remaining() < 2) return false;
  value = static_cast<std::uint16_t>(bytes_[offset_] | (bytes_[offset_ + 1] << 8));
  offset_ += 2;
  return true;
}

bool TObjectStreamReader::GetInt16(std::int16_t& value) {
  std::uint16_t word = 0;
  if (!GetWord(word)) return false;
  value = static_cast<std::int16_t>(word);
  return true;
}

bool TObjectStreamReader::GetReal48(Real48& value) {
  if (remaining() < Real48::kSize) return false;
  value = Real48::FromBytes(bytes_.data() + offset_);
  offset_ += Real48::kSize;
  return true;
}

bool TObjectStreamReader::GetBytes(std::span<std::uint8_t> out) {
  if (remaining() < out.size()) return false;
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset_), out.size(), out.begin());
  offset_ += out.size();
  return true;
}

bool TObjectStreamReader::Skip(std::size_t n) {
  if (remaining() < n) return false;
  offset_ += n;
  return true;
}

}  // namespace galvo
