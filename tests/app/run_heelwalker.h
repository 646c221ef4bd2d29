// Runs the real heelwalker executable (or a script around it) the way users and CI do, and
// reads back what the shipped build list holds.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace apptest {

struct Outcome {
  int code;
  std::string output;  // stdout and stderr
};

// Runs a shell command line with stderr joined to stdout.
inline Outcome Run(const std::string& command) {
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

inline Outcome Heelwalker(const std::string& args, const std::string& env = "") {
  return Run(env + (env.empty() ? "" : " ") + HW_GAME_BINARY + " " + args);
}

inline std::string SourceDir() {
  const char* d = std::getenv("HW_SOURCE_DIR");
  return d ? d : ".";
}

// The shipped build list's scene files, index by index.
inline std::vector<std::string> ShippedBuildList() {
  std::ifstream in(SourceDir() + "/assets/build.json");
  nlohmann::json j = nlohmann::json::parse(in);
  return j["scenes"].get<std::vector<std::string>>();
}

// The trace's lines, parsed.
inline std::vector<nlohmann::json> TraceLines(const std::string& text) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

}  // namespace apptest
