#pragma once
// galvotrace.conf as the program reads it: once, at start-up, before the
// instrument is chosen. Every feature takes its settings from this one
// reading, and what cannot be used in it is told in one box listing every
// such line with its file and line. A dialog that writes a key reads the
// file again first (another program or the user may have changed it).

#include <filesystem>
#include <string>
#include <vector>

#include "conf/ProgramConf.h"

namespace galvo {

struct TStartupConf {
  std::filesystem::path file;  // none when empty: no settings, nothing written
  TProgramConfLoad load;
  // What choosing the instrument found in the file (OpenedInstrument::messages).
  std::vector<std::string> instrumentMessages;
};

// The file read once; an empty path gives no settings.
TStartupConf ReadStartupConf(const std::filesystem::path& file);

// Every line of the conf that cannot be used, each as its feature's own
// reader tells it: a file that cannot be read, lines that are no
// "key = value", the instrument, the potential limits, the cell constants
// and the source-measure unit's keys; in the order of the file's lines.
std::vector<std::string> StartupConfProblems(const TStartupConf& conf);

}  // namespace galvo
