// The converter's command line and inputs: the arguments (one a line)
// before a NUL, the data file after it, converted in a scratch directory
// that also holds a named pipe and a directory, as a user's may. Whatever
// it is given, the converter ends with one of its statuses, tells every
// problem in one line, leaves nothing behind for a command line it refuses
// or a type it lacks, leaves no temporary file, converts only what the
// decoder accepts, and writes exactly the conversion.

#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Conversion.h"
#include "Converter.h"
#include "FuzzSupport.h"
#include "core/FileIo.h"
#include "data/ExperimentFile.h"

using namespace galvo;
using galvo::fuzz::Require;
namespace fs = std::filesystem;

namespace {

// A page printer that draws nothing: the page setup and the page's content
// are still taken as for a real one.
class BlankPagePrinter final : public convert::PagePrinter {
 public:
  std::optional<std::string> PrintPdf(const TPageContent&, const TPrintLayout&, std::string&) override {
    return std::string("%PDF-1.4\n%%EOF\n");
  }
};

// Names stay inside the scratch directory: a path through a directory, or
// its parent, becomes a plain name.
std::string Confined(std::string arg) {
  if (arg.find('/') != std::string::npos || arg == "..") return "elsewhere";
  return arg;
}

std::vector<std::string> Arguments(std::string_view text) {
  std::vector<std::string> args;
  while (!text.empty() && args.size() < 16) {
    const auto [arg, rest] = galvo::fuzz::SplitAt(text, '\n');
    args.push_back(Confined(std::string(arg)));
    text = rest;
  }
  return args;
}

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) names.insert(e.path().lexically_relative(dir).string());
  return names;
}

void Clear(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
}

// The name of a write's temporary file: the output's name, the mark and six
// letters (an argument may name such a file itself).
bool IsTemporary(std::string_view name) {
  const std::size_t mark = name.rfind(".galvotrace-");
  if (mark == std::string_view::npos || name.size() != mark + 12 + 6) return false;
  for (const char c : name.substr(mark + 12))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

void CheckMessages(const std::string& err) {
  Require(err.empty() || err.back() == '\n', "every message ends its line");
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    Require(line.starts_with("galvotrace-convert: ") || line == "Try 'galvotrace-convert --help' for more information.",
            "every message is the converter's, in one line");
    for (const char c : line) Require(static_cast<unsigned char>(c) >= 0x20, "no control character in a message");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = galvo::fuzz::TheScratch().path();
  Clear(dir);
  const auto [argText, fileText] = galvo::fuzz::SplitAt(galvo::fuzz::Text(data, size), '\0');
  const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(fileText.data()), fileText.size());
  galvo::fuzz::PutFile(dir / "in.gvt", file);
  ::mkfifo((dir / "pipe").c_str(), 0600);
  fs::create_directory(dir / "folder");
  const std::set<std::string> before = Names(dir);
  const std::vector<std::string> args = Arguments(argText);

  int status = -1;
  std::ostringstream out, err;
  {
    const galvo::fuzz::CurrentDirectory here(dir);
    BlankPagePrinter printer;
    status = convert::RunConverter(args, out, err, &printer);
  }
  Require(status >= 0 && status <= 3, "the converter ends with one of its statuses");
  CheckMessages(err.str());
  const std::set<std::string> after = Names(dir);
  if (status == convert::kExitUsage || status == convert::kExitUnavailable) {
    Require(after == before, "a refused command line writes nothing");
    Require(out.str().empty(), "a refused command line prints nothing");
  }
  for (const std::string& name : after)
    Require(!IsTemporary(name) || std::find(args.begin(), args.end(), name) != args.end(), "no temporary file is left");

  // One input, this one, to one named file of a type without pages: its
  // fate follows the decoder, and what is written is the conversion.
  const convert::TParsedCommandLine parsed = convert::ParseCommandLine(args);
  const convert::TConvertRequest& r = parsed.request;
  if (!parsed.ok() || r.help || r.version || r.outputDir || r.operands.size() != 2 || r.operands[0] != "in.gvt" ||
      r.operands[1] == convert::kStandardOutput)
    return 0;
  const auto type = r.type ? r.type : convert::OutputTypeOfPath(r.operands[1]);
  if (!type || *type == convert::OutputType::kPdf) return 0;
  const TExperimentDecode decode = DecodeExperiment(file);
  if (!decode.ok) {
    Require(status == convert::kExitNotConverted, "a file the decoder refuses is not converted");
    return 0;
  }
  if (status != convert::kExitConverted) return 0;  // an output name that is no file
  const convert::Conversion expected = convert::Convert(decode.record, decode.points, *type);
  const FileRead written = ReadFilePrefix(dir / r.operands[1]);
  Require(written.status.ok(), "the output is there");
  Require(std::string(written.bytes.begin(), written.bytes.end()) == expected.bytes,
          "the output holds exactly the conversion");
  return 0;
}
