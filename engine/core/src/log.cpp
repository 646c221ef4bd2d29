#include "engine/core/log.h"

#include <cstdio>
#include <string>

#include "engine/core/engine.h"

namespace engine::Log {

namespace {
// The log is the one process-wide service: lines may come before an engine exists (command line).
struct LogState {
  Sink sink;
  bool echo = true;
};
LogState& State() {
  static LogState state;
  return state;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

void Write(LogLevel level, std::string_view line) {
  std::string text = std::string(Prefix(level)) + std::string(line);
  auto& s = State();
  if (s.echo) {
    // Written by length: a NUL byte in a line (a name from a file) must not cut it short.
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    text.pop_back();
  }
  if (Engine* e = Engine::TryCurrent()) e->frameRecord().log.push_back(text);
  if (s.sink) s.sink(level, line);
}

void Info(std::string_view line) { Write(LogLevel::Info, line); }
void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Error(std::string_view line) { Write(LogLevel::Error, line); }

Sink SetSink(Sink sink) {
  Sink old = std::move(State().sink);
  State().sink = std::move(sink);
  return old;
}

void SetEcho(bool echo) { State().echo = echo; }

}  // namespace engine::Log
