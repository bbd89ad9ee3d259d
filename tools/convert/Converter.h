#pragma once
// galvotrace-convert as a function: the arguments after the program's name,
// standard output and standard error; returns the exit status.

#include <iosfwd>
#include <span>
#include <string>

#include "PagePrinter.h"

namespace galvo::convert {

inline constexpr const char* kProgramName = "galvotrace-convert";

// Exit statuses; the usage text lists them.
inline constexpr int kExitConverted = 0;     // every input converted
inline constexpr int kExitNotConverted = 1;  // at least one input not converted (each one told)
inline constexpr int kExitUsage = 2;         // the command line is wrong; nothing done
inline constexpr int kExitUnavailable = 3;   // the output type is not in this build; nothing done

// PDF output (the printed page) needs `printer`; without one it is not
// available.
int RunConverter(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                 PagePrinter* printer = nullptr);

}  // namespace galvo::convert
