#pragma once
// Running the converter as a function, and data files to feed it.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Converter.h"
#include "data/DataPoint.h"
#include "data/ExperimentFile.h"
#include "data/MeasurementRecord.h"
#include "support/ScratchDirectory.h"

namespace galvo::test {

struct ConvertRun {
  int status = -1;
  std::string out;
  std::string err;

  // The lines told on standard error.
  std::vector<std::string> ErrLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

inline ConvertRun RunConvert(std::vector<std::string> args) {
  std::ostringstream out, err;
  ConvertRun run;
  run.status = convert::RunConverter(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

inline std::string ReadText(const std::filesystem::path& file) {
  const std::vector<std::uint8_t> b = ReadBytes(file);
  return {b.begin(), b.end()};
}

inline TDataPoint Point(Extended time, Extended potential) {
  return {*Real48::FromValue(time), *Real48::FromValue(potential)};
}

// A run as the program records it: one point per period from 0.
inline TDataPointList RunPoints(std::size_t n, Extended period = 0.01L) {
  TDataPointList list;
  for (std::size_t i = 0; i < n; ++i) {
    const Extended t = static_cast<Extended>(i) * period;
    list.Append(Point(t, -0.8L + 1.6L * t / 160.0L + 0.001L * static_cast<Extended>(i % 7)));
  }
  return list;
}

inline void SaveDataFile(const std::filesystem::path& file, const TDataPointList& points,
                         const TMeasurementRecord& record = TMeasurementRecord::Default()) {
  ASSERT_TRUE(SaveExperiment(file, points, record).ok()) << file;
}

// The CSV's rows read back with the C++ library's own reader, which no
// locale touches: seconds and volts as doubles.
struct CsvData {
  std::vector<std::string> comments;
  std::string header;
  std::vector<double> time;
  std::vector<double> potential;
};

inline double ReadDouble(std::string_view text) {
  double value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(r.ec == std::errc() && r.ptr == text.data() + text.size()) << "not a number: " << text;
  return value;
}

inline CsvData ReadCsv(const std::string& text) {
  CsvData csv;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line) && line.starts_with("# ")) csv.comments.push_back(line);
  csv.header = line;
  while (std::getline(in, line)) {
    const std::size_t comma = line.find(',');
    EXPECT_NE(comma, std::string::npos) << line;
    if (comma == std::string::npos) continue;
    csv.time.push_back(ReadDouble(std::string_view(line).substr(0, comma)));
    csv.potential.push_back(ReadDouble(std::string_view(line).substr(comma + 1)));
  }
  return csv;
}

}  // namespace galvo::test
