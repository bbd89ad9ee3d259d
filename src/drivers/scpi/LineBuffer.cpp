#include "drivers/scpi/LineBuffer.h"

#include <algorithm>
#include <cstring>

namespace galvo {

namespace {

// What an emptied buffer keeps for the next reply; a larger one (after a
// buffer dump) goes back to the allocator.
constexpr std::size_t kKeptCapacity = std::size_t{4} << 20;

}  // namespace

char* TLineBuffer::Space(std::size_t size) {
  if (bytes_.size() - end_ < size) MakeRoom(size);
  return bytes_.data() + end_;
}

void TLineBuffer::Commit(std::size_t size) { end_ = std::min(end_ + size, bytes_.size()); }

void TLineBuffer::MakeRoom(std::size_t size) {
  // Moving the unread bytes costs their length; it is done only when they
  // are at most half of what was consumed before them, so every byte moves
  // a bounded number of times over the life of a line.
  if (start_ > 0 && Pending() <= start_) {
    std::memmove(bytes_.data(), bytes_.data() + start_, Pending());
    scanned_ -= start_;
    end_ -= start_;
    start_ = 0;
  }
  if (bytes_.size() - end_ < size) bytes_.resize(std::max(end_ + size, 2 * bytes_.size()));
}

std::optional<std::string> TLineBuffer::TakeLine() {
  if (overlong_) return std::nullopt;
  const char* base = bytes_.data();
  const void* found = scanned_ < end_ ? std::memchr(base + scanned_, '\n', end_ - scanned_) : nullptr;
  if (found == nullptr) {
    scanned_ = end_;
    overlong_ = Pending() > kLongestLine;
    return std::nullopt;
  }
  const auto lf = static_cast<std::size_t>(static_cast<const char*>(found) - base);
  std::size_t stop = lf;
  if (stop > start_ && base[stop - 1] == '\r') --stop;
  if (stop - start_ > kLongestLine) {
    overlong_ = true;
    return std::nullopt;
  }
  std::string line(base + start_, stop - start_);
  start_ = scanned_ = lf + 1;
  if (start_ == end_) Clear();
  return line;
}

void TLineBuffer::Clear() {
  start_ = scanned_ = end_ = 0;
  overlong_ = false;
  if (bytes_.capacity() > kKeptCapacity) std::vector<char>().swap(bytes_);
}

}  // namespace galvo
