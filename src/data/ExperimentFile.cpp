#include "data/ExperimentFile.h"

#include <array>
#include <cstring>
#include <string>

#include "data/ObjectStream.h"
#include "data/RunTrailer.h"

namespace galvo {
namespace {

constexpr std::size_t kListHeadSize = 8;  // type, count, limit, delta

std::string TypeText(std::uint16_t type) { return "type number " + std::to_string(type); }

std::string Bytes(std::size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }
std::string Objects(std::size_t n) { return std::to_string(n) + (n == 1 ? " object" : " objects"); }

TExperimentDecode Refuse(std::string problem) {
  TExperimentDecode result;
  result.problem = std::move(problem);
  return result;
}

// The list head: checks everything that can be known before the objects.
// Returns the number of objects in the list, or 0 with the problem set.
std::size_t ReadListHead(TObjectStreamReader& in, std::size_t fileSize, std::string& problem) {
  std::uint16_t type = 0;
  if (fileSize == 0) {
    problem = "the file is empty";
    return 0;
  }
  if (!in.GetWord(type)) {
    problem = "the file is cut short: 1 byte, not even a type number";
    return 0;
  }
  if (type == static_cast<std::uint16_t>(StreamType::kNone)) {
    problem = "the file holds no object (type number 0)";
    return 0;
  }
  if (type != static_cast<std::uint16_t>(StreamType::kList)) {
    problem = "the file does not start with a list of data points: " + TypeText(type) + " where 50 was expected";
    return 0;
  }
  std::int16_t count = 0, limit = 0, delta = 0;
  if (!in.GetInt16(count) || !in.GetInt16(limit) || !in.GetInt16(delta)) {
    problem = "the file is cut short: its " + Bytes(fileSize) + " end inside the head of the list, which takes " +
              std::to_string(kListHeadSize);
    return 0;
  }
  if (count == 0) {
    problem = "the list is empty (count 0): it holds not even the header";
    return 0;
  }
  if (count < 0) {
    problem = "the list has a negative count (" + std::to_string(count) + ")";
    return 0;
  }
  const auto objects = static_cast<std::size_t>(count);
  if (objects - 1 > TDataPointList::kCapacity) {
    problem = "the list holds " + std::to_string(objects - 1) + " data points, more than the " +
              std::to_string(TDataPointList::kCapacity) + " the program keeps";
    return 0;
  }
  const std::size_t expected = ExperimentFileSize(objects - 1);
  if (fileSize < expected) {
    problem = "the file is cut short: " + Bytes(fileSize) + " where a list of " + Objects(objects) + " takes " +
              std::to_string(expected);
    return 0;
  }
  // Bytes after the list are no part of it: files copied through old
  // transfer tools carry padding up to a block size.
  return objects;
}

std::string ObjectText(std::size_t index, std::size_t objects, std::size_t offset) {
  return "object " + std::to_string(index + 1) + " of " + std::to_string(objects) + " (at byte " +
         std::to_string(offset) + ")";
}

}  // namespace

std::size_t ExperimentReadLimit() { return kExperimentMaxFileSize + kRunTrailerMaxSize; }

std::vector<std::uint8_t> EncodeExperiment(const TDataPointList& points, const TMeasurementRecord& record,
                                           const TRunProgramme& programme) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(ExperimentFileSize(points.size()));
  TObjectStreamWriter out(bytes);
  out.PutType(StreamType::kList);
  // The list's capacity keeps the count within 16 bits.
  out.PutInt16(static_cast<std::int16_t>(points.size() + 1));
  out.PutInt16(kExperimentListLimit);
  out.PutInt16(kExperimentListDelta);
  for (const TDataPoint& p : points) {
    out.PutType(StreamType::kDataPoint);
    out.PutReal48(p.time);
    out.PutReal48(p.potential);
  }
  out.PutType(StreamType::kMeasurementHeader);
  std::array<std::uint8_t, TMeasurementRecord::kSize> header{};
  record.WriteTo(header);
  out.PutBytes(header);
  if (programme.Kept()) {
    const std::vector<std::uint8_t> trailer = EncodeRunTrailer(programme);
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());
  }
  return bytes;
}

namespace {

// The checks and the copy of the points into the places `places(count)`
// gives for as many as the head announces. False with the problem told when
// the bytes cannot be trusted; what was written into the places then is
// no data.
// The trailer after the list, where one is: a damaged one is told in
// `trailerProblem` and not used.
void ReadTrailer(std::span<const std::uint8_t> after, std::size_t points, TExperimentDecode& into) {
  TRunTrailerDecode trailer = DecodeRunTrailer(after, points);
  if (trailer.state == TRunTrailerDecode::State::Sound) into.programme = std::move(trailer.programme);
  if (trailer.state == TRunTrailerDecode::State::Damaged)
    into.trailerProblem = "the run's programme after the points is damaged (" + trailer.problem +
                          ") and is not used; the points and the record are read";
}

template <class Places>
bool Decode(std::span<const std::uint8_t> bytes, Places places, TExperimentDecode& into) {
  TMeasurementRecord& record = into.record;
  std::string& problem = into.problem;
  TObjectStreamReader in(bytes);
  const std::size_t objects = ReadListHead(in, bytes.size(), problem);
  if (objects == 0) return false;
  const auto refuse = [&problem](std::string text) {
    problem = std::move(text);
    return false;
  };

  // The head has matched the file's size to its count, so the points lie
  // whole before the header: each is its type number and 12 bytes that are
  // the two Real48 as stored, copied without a check per field.
  const std::size_t pointCount = objects - 1;
  constexpr std::size_t kPointSize = 2 + 2 * std::size_t{Real48::kSize};
  static_assert(sizeof(TDataPoint) == 2 * std::size_t{Real48::kSize});
  const std::uint8_t* at = bytes.data() + in.offset();
  if (!in.Skip(pointCount * kPointSize)) return refuse("the file is cut short in its data points");
  TDataPoint* const points = places(pointCount);
  for (std::size_t i = 0; i < pointCount; ++i, at += kPointSize) {
    const auto type = static_cast<std::uint16_t>(at[0] | (at[1] << 8));
    if (type != static_cast<std::uint16_t>(StreamType::kDataPoint)) {
      const std::size_t offset = static_cast<std::size_t>(at - bytes.data());
      if (type == static_cast<std::uint16_t>(StreamType::kMeasurementHeader))
        return refuse(ObjectText(i, objects, offset) + " is a header, but the header must be the last object");
      return refuse(ObjectText(i, objects, offset) + " has " + TypeText(type) +
                    " where a data point (630) was expected");
    }
    // 16 bytes at a time where the next point follows: one load and one
    // store; the 4 bytes too many are the next point's, written over next.
    if (i + 1 < pointCount) {
      unsigned char block[16];
      std::memcpy(block, at + 2, sizeof block);
      std::memcpy(reinterpret_cast<unsigned char*>(points + i), block, sizeof block);
    } else {
      std::memcpy(&points[i], at + 2, sizeof(TDataPoint));
    }
  }

  const std::size_t offset = in.offset();
  std::uint16_t type = 0;
  std::array<std::uint8_t, TMeasurementRecord::kSize> header{};
  if (!in.GetWord(type))
    return refuse("the file is cut short at the header, " + ObjectText(objects - 1, objects, offset));
  if (type != static_cast<std::uint16_t>(StreamType::kMeasurementHeader))
    return refuse("the last object, " + ObjectText(objects - 1, objects, offset) + ", has " + TypeText(type) +
                  " where the header (631) was expected");
  if (!in.GetBytes(header))
    return refuse("the file is cut short in the header, " + ObjectText(objects - 1, objects, offset));
  record = TMeasurementRecord::ReadFrom(header);
  ReadTrailer(bytes.subspan(in.offset()), pointCount, into);
  return true;
}

// The largest list the program keeps fits this prefix; whatever follows it
// is not read. A failure is told in the result.
FileBytes Read(const std::filesystem::path& file, TExperimentLoad& result) {
  FileRead read = ReadFilePrefix(file, ExperimentReadLimit());
  result.status = std::move(read.status);
  if (!result.status.ok()) result.message = result.status.text;
  return std::move(read.bytes);
}

}  // namespace

TExperimentDecode DecodeExperiment(std::span<const std::uint8_t> bytes) {
  TExperimentDecode result;
  const auto places = [&result](std::size_t count) {
    result.points.resize(count);
    return result.points.data();
  };
  if (!Decode(bytes, places, result)) return Refuse(std::move(result.problem));
  result.ok = true;
  return result;
}

TIoStatus SaveExperiment(const std::filesystem::path& file, const TDataPointList& points,
                         const TMeasurementRecord& record, const TRunProgramme& programme) {
  return WriteFileSafely(file, EncodeExperiment(points, record, programme), WriteTargets::kRegularFiles);
}

TExperimentLoad LoadExperiment(const std::filesystem::path& file) {
  TExperimentLoad result;
  const FileBytes bytes = Read(file, result);
  if (!result.status.ok()) return result;
  result.decode = DecodeExperiment(bytes);
  if (!result.decode.ok) result.message = file.string() + ": " + result.decode.problem;
  if (!result.decode.trailerProblem.empty()) result.notice = file.string() + ": " + result.decode.trailerProblem;
  return result;
}

TExperimentLoad LoadExperiment(const std::filesystem::path& file, TDataPointList& list) {
  TExperimentLoad result;
  const FileBytes bytes = Read(file, result);
  list.Clear();
  if (!result.status.ok()) return result;
  // The head refuses more points than the list holds.
  const auto places = [&list](std::size_t count) { return list.Refill(count).data(); };
  result.decode.ok = Decode(bytes, places, result.decode);
  if (!result.decode.ok) {
    list.Clear();
    result.decode.record = TMeasurementRecord{};
    result.decode.programme = {};
    result.message = file.string() + ": " + result.decode.problem;
  }
  if (!result.decode.trailerProblem.empty()) result.notice = file.string() + ": " + result.decode.trailerProblem;
  return result;
}

void FillPointList(const std::vector<TDataPoint>& points, TDataPointList& list) {
  list.Clear();
  for (const TDataPoint& p : points) {
    if (!list.Append(p)) break;
  }
}

}  // namespace galvo
