#pragma once
// The bytes a link has received and not yet handed out, cut into lines at
// LF (a CR before the LF goes too). Built for replies of tens of megabytes:
// bytes are read straight into the buffer, each byte is searched for the
// terminator once, and the unread part moves to the front only when that
// is cheaper than growing.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace galvo {

class TLineBuffer {
 public:
  // A longer line is taken for a runaway peer rather than a reply.
  static constexpr std::size_t kLongestLine = std::size_t{64} << 20;

  // Room for at least `size` more bytes at the end; fill some of it, then
  // Commit() what was filled. Valid until the next call on the buffer.
  char* Space(std::size_t size);
  void Commit(std::size_t size);

  // The next whole line without its terminator, if one has arrived.
  std::optional<std::string> TakeLine();

  // True once a line is longer than kLongestLine (a whole one or one still
  // arriving); TakeLine() then hands out nothing more.
  bool Overlong() const { return overlong_; }

  // Forgets everything unread, a partial line too.
  void Clear();

  std::size_t Pending() const { return end_ - start_; }

 private:
  void MakeRoom(std::size_t size);

  std::vector<char> bytes_;
  std::size_t start_ = 0;    // first unread byte
  std::size_t scanned_ = 0;  // bytes before this hold no LF after start_
  std::size_t end_ = 0;      // one past the last received byte
  bool overlong_ = false;
};

}  // namespace galvo
