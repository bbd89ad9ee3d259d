#pragma once
// Writes a long text (a column of numbers) straight into a string through a
// pointer, with room made ahead of it, instead of appending piece by piece:
// appending a short piece costs more than writing it.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace galvo {

class TextWriter {
 public:
  // Continues after what `out` holds; `expected` is the size the whole text
  // is likely to reach, so the string grows once.
  TextWriter(std::string& out, std::size_t expected) : out_(out), used_(out.size()) {
    out_.resize(std::max(expected, used_));
  }
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  // Cuts the string to what was written.
  ~TextWriter() { out_.resize(used_); }

  // Where the next characters go, with room for at least n of them.
  char* Room(std::size_t n) {
    if (out_.size() - used_ < n) out_.resize(std::max(out_.size() + out_.size() / 2, used_ + n));
    return out_.data() + used_;
  }
  // The characters up to `end` (from the last Room) are written.
  void Wrote(const char* end) { used_ = static_cast<std::size_t>(end - out_.data()); }
  void Append(std::string_view text) {
    char* at = Room(text.size());
    std::copy(text.begin(), text.end(), at);
    Wrote(at + text.size());
  }

 private:
  std::string& out_;
  std::size_t used_;
};

}  // namespace galvo
