#include "engine/settings/settings_store.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_file.h"
#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

SettingsStore::SettingsStore(std::string dataDir) : path_((fs::path(dataDir) / "settings.json").string()) { Load(); }

std::string SettingsStore::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "heelwalker").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "heelwalker").string();
  return (fs::current_path() / ".heelwalker").string();
}

namespace {

// "settings.json.tmp-<pid>-XXXXXX": each write has a file of its own, so two processes never
// truncate each other's half-written file. The pid lets a later start sweep what a killed
// process left behind.
std::string TempPrefix(const std::string& path) { return fs::path(path).filename().string() + ".tmp-"; }

void RemoveStaleTemporaries(const std::string& path) {
  std::error_code ec;
  fs::path folder = fs::path(path).parent_path();
  const std::string prefix = TempPrefix(path);
  const std::string badPrefix = TempPrefix(path + ".bad");
  const std::string legacy = fs::path(path).filename().string() + ".tmp";
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name == legacy) {
      fs::remove(it->path(), ec);
      continue;
    }
    const bool bad = name.rfind(badPrefix, 0) == 0;
    if (!bad && name.rfind(prefix, 0) != 0) continue;
#ifndef __EMSCRIPTEN__
    // A live process (this one, or another game saving right now) may still rename it.
    long pid = std::strtol(name.c_str() + (bad ? badPrefix : prefix).size(), nullptr, 10);
    if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
#endif
    fs::remove(it->path(), ec);
  }
}

}  // namespace

void SettingsStore::Load() {
  std::error_code ec;
  RemoveStaleTemporaries(path_);
  if (!fs::exists(fs::symlink_status(path_, ec)) ) return;
  std::string text, problem;
  try {
    // Only a regular file, and a small one: a FIFO would block start-up, /dev/zero never ends.
    text = ReadBoundedFile(path_, FileCaps::kSettings, path_);
    original_ = text;
    originalRead_ = true;
  } catch (const FileReadError& e) {
    problem = std::string("cannot be read (") + e.what() + ")";
  }
  if (problem.empty()) {
    try {
      auto doc = nlohmann::json::parse(text);
      if (!doc.is_object()) throw std::runtime_error("not a JSON object");
      std::string bad;
      for (auto& [k, v] : doc.items()) {
        // Read as signed, an unsigned number above INT64_MAX would wrap into range.
        bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= INT32_MAX
                                           : v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN &&
                                                 v.get<std::int64_t>() <= INT32_MAX;
        if (!fits) {
          // One bad value costs only its own key.
          badKeys_.insert(k);
          bad += (bad.empty() ? "\"" : ", \"") + k + "\"";
          continue;
        }
        values_[k] = v.get<int>();
      }
      if (bad.empty()) return;
      badFile_ = true;
      Log::Warning("settings file " + path_ + ": " + bad + (badKeys_.size() == 1 ? " is" : " are") +
                   " not a 32-bit integer: using the default there; the file is kept as " + path_ + ".bad at the next save");
      return;
    } catch (const std::exception& e) {
      problem = std::string("cannot be parsed (") + e.what() + ")";
    }
  }
  badFile_ = true;
  readError_ = "settings file " + path_ + " " + problem;
  Log::Warning(readError_ + ": using defaults; it is kept as " + path_ + ".bad at the next save");
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

int SettingsStore::ReadInt(std::string_view key, int defaultValue) const {
  if (!readError_.empty()) throw SettingsReadError(readError_);
  if (badKeys_.count(key)) throw SettingsReadError("settings file " + path_ + ": \"" + std::string(key) + "\" is not a 32-bit integer");
  return GetInt(key, defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::SetInt(std::string_view key, int value) {
  values_[std::string(key)] = value;
  Save();
}

namespace {

// Writes a temporary file in the target's folder, flushes it to disk, then renames it over the
// target: a crash at any point leaves the old or the new file, never a partial one.
bool WriteWhole(const fs::path& target, const std::string& text, std::string* error) {
  std::string tmp = (target.parent_path() / TempPrefix(target.string())).string() + std::to_string(::getpid()) + "-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    *error = "cannot write " + tmp + ": " + std::strerror(errno);
    return false;
  }
  ::fchmod(fd, 0644);
  const char* p = text.data();
  size_t left = text.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(tmp.c_str(), target.c_str()) != 0) {
    *error = "cannot save settings to " + target.string() + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

void SettingsStore::Save() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::path file(path_);
  fs::create_directories(file.parent_path(), ec);
  // A settings.json that is a link to a regular file is written through: the link stays.
  fs::path target = file;
  if (fs::is_symlink(file, ec)) {
    fs::path resolved = fs::canonical(file, ec);
    if (!ec && fs::is_regular_file(resolved, ec)) {
      target = resolved;
    } else if (!linkReplacedSaid_) {
      linkReplacedSaid_ = true;
      Log::Warning("settings file " + path_ + " is a link to no regular file: it is replaced by a plain file");
    }
  }
  if (badFile_) {
    std::string error;
    if (originalRead_) {
      // The player's file as this process read it: another process that read the same file and
      // saved first has already put its good file in place, which must not become the .bad copy.
      if (!WriteWhole(fs::path(path_ + ".bad"), original_, &error)) Log::Warning(error);
    } else {
      fs::rename(file, fs::path(path_ + ".bad"), ec);
    }
    badFile_ = false;
    original_.clear();
    // The new file holds only what could be read; the bad values stay in the .bad copy.
    badKeys_.clear();
    readError_.clear();
  }
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [k, v] : values_) doc[k] = v;
  std::string error;
  if (!WriteWhole(target, doc.dump(2) + "\n", &error)) Log::Warning(error);
}

}  // namespace engine
