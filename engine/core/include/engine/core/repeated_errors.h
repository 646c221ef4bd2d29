// RepeatedErrors: keeps an error that recurs every frame (a hook meeting the same missing
// reference 60 times a second) to one log line, then a count. The first time a line is reported it
// is logged; the same line again is only counted, and the count is logged as one line when the
// scene that produced it goes (Flush, at a scene load and at the engine's end) or once it reaches
// kReportEvery, so a long run still shows the fault is going on.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

class RepeatedErrors {
 public:
  static constexpr std::int64_t kReportEvery = 3600;  // a minute of frames at 60 a second
  static constexpr std::size_t kMaxLines = 1024;      // distinct lines counted; more are logged as they come

  // Logs the line as an error the first time; counts it afterwards.
  void Report(const std::string& line);
  // Logs "<line>: N more times" for every counted line, and forgets them.
  void Flush();

 private:
  std::unordered_map<std::string, std::int64_t> repeats_;
};

}  // namespace engine
