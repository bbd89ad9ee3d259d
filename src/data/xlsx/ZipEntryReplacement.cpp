#include "data/xlsx/ZipEntryReplacement.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace galvo {
namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfCentralDirectory = 0x06054b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndSize = 22;

std::uint32_t Get(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

void Put(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

struct Entry {
  std::string name;
  std::uint16_t method, time, date;
  std::uint32_t crc, compressedSize, size, externalAttributes;
  std::string data;  // as stored
};

std::optional<std::string> Inflate(std::string_view data, std::uint32_t size) {
  std::string out(size, '\0');
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&z, Z_FINISH);
  const bool whole = status == Z_STREAM_END && z.total_out == size;
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return out;
}

// The entries in the order of the central directory.
std::optional<std::vector<Entry>> ReadEntries(std::string_view zip) {
  if (zip.size() < kEndSize) return std::nullopt;
  std::size_t end = zip.size() - kEndSize;
  while (Get(zip, end, 4) != kEndOfCentralDirectory) {
    if (end == 0) return std::nullopt;
    --end;
  }
  const std::uint32_t count = Get(zip, end + 10, 2);
  std::size_t at = Get(zip, end + 16, 4);
  std::vector<Entry> entries;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at + kCentralHeaderSize > zip.size() || Get(zip, at, 4) != kCentralHeader) return std::nullopt;
    Entry e;
    e.method = static_cast<std::uint16_t>(Get(zip, at + 10, 2));
    e.time = static_cast<std::uint16_t>(Get(zip, at + 12, 2));
    e.date = static_cast<std::uint16_t>(Get(zip, at + 14, 2));
    e.crc = Get(zip, at + 16, 4);
    e.compressedSize = Get(zip, at + 20, 4);
    e.size = Get(zip, at + 24, 4);
    const std::size_t nameLength = Get(zip, at + 28, 2);
    const std::size_t extra = Get(zip, at + 30, 2) + Get(zip, at + 32, 2);
    e.externalAttributes = Get(zip, at + 38, 4);
    const std::size_t local = Get(zip, at + 42, 4);
    if (at + kCentralHeaderSize + nameLength + extra > zip.size()) return std::nullopt;
    e.name = std::string(zip.substr(at + kCentralHeaderSize, nameLength));
    at += kCentralHeaderSize + nameLength + extra;
    if (local + kLocalHeaderSize > zip.size() || Get(zip, local, 4) != kLocalHeader) return std::nullopt;
    const std::size_t dataAt = local + kLocalHeaderSize + Get(zip, local + 26, 2) + Get(zip, local + 28, 2);
    if (dataAt + e.compressedSize > zip.size()) return std::nullopt;
    e.data = std::string(zip.substr(dataAt, e.compressedSize));
    entries.push_back(std::move(e));
  }
  return entries;
}

void PutCommon(std::string& out, const Entry& e) {
  Put(out, 20, 2);  // version needed: 2.0
  Put(out, 0, 2);   // no flags: sizes in the header, no data descriptor
  Put(out, e.method, 2);
  Put(out, e.time, 2);
  Put(out, e.date, 2);
  Put(out, e.crc, 4);
  Put(out, e.compressedSize, 4);
  Put(out, e.size, 4);
  Put(out, static_cast<std::uint32_t>(e.name.size()), 2);
}

std::string WriteEntries(const std::vector<Entry>& entries) {
  std::string out;
  std::vector<std::uint32_t> offsets;
  for (const Entry& e : entries) {
    offsets.push_back(static_cast<std::uint32_t>(out.size()));
    Put(out, kLocalHeader, 4);
    PutCommon(out, e);
    Put(out, 0, 2);  // no extra field
    out.append(e.name);
    out.append(e.data);
  }
  const std::size_t directory = out.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    Put(out, kCentralHeader, 4);
    Put(out, 20, 2);  // made by: MS-DOS attributes, 2.0
    PutCommon(out, e);
    Put(out, 0, 2);  // extra
    Put(out, 0, 2);  // comment
    Put(out, 0, 2);  // disk
    Put(out, 0, 2);  // internal attributes
    Put(out, e.externalAttributes, 4);
    Put(out, offsets[i], 4);
    out.append(e.name);
  }
  const std::size_t directorySize = out.size() - directory;
  Put(out, kEndOfCentralDirectory, 4);
  Put(out, 0, 2);
  Put(out, 0, 2);
  Put(out, static_cast<std::uint32_t>(entries.size()), 2);
  Put(out, static_cast<std::uint32_t>(entries.size()), 2);
  Put(out, static_cast<std::uint32_t>(directorySize), 4);
  Put(out, static_cast<std::uint32_t>(directory), 4);
  Put(out, 0, 2);
  return out;
}

}  // namespace

std::optional<std::string> ReplaceZipEntry(std::string_view archive, std::string_view entryName,
                                           const std::function<std::optional<std::string>(std::string)>& edit,
                                           std::string& failure) {
  std::optional<std::vector<Entry>> entries = ReadEntries(archive);
  if (!entries) {
    failure = "the workbook's archive cannot be read back";
    return std::nullopt;
  }
  for (Entry& e : *entries) {
    if (e.name != entryName) continue;
    std::optional<std::string> content;
    if (e.method == 0)
      content = e.data;
    else if (e.method == Z_DEFLATED)
      content = Inflate(e.data, e.size);
    if (!content) {
      failure = "the workbook's part " + e.name + " cannot be unpacked";
      return std::nullopt;
    }
    std::optional<std::string> replaced = edit(std::move(*content));
    if (!replaced) {
      failure = "the workbook's part " + e.name + " is not as written";
      return std::nullopt;
    }
    e.method = 0;
    e.data = std::move(*replaced);
    e.size = e.compressedSize = static_cast<std::uint32_t>(e.data.size());
    e.crc = static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
    return WriteEntries(*entries);
  }
  failure = "the workbook has no part " + std::string(entryName);
  return std::nullopt;
}

}  // namespace galvo
