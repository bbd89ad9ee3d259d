#pragma once
// The driver's hold on its link: opened on demand, every reply awaited with
// a time-out, and dropped for good at the first time-out or loss (a late
// reply would otherwise be taken for the next query's), so every later call
// returns at once until the link is opened again. Says what went wrong in
// words that name the instrument and its address.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "drivers/scpi/ScpiLink.h"

namespace galvo {

using TScpiOpener = std::function<TLinkOpening(std::string_view address, double timeout)>;

class SmuLink {
 public:
  SmuLink(std::string address, TScpiOpener opener, double replyMargin);

  bool Up() const { return link_ != nullptr; }
  bool Open(double timeout);
  // Closes the link cleanly (an instrument keeps a socket busy that a client
  // dropped without closing).
  void Close() { link_.reset(); }

  bool Send(std::string_view line);
  // The reply to `query` within `expected` seconds of instrument time, the
  // reply's `replyBytes` on the line and the margin.
  std::optional<std::string> Query(std::string_view query, double expected, std::size_t replyBytes = 64);
  std::optional<std::string> QueryWithin(std::string_view query, double timeout);
  // The reply to a query sent before, when it is there within `wait`
  // seconds; a time-out here is not a failure (the caller keeps the
  // deadline).
  std::optional<std::string> Poll(double wait);
  void Discard();
  // The whole time-out Query gives a reply, and the link's time for a line.
  double ReplyTimeout(double expected, std::size_t replyBytes) const;
  double LineSeconds(std::size_t bytes) const;
  double SecondsPerByte() const { return link_ ? link_->SecondsPerByte() : 0.0; }
  double margin() const { return margin_; }

  // Marks the link lost with a reason ("no reply to :READ? within 2.5 s").
  void Fail(const std::string& why);
  // A problem the instrument told, the link staying up.
  void Report(const std::string& why);
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& address() const { return address_; }
  // "The 2400 at tcp:...: " + the last failure; empty when none.
  const std::string& problem() const { return problem_; }
  void ClearProblem() { problem_.clear(); }

 private:
  // The link went away during the last call: says so, drops it.
  bool CheckLost();

  std::string address_;
  TScpiOpener opener_;
  double margin_;
  std::string name_ = "SMU";
  std::unique_ptr<ScpiLink> link_;
  std::string problem_;
};

// Reads the error queue until it says it is empty (at most 20 entries):
// the entries as the instrument wrote them, "; " between; empty for none.
std::string ReadErrorQueue(SmuLink& link);

}  // namespace galvo
