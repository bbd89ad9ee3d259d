#include "data/RunTrailer.h"

#include <algorithm>
#include <cstring>

#include "data/JournalFile.h"

namespace galvo {
namespace {

constexpr std::size_t kHeadSize = 12;  // signature and length

// Writes into bytes sized beforehand.
class TBytesOut {
 public:
  explicit TBytesOut(std::vector<std::uint8_t>& out) : out_(out) {}
  void Byte(std::uint8_t b) { out_[at_++] = b; }
  void Bytes(const void* data, std::size_t n) {
    std::memcpy(out_.data() + at_, data, n);
    at_ += n;
  }
  void Word(std::uint16_t w) {
    Byte(static_cast<std::uint8_t>(w & 0xFF));
    Byte(static_cast<std::uint8_t>(w >> 8));
  }
  void Long(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Real(Real48 r) {
    r.WriteTo(out_.data() + at_);
    at_ += Real48::kSize;
  }
  std::size_t at() const { return at_; }

 private:
  std::vector<std::uint8_t>& out_;
  std::size_t at_ = 0;
};

class TBytesIn {
 public:
  explicit TBytesIn(std::span<const std::uint8_t> in) : in_(in) {}
  bool Has(std::size_t n) const { return in_.size() - at_ >= n; }
  std::uint8_t Byte() { return in_[at_++]; }
  std::uint16_t Word() {
    const auto w = static_cast<std::uint16_t>(in_[at_] | (in_[at_ + 1] << 8));
    at_ += 2;
    return w;
  }
  std::uint32_t Long() {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | in_[at_ + static_cast<std::size_t>(i)];
    at_ += 4;
    return v;
  }
  Real48 Real() {
    const Real48 r = Real48::FromBytes(in_.data() + at_);
    at_ += Real48::kSize;
    return r;
  }
  std::string Text(std::size_t n) {
    std::string text(reinterpret_cast<const char*>(in_.data() + at_), n);
    at_ += n;
    return text;
  }
  std::size_t at() const { return at_; }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
};

TRunTrailerDecode Damaged(std::string problem) {
  TRunTrailerDecode d;
  d.state = TRunTrailerDecode::State::Damaged;
  d.problem = std::move(problem);
  return d;
}

// The payload's steps must describe a run of `points` points: in order, the
// first at point 0, each after the one before, kinds and ends known.
std::string StepsProblem(const std::vector<TRunStep>& steps, std::size_t points) {
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const TRunStep& s = steps[k];
    if (static_cast<std::uint8_t>(s.kind) > kStepKindLast || static_cast<std::uint8_t>(s.end) > kStepEndLast)
      return "step " + std::to_string(k + 1) + " is of no known kind or end";
    if (k == 0 ? s.firstPoint != 0 : s.firstPoint <= steps[k - 1].firstPoint)
      return "step " + std::to_string(k + 1) + " does not follow the step before";
    if (points > 0 && s.firstPoint >= points) return "step " + std::to_string(k + 1) + " begins after the last point";
  }
  return {};
}

}  // namespace

std::vector<std::uint8_t> EncodeRunTrailer(const TRunProgramme& programme) {
  const std::size_t textSize = std::min(programme.text.size(), kRunTrailerTextMost);
  const std::size_t stepCount = std::min<std::size_t>(programme.steps.size(), TDataPointList::kCapacity);
  const std::size_t payload = 2 + textSize + 1 + 12 + 2 + kRunTrailerStepSize * stepCount;
  std::vector<std::uint8_t> bytes(kHeadSize + payload + 4);
  TBytesOut out(bytes);
  out.Bytes(kRunTrailerSignature.data(), kRunTrailerSignature.size());
  out.Long(static_cast<std::uint32_t>(payload));
  out.Word(static_cast<std::uint16_t>(textSize));
  out.Bytes(programme.text.data(), textSize);
  out.Byte(static_cast<std::uint8_t>((programme.limitAbove ? 1 : 0) | (programme.limitBelow ? 2 : 0)));
  out.Real(programme.limitAbove.value_or(Real48{}));
  out.Real(programme.limitBelow.value_or(Real48{}));
  out.Word(static_cast<std::uint16_t>(stepCount));
  for (std::size_t k = 0; k < stepCount; ++k) {
    const TRunStep& s = programme.steps[k];
    out.Word(s.firstPoint);
    out.Byte(static_cast<std::uint8_t>(s.kind));
    out.Byte(static_cast<std::uint8_t>(s.end));
    out.Real(s.current);
    out.Real(s.finalCurrent);
    out.Word(s.rampPeriods);
  }
  out.Long(Crc32(std::span<const std::uint8_t>(bytes.data(), out.at())));
  return bytes;
}

TRunTrailerDecode DecodeRunTrailer(std::span<const std::uint8_t> bytes, std::size_t points) {
  if (bytes.size() < kRunTrailerSignature.size() ||
      !std::equal(kRunTrailerSignature.begin(), kRunTrailerSignature.end(), bytes.begin()))
    return {};
  TBytesIn in(bytes);
  in.Text(kRunTrailerSignature.size());
  if (!in.Has(4)) return Damaged("it is cut short");
  const std::uint32_t length = in.Long();
  if (length > kRunTrailerMaxSize - kHeadSize - 4) return Damaged("it claims " + std::to_string(length) + " bytes");
  if (!in.Has(std::size_t{length} + 4)) return Damaged("it is cut short");
  const std::span<const std::uint8_t> checked = bytes.first(kHeadSize + length);
  TBytesIn crc(bytes.subspan(kHeadSize + length, 4));
  if (Crc32(checked) != crc.Long()) return Damaged("its check sum does not match");

  TRunTrailerDecode d;
  TBytesIn p(bytes.subspan(kHeadSize, length));
  if (!p.Has(2)) return Damaged("its programme is cut short");
  const std::size_t textSize = p.Word();
  if (textSize > kRunTrailerTextMost || !p.Has(textSize + 1 + 12 + 2)) return Damaged("its programme is cut short");
  d.programme.text = p.Text(textSize);
  const std::uint8_t flags = p.Byte();
  const Real48 above = p.Real(), below = p.Real();
  if (flags > 3) return Damaged("its limits are of no known kind");
  if (flags & 1) d.programme.limitAbove = above;
  if (flags & 2) d.programme.limitBelow = below;
  const std::size_t count = p.Word();
  if (p.at() + kRunTrailerStepSize * count != length) return Damaged("its steps do not fill it");
  d.programme.steps.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    TRunStep s;
    s.firstPoint = p.Word();
    s.kind = static_cast<StepKind>(p.Byte());
    s.end = static_cast<StepEnd>(p.Byte());
    s.current = p.Real();
    s.finalCurrent = p.Real();
    s.rampPeriods = p.Word();
    d.programme.steps.push_back(s);
  }
  // Written only for a run with either: without, it is none of this program's.
  if (!d.programme.Kept()) return Damaged("it holds neither a programme nor a limit");
  if (std::string problem = StepsProblem(d.programme.steps, points); !problem.empty())
    return Damaged(std::move(problem));
  d.state = TRunTrailerDecode::State::Sound;
  d.size = kHeadSize + length + 4;
  return d;
}

}  // namespace galvo
