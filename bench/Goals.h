#pragma once
// A benchmark's goals: each is printed with the figure measured against it
// and "met" or "short", so a benchmark run can fail, as one row of a
// Markdown table (program, goal, figure with its spread, verdict) that
// scripts/bench.sh gathers into the README's table. The rows are kept and
// printed again together when the program ends, after the benchmark's own
// table.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace galvo::bench {

// Least, median and greatest of a figure measured several times.
struct Spread {
  double min = 0, median = 0, max = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {values.front(), median, values.back()};
}

enum class Bound { AtMost, Below, AtLeast };

inline std::vector<std::string>& GoalRows() {
  static std::vector<std::string> rows;
  return rows;
}

// `figure` is what the goal judges (the median of `spread`, or a ratio of
// totals); the spread is shown beside it.
inline bool ReportGoal(const std::string& program, const std::string& goal, Bound bound, double limit, double figure,
                       const Spread& spread, const char* format = "%.3f") {
  const bool met = bound == Bound::AtMost ? figure <= limit : bound == Bound::Below ? figure < limit : figure >= limit;
  const char* sign = bound == Bound::AtMost ? "<=" : bound == Bound::Below ? "<" : ">=";
  const auto text = [format](double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    return std::string(buffer);
  };
  const std::string row = "| `" + program + "` | " + goal + " " + sign + " " + text(limit) + " | " + text(figure) +
                          " (" + text(spread.min) + " / " + text(spread.median) + " / " + text(spread.max) + ") | " +
                          (met ? "met" : "short") + " |";
  std::printf("%s\n", row.c_str());
  std::fflush(stdout);
  GoalRows().push_back(row);
  return met;
}

// A figure with no goal of its own, in the same table; its verdict is "-".
inline void ReportFigure(const std::string& program, const std::string& what, const std::string& figure) {
  const std::string row = "| `" + program + "` | " + what + " | " + figure + " | - |";
  std::printf("%s\n", row.c_str());
  std::fflush(stdout);
  GoalRows().push_back(row);
}

// Prints the rows together; 1 when a goal is short (the program's exit
// status), 0 otherwise.
inline int PrintGoals() {
  if (GoalRows().empty()) return 0;
  std::printf("\nGoals (figure, then min / median / max):\n");
  int status = 0;
  for (const std::string& row : GoalRows()) {
    std::printf("%s\n", row.c_str());
    if (row.ends_with("| short |")) status = 1;
  }
  std::fflush(stdout);
  return status;
}

}  // namespace galvo::bench
