#pragma once
// What the command line of galvotrace-convert asks for:
//
//   galvotrace-convert [--to TYPE] [--config FILE] INPUT OUTPUT
//   galvotrace-convert [--to TYPE] [--config FILE] -o DIR INPUT...
//   galvotrace-convert --help | --version

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "OutputType.h"

namespace galvo::convert {

struct TConvertRequest {
  bool help = false;
  bool version = false;
  std::optional<OutputType> type;                  // --to
  std::optional<std::filesystem::path> outputDir;  // -o: a batch
  // --config: the configuration file whose page setup a printed page uses;
  // else galvtrac.ini in the current directory, if there is one.
  std::optional<std::filesystem::path> config;
  std::vector<std::string> operands;  // INPUT OUTPUT, or the inputs of a batch
};

struct TParsedCommandLine {
  TConvertRequest request;
  std::string problem;  // empty when the command line is usable

  bool ok() const { return problem.empty(); }
};

// The arguments after the program's name. A usable request names either
// help, version, one input and one output, or a directory and its inputs.
TParsedCommandLine ParseCommandLine(std::span<const std::string> args);

// The name given for standard output.
inline constexpr std::string_view kStandardOutput = "-";

}  // namespace galvo::convert
