#pragma once
// A scripted SCPI link: every line the driver sends is logged; a query gets
// the next of its scripted replies, the error queue says "No error" once
// its script is used up, and any other query goes unanswered (a time-out).
// The link can be lost when a chosen line is sent, and the opening refused.

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "drivers/scpi/ScpiLink.h"
#include "drivers/smu/SmuLink.h"

namespace galvo::smutest {

struct Script {
  std::string idn = "KEITHLEY INSTRUMENTS INC.,MODEL 2400,1234567,C30";
  std::map<std::string, std::deque<std::string>> replies;
  std::deque<std::string> errors;  // what :SYST:ERR? reports before "No error"
  std::string noError = "0,\"No error\"";
  std::string loseOn;   // the link is lost when this line is sent
  int loseOnCount = 1;  // ... the n-th time
  bool refuseOpen = false;
  double secondsPerByte = 0.0;

  std::vector<std::string> log;
  int opened = 0;
  int closed = 0;
  bool lost = false;

  void Reply(const std::string& query, std::string reply) { replies[query].push_back(std::move(reply)); }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : log) n += l == line;
    return n;
  }
  // Index of the first logged line equal to `line` (or starting with it,
  // when `prefix`); -1 when none.
  int Find(const std::string& line, bool prefix = false, int from = 0) const {
    for (int i = from; i < static_cast<int>(log.size()); ++i)
      if (prefix ? log[i].rfind(line, 0) == 0 : log[i] == line) return i;
    return -1;
  }
};

class FakeScpiLink final : public ScpiLink {
 public:
  explicit FakeScpiLink(std::shared_ptr<Script> script, std::string address)
      : script_(std::move(script)), address_(std::move(address)) {}
  ~FakeScpiLink() override { ++script_->closed; }

  bool Send(std::string_view line, double) override {
    if (script_->lost) return false;
    script_->log.emplace_back(line);
    if (!script_->loseOn.empty() && line == script_->loseOn && --script_->loseOnCount == 0) {
      script_->lost = true;
      return true;
    }
    if (line.empty() || line.back() != '?') return true;
    auto& queue = script_->replies[std::string(line)];
    if (!queue.empty()) {
      pending_.push_back(queue.front());
      queue.pop_front();
    } else if (line == "*IDN?") {
      pending_.push_back(script_->idn);
    } else if (line == ":SYST:ERR?") {
      if (script_->errors.empty()) {
        pending_.push_back(script_->noError);
      } else {
        pending_.push_back(script_->errors.front());
        script_->errors.pop_front();
      }
    }
    return true;
  }

  std::optional<std::string> ReadLine(double timeout) override {
    if (!pending_.empty() && !script_->lost) {
      std::string line = pending_.front();
      pending_.pop_front();
      return line;
    }
    // Nothing comes: the wait takes its time, as on a real line.
    if (!script_->lost && timeout > 0.0)
      std::this_thread::sleep_for(std::chrono::duration<double>(std::min(timeout, 1.0)));
    return std::nullopt;
  }

  bool Lost() const override { return script_->lost; }
  std::string LostReason() const override { return script_->lost ? "connection reset by peer" : ""; }
  void Discard() override { pending_.clear(); }
  double SecondsPerByte() const override { return script_->secondsPerByte; }
  const std::string& Address() const override { return address_; }

 private:
  std::shared_ptr<Script> script_;
  std::string address_;
  std::deque<std::string> pending_;
};

inline TScpiOpener OpenerFor(std::shared_ptr<Script> script) {
  return [script](std::string_view address, double) {
    TLinkOpening opening;
    if (script->refuseOpen) {
      opening.problem = "connection refused";
      return opening;
    }
    ++script->opened;
    script->lost = false;
    opening.link = std::make_unique<FakeScpiLink>(script, std::string(address));
    return opening;
  };
}

}  // namespace galvo::smutest
