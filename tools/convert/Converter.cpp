#include "Converter.h"

#include <map>
#include <ostream>
#include <system_error>

#include "CommandLine.h"
#include "Conversion.h"
#include "DataPackage.h"
#include "DataPackageWrite.h"
#include "UsageText.h"
#include "chrono/TransitionJson.h"
#include "config/ConfigFile.h"
#include "core/FileIo.h"
#include "data/ExperimentFile.h"
#include "data/XlsxWorkbook.h"

namespace galvo::convert {
namespace {

// Every message is one line on standard error, even when a file name or a
// text from a file holds a line break.
void Tell(std::ostream& err, const std::string& text) {
  std::string line = std::string(kProgramName) + ": ";
  for (const char c : text) line.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  line.push_back('\n');
  err << line << std::flush;
}

struct TJob {
  std::string input;
  std::string output;  // a path, or kStandardOutput
  OutputType type;
  PagePrinter* printer;        // there when the type is the printed page
  const TPrintLayout* layout;  // likewise
};

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

bool WriteOutput(const TJob& job, const std::string& bytes, std::ostream& out, std::ostream& err) {
  if (job.output == kStandardOutput) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      Tell(err, job.input + ": not converted: standard output cannot be written");
      return false;
    }
    return true;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const TIoStatus status = WriteFileSafely(job.output, std::span<const std::uint8_t>(data, bytes.size()));
  if (!status.ok()) {
    Tell(err, job.input + ": not converted: cannot write " + status.text);
    return false;
  }
  return true;
}

// Reads, converts and writes one file; false (and told) when it is not converted.
bool ConvertOne(const TJob& job, std::ostream& out, std::ostream& err) {
  const TExperimentLoad load = LoadExperiment(job.input);
  if (!load.ok()) {
    Tell(err, load.message);
    return false;
  }
  if (job.output != kStandardOutput && SameFile(job.input, job.output)) {
    Tell(err, job.input + ": not converted: the output " + job.output + " is the input file itself");
    return false;
  }
  if (!load.decode.trailerProblem.empty()) Tell(err, job.input + ": warning: " + load.decode.trailerProblem);
  const TRunProgramme& programme = load.decode.programme;
  if (job.type == OutputType::kPdf) {
    // The header names the file by its name alone, as the program's title does.
    const std::string title = std::filesystem::path(job.input).filename().string();
    const PageConversion c = ConvertToPage(load.decode.record, load.decode.points, title, *job.layout, *job.printer);
    for (const std::string& w : c.warnings) Tell(err, job.input + ": warning: " + w);
    if (!c.failure.empty()) {
      Tell(err, job.input + ": not converted: " + c.failure);
      return false;
    }
    return WriteOutput(job, c.bytes, out, err);
  }
  if (job.type == OutputType::kDataPackage) {
    const DataPackageFiles files =
        FormatDataPackage(load.decode.record, load.decode.points, std::filesystem::path(job.input).stem().string(),
                          ScriptTransitions(load.decode.record, load.decode.points, programme.steps), programme);
    const std::string failure = WriteDataPackageDirectory(job.output, files);
    if (!failure.empty()) Tell(err, job.input + ": not converted: " + failure);
    return failure.empty();
  }
#ifdef GALVO_XLSX
  if (job.type == OutputType::kXlsx) {
    std::string failure;
    const std::optional<std::string> workbook =
        FormatXlsxWorkbook(load.decode.record, load.decode.points, failure,
                           ScriptTransitions(load.decode.record, load.decode.points, programme.steps), programme);
    if (!workbook) {
      Tell(err, job.input + ": not converted: " + failure);
      return false;
    }
    return WriteOutput(job, *workbook, out, err);
  }
#endif
  const Conversion c = Convert(load.decode.record, load.decode.points, job.type, programme);
  for (const std::string& w : c.warnings) Tell(err, job.input + ": warning: " + w);
  return WriteOutput(job, c.bytes, out, err);
}

int Usage(std::ostream& err, const std::string& problem) {
  Tell(err, problem);
  err << "Try '" << kProgramName << " --help' for more information.\n" << std::flush;
  return kExitUsage;
}

int Unavailable(std::ostream& err, OutputType type) {
  Tell(err,
       std::string(type == OutputType::kPdf ? "PDF" : ExtensionOf(type)) + " output is not available in this build");
  return kExitUnavailable;
}

// Why a configuration file named is none: missing, or what the name names
// instead (a pipe is told as one, never opened to wait for a writer).
// Empty for a regular file.
std::string ConfigFileProblem(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  switch (status.type()) {
    case std::filesystem::file_type::regular: return {};
    case std::filesystem::file_type::not_found: return "no such configuration file";
    case std::filesystem::file_type::directory: return "a directory, not a configuration file";
    case std::filesystem::file_type::fifo: return "a named pipe (FIFO), not a configuration file";
    case std::filesystem::file_type::socket: return "a socket, not a configuration file";
    case std::filesystem::file_type::character: return "a character device, not a configuration file";
    case std::filesystem::file_type::block: return "a block device, not a configuration file";
    default: return ec ? ec.message() : "not a regular file, not a configuration file";
  }
}

// The page setup a printed page uses: that of the configuration file named,
// or of galvtrac.ini in the current directory, as the program started there
// would print; the defaults where there is none. A named file that cannot be
// used is told and converts nothing; a damaged galvtrac.ini is a warning.
std::optional<TPrintLayout> PageSetup(const TConvertRequest& r, std::ostream& err) {
  if (r.config) {
    if (const std::string problem = ConfigFileProblem(*r.config); !problem.empty()) {
      Tell(err, r.config->string() + ": nothing converted: " + problem);
      return std::nullopt;
    }
    const TConfigLoad loaded = LoadConfigFile(*r.config);
    if (!loaded.fromFile) {
      Tell(err, r.config->string() + ": nothing converted: " + loaded.problem);
      return std::nullopt;
    }
    return loaded.live.printLayout;
  }
  std::error_code ec;
  const TConfigLoad loaded = LoadConfig(std::filesystem::current_path(ec));
  if (!loaded.fromFile && !loaded.problem.empty()) Tell(err, "warning: " + loaded.problem);
  return loaded.live.printLayout;
}

// A printed page uses the page setup; every other type only has the
// configuration file named checked, so a wrong name is told whatever the
// output (and converts nothing), never passed over in silence.
bool NeedsPageSetup(const TConvertRequest& r, OutputType type) { return type == OutputType::kPdf || r.config; }

// What a status says about the file it names, without the name.
std::string WithoutName(const TIoStatus& status, const std::filesystem::path& file) {
  const std::string name = file.string() + ": ";
  return status.text.starts_with(name) ? status.text.substr(name.size()) : status.text;
}

int RunSingle(const TConvertRequest& r, std::ostream& out, std::ostream& err, PagePrinter* printer) {
  const std::string& output = r.operands[1];
  std::optional<OutputType> type = r.type;
  if (!type) type = output == kStandardOutput ? std::optional(kDefaultOutputType) : OutputTypeOfPath(output);
  if (!type)
    return Usage(err, "cannot tell the output type from '" + output +
                          "': name it .txt, .csv, .json, .xlsx or .pdf, or give --to");
  if (OutputIsDirectory(*type) && output == kStandardOutput)
    return Usage(err, "a data package is a directory: name one instead of '-'");
  if (!OutputTypeAvailable(*type, printer != nullptr)) return Unavailable(err, *type);
  std::optional<TPrintLayout> layout;
  if (NeedsPageSetup(r, *type) && !(layout = PageSetup(r, err))) return kExitNotConverted;
  return ConvertOne({r.operands[0], output, *type, printer, layout ? &*layout : nullptr}, out, err) ? kExitConverted
                                                                                                    : kExitNotConverted;
}

int RunBatch(const TConvertRequest& r, std::ostream& out, std::ostream& err, PagePrinter* printer) {
  const OutputType type = r.type.value_or(kDefaultOutputType);
  if (!OutputTypeAvailable(type, printer != nullptr)) return Unavailable(err, type);
  std::optional<TPrintLayout> layout;
  if (NeedsPageSetup(r, type) && !(layout = PageSetup(r, err))) return kExitNotConverted;
  const std::filesystem::path& dir = *r.outputDir;
  if (const TWriteTarget made = MakeWriteDirectory(dir); !made.refusal.ok()) {
    Tell(err, dir.string() + ": nothing converted: " + WithoutName(made.refusal, dir));
    return kExitNotConverted;
  }
  std::error_code ec;
  // Two inputs of the same name in different directories would write one
  // output; the first keeps it.
  std::map<std::filesystem::path, std::string> written;
  bool all = true;
  for (const std::string& input : r.operands) {
    std::filesystem::path name = std::filesystem::path(input).filename();
    if (name.empty() || name == "." || name == "..") {
      // Names no file; reading tells what it is.
      name = "unnamed";
    }
    name.replace_extension(ExtensionOf(type));
    const std::filesystem::path output = dir / name;
    const std::filesystem::path key = std::filesystem::absolute(output, ec).lexically_normal();
    if (const auto earlier = written.find(key); earlier != written.end()) {
      Tell(err,
           input + ": not converted: its output " + output.string() + " is already written from " + earlier->second);
      all = false;
      continue;
    }
    if (ConvertOne({input, output.string(), type, printer, layout ? &*layout : nullptr}, out, err)) {
      written.emplace(key, input);
    } else {
      all = false;
    }
  }
  return all ? kExitConverted : kExitNotConverted;
}

}  // namespace

int RunConverter(std::span<const std::string> args, std::ostream& out, std::ostream& err, PagePrinter* printer) {
  const TParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.ok()) return Usage(err, parsed.problem);
  const TConvertRequest& r = parsed.request;
  if (r.help) {
    out << UsageText() << std::flush;
    return out ? kExitConverted : kExitNotConverted;
  }
  if (r.version) {
    out << kProgramName << " (Galvotrace) " << VersionText() << '\n' << std::flush;
    return out ? kExitConverted : kExitNotConverted;
  }
  return r.outputDir ? RunBatch(r, out, err, printer) : RunSingle(r, out, err, printer);
}

}  // namespace galvo::convert
