#pragma once
// Points an environment variable elsewhere for the life of the object, so
// a driver the registry makes keeps its files in the test's directory.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace galvo::testing {

class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const std::filesystem::path& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvironmentVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace galvo::testing
