#pragma once
// Switches the C library and the C++ global locale to a locale whose decimal
// separator is a comma, when one is installed, and restores both afterwards.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <stdexcept>
#include <string>
#include <string_view>

namespace galvo::testing {

class CommaLocale {
 public:
  CommaLocale() : previous_(std::setlocale(LC_ALL, nullptr)), previousGlobal_(std::locale()) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de_DE@euro", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (!std::setlocale(LC_ALL, name) || std::localeconv()->decimal_point[0] != ',') continue;
      try {
        std::locale::global(std::locale(name));
      } catch (const std::runtime_error&) {
        continue;
      }
      active_ = true;
      return;
    }
    std::setlocale(LC_ALL, previous_.c_str());
  }
  ~CommaLocale() {
    std::locale::global(previousGlobal_);
    std::setlocale(LC_ALL, previous_.c_str());
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool active() const { return active_; }

 private:
  std::string previous_;
  std::locale previousGlobal_;
  bool active_ = false;
};

// CI (the variable CI set, and not to "0" or "false") installs de_DE.UTF-8
// (scripts/bootstrap.sh), so there a missing locale is a fault of the
// machine, not a reason to skip.
inline bool LocalesAreRequired() {
  const char* ci = std::getenv("CI");
  if (ci == nullptr) return false;
  const std::string_view value(ci);
  return !value.empty() && value != "0" && value != "false";
}

}  // namespace galvo::testing

// Ends a test that needs a locale with a decimal comma when none could be
// chosen: skipped on a developer's machine without one, failed under CI.
#define GALVO_REQUIRE_COMMA_LOCALE(locale)                                                   \
  do {                                                                                       \
    if (!(locale).active()) {                                                                \
      if (::galvo::testing::LocalesAreRequired()) {                                          \
        FAIL() << "no locale with a decimal comma is installed (scripts/bootstrap.sh makes " \
                  "de_DE.UTF-8)";                                                            \
      }                                                                                      \
      GTEST_SKIP() << "no locale with a decimal comma is installed";                         \
    }                                                                                        \
  } while (false)
