#include "engine/core/repeated_errors.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {
std::string CountLine(const std::string& line, std::int64_t n) {
  return line + ": " + std::to_string(n) + (n == 1 ? " more time" : " more times");
}
}  // namespace

void RepeatedErrors::Report(const std::string& line) {
  auto it = repeats_.find(line);
  if (it == repeats_.end()) {
    if (repeats_.size() < kMaxLines) repeats_.emplace(line, 0);
    Log::Error(line);
    return;
  }
  if (++it->second >= kReportEvery) {
    Log::Error(CountLine(line, it->second));
    it->second = 0;
  }
}

void RepeatedErrors::Flush() {
  // Lines in a fixed order, so that a run's log does not depend on the hash map's.
  std::vector<std::pair<std::string, std::int64_t>> counted;
  for (auto& [line, n] : repeats_)
    if (n > 0) counted.emplace_back(line, n);
  repeats_.clear();
  std::sort(counted.begin(), counted.end());
  for (auto& [line, n] : counted) Log::Error(CountLine(line, n));
}

}  // namespace engine
