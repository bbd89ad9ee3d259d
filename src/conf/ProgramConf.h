#pragma once
// The program's own settings file, galvotrace.conf, for what the program does
// beyond galvtrac.ini (instrument, cell constants, potential limits, ...):
// plain "key = value" lines, '#' starts a comment, an absent file means no
// settings. Each feature reads and checks its own keys and names the file and
// line when a value cannot be used. Setting a key rewrites only that key's
// line, so comments and the keys of other features stay as the user left
// them. Keys match without regard to case; when a key is written twice the
// last line counts.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileIo.h"

namespace galvo {

class TProgramConf {
 public:
  struct Entry {
    std::string value;     // trimmed, without the comment
    std::size_t line = 0;  // 1-based, for messages
  };

  // `source` names the file in messages (usually its path).
  static TProgramConf Parse(std::string_view text, std::string source = "galvotrace.conf");

  std::optional<Entry> Find(std::string_view key) const;
  // Replaces the key's line (dropping its repeats) or appends one.
  void Set(std::string_view key, std::string_view value);
  void Remove(std::string_view key);

  // The file as it is to be written: every line ends in '\n'.
  std::string Text() const;
  const std::string& Source() const { return source_; }
  // "<source>:<line>: " for a message about an entry.
  std::string Where(const Entry& entry) const;
  // Lines that are no "key = value" at all, one message each (at most a few).
  const std::vector<std::string>& Messages() const { return messages_; }

 private:
  struct Line {
    std::string text;  // as read or as written by Set
    std::string key;   // lower case; empty for comments, blanks and bad lines
    std::string value;
  };
  std::vector<Line> lines_;
  std::string source_;
  std::vector<std::string> messages_;
};

struct TProgramConfLoad {
  TProgramConf conf;
  bool found = false;                 // the file was there and read
  std::vector<std::string> messages;  // a read failure, and the conf's own messages
};

// $XDG_CONFIG_HOME/galvotrace/galvotrace.conf, or ~/.config/galvotrace/...;
// empty when neither is an absolute path.
std::filesystem::path DefaultProgramConfPath();

// Reads the file; an absent one gives an empty conf and no message, one that
// cannot be read (or is not a regular file) an empty conf and a message.
TProgramConfLoad ReadProgramConf(const std::filesystem::path& file);

// Writes the conf safely (never a half-written file in place of a good one),
// making the galvotrace directory when it is missing.
TIoStatus WriteProgramConf(const std::filesystem::path& file, const TProgramConf& conf);

}  // namespace galvo
