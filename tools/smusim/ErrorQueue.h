#pragma once
// The instrument's error queue: first in, first out, of bounded length (the
// last place holds -350 "Queue overflow" once it is full, as SCPI has it).
// Each error also sets its event bit for *ESR?.

#include <deque>
#include <string>

namespace galvo::smusim {

// How the two families spell an entry: the 2400 writes "0" and "-113", the
// B2900 signs every number ("+0", "-113", "+800").
enum class ErrorStyle { Plain, Signed };

struct TError {
  int code = 0;
  std::string text;
};

class ErrorQueue {
 public:
  explicit ErrorQueue(ErrorStyle style) : style_(style) {}

  // With the manual's text for `code`.
  void Push(int code);
  void Push(int code, std::string text);

  // The oldest entry, removed, formatted as :SYSTem:ERRor? answers it.
  std::string Next();
  // Every entry, oldest first, comma-separated (or the empty-queue answer).
  std::string All();
  int Count() const { return static_cast<int>(errors_.size()); }
  void Clear() { errors_.clear(); }

  // The *ESR? bits the errors have set since the last read: 32 command
  // error, 16 execution error, 8 device-dependent, 4 query error.
  int TakeEventBits();
  int EventBits() const { return eventBits_; }

 private:
  std::string Format(const TError& error) const;

  ErrorStyle style_;
  std::deque<TError> errors_;
  int eventBits_ = 0;
};

std::string ErrorText(int code);

}  // namespace galvo::smusim
