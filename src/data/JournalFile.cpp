#include "data/JournalFile.h"

#include <algorithm>
#include <cstring>

#include "data/RunTrailer.h"

namespace galvo {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{'G', 'V', 'T', 'J', 'R', 'N', 'L', '1'};
constexpr std::array<std::uint8_t, 8> kSignature2{'G', 'V', 'T', 'J', 'R', 'N', 'L', '2'};
constexpr std::size_t kHostOffset = 8, kHostSize = 64;
constexpr std::size_t kBootOffset = 72, kBootSize = 40;
constexpr std::size_t kPidOffset = 112, kStartOffset = 120, kRecordOffset = 128;
constexpr std::size_t kCrcOffset = kRecordOffset + TMeasurementRecord::kSize;
static_assert(kCrcOffset + 4 == kJournalHeaderSize);

constexpr std::array<std::uint32_t, 256> Crc32Table() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

constexpr std::array<std::uint16_t, 256> Crc16Table() {
  std::array<std::uint16_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i << 8;
    for (int k = 0; k < 8; ++k) c = (c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1;
    t[i] = static_cast<std::uint16_t>(c);
  }
  return t;
}

constexpr auto kCrc32 = Crc32Table();
constexpr auto kCrc16 = Crc16Table();

void PutU64(std::uint8_t* out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint64_t GetU64(const std::uint8_t* in) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | in[i];
  return v;
}

void PutText(std::uint8_t* out, std::size_t size, std::string_view text) {
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  std::memset(out + n, 0, size - n);
}
// Empty when the field holds no NUL.
std::string GetText(const std::uint8_t* in, std::size_t size, bool& ended) {
  const auto* end = std::find(in, in + size, std::uint8_t{0});
  ended = end != in + size;
  return ended ? std::string(reinterpret_cast<const char*>(in), static_cast<std::size_t>(end - in)) : std::string();
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = kCrc32[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint16_t Crc16Ccitt(std::span<const std::uint8_t> bytes) {
  std::uint16_t c = 0xFFFF;
  for (std::uint8_t b : bytes) c = static_cast<std::uint16_t>((c << 8) ^ kCrc16[((c >> 8) ^ b) & 0xFF]);
  return c;
}

JournalHeaderBytes EncodeJournalHeader(const TProcessIdentity& writer, const TMeasurementRecord& record) {
  JournalHeaderBytes h{};
  std::copy(kSignature.begin(), kSignature.end(), h.begin());
  PutText(h.data() + kHostOffset, kHostSize, writer.host);
  PutText(h.data() + kBootOffset, kBootSize, writer.bootId);
  PutU64(h.data() + kPidOffset, static_cast<std::uint64_t>(writer.pid));
  PutU64(h.data() + kStartOffset, writer.startTicks);
  record.WriteTo(
      std::span<std::uint8_t, TMeasurementRecord::kSize>(h.data() + kRecordOffset, TMeasurementRecord::kSize));
  const std::uint32_t crc = Crc32(std::span<const std::uint8_t>(h.data(), kCrcOffset));
  for (int i = 0; i < 4; ++i) h[kCrcOffset + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  return h;
}

std::vector<std::uint8_t> EncodeJournalHeader(const TProcessIdentity& writer, const TMeasurementRecord& record,
                                              const TRunProgramme& programme) {
  const JournalHeaderBytes first = EncodeJournalHeader(writer, record);
  if (!programme.Kept()) return {first.begin(), first.end()};
  std::vector<std::uint8_t> h(first.begin(), first.begin() + kCrcOffset);
  std::copy(kSignature2.begin(), kSignature2.end(), h.begin());
  const std::vector<std::uint8_t> trailer = EncodeRunTrailer(programme);
  h.insert(h.end(), trailer.begin(), trailer.end());
  const std::uint32_t crc = Crc32(h);
  for (int i = 0; i < 4; ++i) h.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  return h;
}

void EncodeJournalPoint(std::size_t index, const TDataPoint& point, std::uint8_t* out) {
  out[0] = static_cast<std::uint8_t>(index & 0xFF);
  out[1] = static_cast<std::uint8_t>((index >> 8) & 0xFF);
  point.time.WriteTo(out + 2);
  point.potential.WriteTo(out + 8);
  const std::uint16_t crc = Crc16Ccitt(std::span<const std::uint8_t>(out, 14));
  out[14] = static_cast<std::uint8_t>(crc & 0xFF);
  out[15] = static_cast<std::uint8_t>(crc >> 8);
}

TJournalDecode DecodeJournal(std::span<const std::uint8_t> bytes) {
  TJournalDecode d;
  if (bytes.size() < kJournalHeaderSize) {
    d.problem = "the journal ends inside its header";
    return d;
  }
  const bool second = std::equal(kSignature2.begin(), kSignature2.end(), bytes.begin());
  if (!second && !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
    d.problem = "no run journal";
    return d;
  }
  // The second version's programme lies before the header's check sum; its
  // own check sum tells its length can be trusted.
  std::size_t crcAt = kCrcOffset;
  if (second) {
    TRunTrailerDecode trailer = DecodeRunTrailer(bytes.subspan(kCrcOffset), 0);
    if (trailer.state != TRunTrailerDecode::State::Sound || bytes.size() < kCrcOffset + trailer.size + 4) {
      d.problem = "the journal's header is damaged";
      return d;
    }
    d.programme = std::move(trailer.programme);
    crcAt = kCrcOffset + trailer.size;
  }
  std::uint32_t stored = 0;
  for (int i = 3; i >= 0; --i) stored = (stored << 8) | bytes[crcAt + static_cast<std::size_t>(i)];
  if (Crc32(bytes.first(crcAt)) != stored) {
    d.problem = "the journal's header is damaged";
    d.programme = {};
    return d;
  }
  d.headerSize = crcAt + 4;
  bool hostEnded = false, bootEnded = false;
  d.writer.host = GetText(bytes.data() + kHostOffset, kHostSize, hostEnded);
  d.writer.bootId = GetText(bytes.data() + kBootOffset, kBootSize, bootEnded);
  if (!hostEnded || !bootEnded) {
    d.problem = "the journal's header is damaged";
    return d;
  }
  d.writer.pid = static_cast<std::int64_t>(GetU64(bytes.data() + kPidOffset));
  d.writer.startTicks = GetU64(bytes.data() + kStartOffset);
  d.record = TMeasurementRecord::ReadFrom(
      std::span<const std::uint8_t, TMeasurementRecord::kSize>(bytes.data() + kRecordOffset,
                                                               TMeasurementRecord::kSize));
  d.ok = true;

  const std::size_t whole = std::min((bytes.size() - d.headerSize) / kJournalPointSize, kJournalMaxPoints);
  d.points.reserve(whole);
  for (std::size_t i = 0; i < whole; ++i) {
    const std::uint8_t* p = bytes.data() + JournalPointOffset(d.headerSize, i);
    const std::size_t index = p[0] | (static_cast<std::size_t>(p[1]) << 8);
    const std::uint16_t crc = static_cast<std::uint16_t>(p[14] | (p[15] << 8));
    if (index != i || Crc16Ccitt(std::span<const std::uint8_t>(p, 14)) != crc) break;
    d.points.push_back(TDataPoint{Real48::FromBytes(p + 2), Real48::FromBytes(p + 8)});
  }
  d.damagedTail = bytes.size() != JournalPointOffset(d.headerSize, d.points.size());
  return d;
}

}  // namespace galvo
