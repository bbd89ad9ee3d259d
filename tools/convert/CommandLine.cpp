#include "CommandLine.h"

#include <string_view>

namespace galvo::convert {
namespace {

TParsedCommandLine Problem(std::string text) {
  TParsedCommandLine p;
  p.problem = std::move(text);
  return p;
}

// "--to=csv" gives "csv"; "--to" alone takes the next argument.
bool OptionValue(std::string_view arg, std::string_view name, std::span<const std::string> args, std::size_t& i,
                 std::optional<std::string>& value) {
  if (arg == name) {
    if (i + 1 < args.size()) value = args[++i];
    return true;
  }
  if (name.starts_with("--") && arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
    value = std::string(arg.substr(name.size() + 1));
    return true;
  }
  return false;
}

}  // namespace

TParsedCommandLine ParseCommandLine(std::span<const std::string> args) {
  TParsedCommandLine parsed;
  TConvertRequest& r = parsed.request;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (optionsEnded || arg == kStandardOutput || !arg.starts_with('-')) {
      r.operands.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      r.help = true;
      return parsed;
    }
    if (arg == "--version") {
      r.version = true;
      return parsed;
    }
    std::optional<std::string> value;
    if (OptionValue(arg, "--to", args, i, value) || OptionValue(arg, "-t", args, i, value)) {
      if (!value)
        return Problem("option " + std::string(arg) + " needs a type: txt, csv, json, xlsx, datapackage or pdf");
      r.type = OutputTypeNamed(*value);
      if (!r.type)
        return Problem("unknown output type '" + *value + "': give txt, csv, json, xlsx, datapackage or pdf");
      continue;
    }
    if (OptionValue(arg, "--output-dir", args, i, value) || OptionValue(arg, "-o", args, i, value)) {
      if (!value || value->empty()) return Problem("option " + std::string(arg) + " needs a directory");
      if (*value == kStandardOutput)
        return Problem("-o needs a directory; to write to standard output give one input and '-' as output");
      r.outputDir = *value;
      continue;
    }
    if (OptionValue(arg, "--config", args, i, value)) {
      if (!value || value->empty()) return Problem("option --config needs a configuration file");
      r.config = *value;
      continue;
    }
    return Problem("unknown option '" + std::string(arg) + "'");
  }

  if (r.operands.empty()) return Problem("no input file given");
  if (!r.outputDir) {
    if (r.operands.size() == 1) return Problem("no output given for " + r.operands[0] + " (a file, '-', or -o DIR)");
    if (r.operands.size() > 2) return Problem("several inputs need -o DIR for their outputs");
  }
  // Inputs are data files by name; a file called "-" is "./-".
  const std::size_t inputs = r.outputDir ? r.operands.size() : 1;
  for (std::size_t k = 0; k < inputs; ++k) {
    if (r.operands[k] == kStandardOutput)
      return Problem("'-' stands for standard output only; give the data file's name as input");
  }
  return parsed;
}

}  // namespace galvo::convert
