#pragma once
// One sample and the main window's ordered list of samples.

#include <cstddef>
#include <memory>
#include <span>

#include "core/Real48.h"

namespace galvo {

// A run has at most 16001 points: n = T / p is capped at this.
inline constexpr int kMaxPeriods = 16000;

struct TDataPoint {
  Real48 time;       // seconds
  Real48 potential;  // volts
};

// Capacity 16100, never grown: a run fills at most 16001. The storage is
// taken once, so appending during a run allocates nothing.
class TDataPointList {
 public:
  static constexpr std::size_t kCapacity = 16100;

  TDataPointList() : points_(std::make_unique<TDataPoint[]>(kCapacity)) {}

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == kCapacity; }
  // False (and nothing stored) when the list is full.
  bool Append(const TDataPoint& p) {
    if (size_ == kCapacity) return false;
    points_[size_++] = p;
    return true;
  }
  void Clear() { size_ = 0; }
  // Makes the list hold `count` points (at most its capacity), whose places
  // are returned to be written.
  std::span<TDataPoint> Refill(std::size_t count) {
    size_ = count < kCapacity ? count : kCapacity;
    return {points_.get(), size_};
  }
  TDataPoint& operator[](std::size_t i) { return points_[i]; }
  const TDataPoint& operator[](std::size_t i) const { return points_[i]; }
  // The whole storage, all 16100 places: what a run writes into.
  std::span<const std::byte> Storage() const {
    return std::as_bytes(std::span<const TDataPoint>(points_.get(), kCapacity));
  }
  const TDataPoint* begin() const { return points_.get(); }
  const TDataPoint* end() const { return points_.get() + size_; }

 private:
  std::unique_ptr<TDataPoint[]> points_;
  std::size_t size_ = 0;
};

}  // namespace galvo
