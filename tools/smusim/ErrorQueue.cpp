#include "ErrorQueue.h"

#include <array>
#include <utility>

namespace galvo::smusim {
namespace {

constexpr std::size_t kQueueLength = 30;
constexpr int kOverflow = -350;

struct TKnownError {
  int code;
  const char* text;
};

// SCPI's standard texts and the 2400's own (its manual's appendix B).
constexpr std::array kKnownErrors{
    TKnownError{-100, "Command error"},
    TKnownError{-102, "Syntax error"},
    TKnownError{-104, "Data type error"},
    TKnownError{-108, "Parameter not allowed"},
    TKnownError{-109, "Missing parameter"},
    TKnownError{-113, "Undefined header"},
    TKnownError{-114, "Header suffix out of range"},
    TKnownError{-120, "Numeric data error"},
    TKnownError{-141, "Invalid character data"},
    TKnownError{-150, "String data error"},
    TKnownError{-200, "Execution error"},
    TKnownError{-213, "Init ignored"},
    TKnownError{-221, "Settings conflict"},
    TKnownError{-230, "Data corrupt or stale"},
    TKnownError{-222, "Parameter data out of range"},
    TKnownError{-223, "Too much data"},
    TKnownError{-224, "Illegal parameter value"},
    TKnownError{-350, "Queue overflow"},
    TKnownError{-363, "Input buffer overrun"},
    TKnownError{-410, "Query INTERRUPTED"},
    TKnownError{-420, "Query UNTERMINATED"},
    TKnownError{800, "Illegal with storage active"},
    TKnownError{802, "OUTPUT blocked by output enable"},
    TKnownError{803, "Not permitted with OUTPUT off"},
    TKnownError{822, "Too small for sense range"},
    TKnownError{824, "Cannot exceed compliance range"},
    TKnownError{830, "Invalid with INF ARM:COUNT"},
};

int EventBitOf(int code) {
  if (code <= -100 && code > -200) return 32;
  if (code <= -200 && code > -300) return 16;
  if (code <= -300 && code > -400) return 8;
  if (code <= -400 && code > -500) return 4;
  return code > 0 ? 16 : 0;
}

}  // namespace

std::string ErrorText(int code) {
  for (const TKnownError& known : kKnownErrors) {
    if (known.code == code) return known.text;
  }
  return "Device-dependent error";
}

void ErrorQueue::Push(int code) { Push(code, ErrorText(code)); }

void ErrorQueue::Push(int code, std::string text) {
  eventBits_ |= EventBitOf(code);
  if (errors_.size() >= kQueueLength) {
    errors_.back() = TError{kOverflow, ErrorText(kOverflow)};
    return;
  }
  errors_.push_back(TError{code, std::move(text)});
}

std::string ErrorQueue::Format(const TError& error) const {
  const char* sign = style_ == ErrorStyle::Signed && error.code >= 0 ? "+" : "";
  return sign + std::to_string(error.code) + ",\"" + error.text + "\"";
}

std::string ErrorQueue::Next() {
  if (errors_.empty()) return Format(TError{0, "No error"});
  TError oldest = std::move(errors_.front());
  errors_.pop_front();
  return Format(oldest);
}

std::string ErrorQueue::All() {
  if (errors_.empty()) return Next();
  std::string all;
  while (!errors_.empty()) {
    if (!all.empty()) all += ',';
    all += Next();
  }
  return all;
}

int ErrorQueue::TakeEventBits() { return std::exchange(eventBits_, 0); }

}  // namespace galvo::smusim
