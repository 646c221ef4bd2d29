// The engine log: info, warning and error lines. Lines go to stderr and to the running engine's
// per-frame record (the headless trace), and tests can capture them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(LogLevel level, std::string_view line);

// A sink sees every line after it is formatted; one sink at a time (tests, the trace). Returns the old one.
using Sink = std::function<void(LogLevel, std::string_view)>;
Sink SetSink(Sink sink);
// When false, lines are not echoed to stderr (the sink still sees them).
void SetEcho(bool echo);
}  // namespace Log

}  // namespace engine
