/*
 * Collects the names of changed files in one pending set, which Changes hands out and empties. The
 * constructor picks one of two sources: the kernel's inotify queue, read by Drain, or timed
 * rescans, compared by Poll. The value of fd decides which one serves from then on: 0 or more
 * means inotify, -1 means polling. Nothing runs between calls, so all the work happens inside
 * Changes, on the caller's thread.
 */
#include "app/dev/asset_watcher.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/core/log.h"

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#define HW_WATCH_INOTIFY 1
#endif

namespace app::dev {

namespace fs = std::filesystem;

namespace {
// The error_code form does not throw: a path that cannot be made relative gives an empty string.
std::string Relative(const fs::path& root, const fs::path& p) {
  std::error_code ec;
  return fs::relative(p, root, ec).generic_string();
}
}  // namespace

struct AssetWatcher::Impl {
  fs::path root;
  std::set<std::string> pending;
#ifdef HW_WATCH_INOTIFY
  int fd = -1;
  std::map<int, fs::path> folders;  // watch descriptor -> folder

  // fresh: a folder that came while running, whose files may have been written before its watch
  // was in place: they count as changed.
  void Watch(const fs::path& folder, bool fresh = false) {
    const uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;
    // The watch goes in before the listing, so a file written in between is caught by one or the
    // other. If both catch it, the set keeps one entry.
    const int wd = inotify_add_watch(fd, folder.c_str(), mask);
    if (wd >= 0) folders[wd] = folder;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_directory(ec))
        Watch(it->path(), fresh);
      else if (fresh)
        pending.insert(Relative(root, it->path()));
    }
  }

  void Drain() {
    alignas(inotify_event) char buf[16384];
    for (;;) {
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) return;  // EAGAIN: nothing more
      for (ssize_t at = 0; at < n;) {
        const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
        // Records vary in length because of the name behind them. Stepping on before the checks
        // lets a skipped record still move the loop forward.
        at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        auto folder = folders.find(ev->wd);
        // A length of 0 means the event carries no name, so there is no file to report.
        if (folder == folders.end() || ev->len == 0) continue;
        const fs::path p = folder->second / ev->name;
        if (ev->mask & IN_ISDIR) {
          if (ev->mask & (IN_CREATE | IN_MOVED_TO)) Watch(p, true);
          continue;
        }
        // A file being written reports IN_CREATE first and IN_CLOSE_WRITE when done: wait for it.
        if (ev->mask & IN_CREATE) continue;
        pending.insert(Relative(root, p));
      }
    }
  }
#endif
  // Polling: size and time of every file, compared twice a second.
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> seen;
  std::chrono::steady_clock::time_point lastScan{};

  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Scan() const {
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> now;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      now[Relative(root, it->path())] = {it->file_size(ec), it->last_write_time(ec)};
    }
    return now;
  }

  void Poll() {
    const auto t = std::chrono::steady_clock::now();
    // After a scan at 10.0 s, a call at 10.3 s returns without touching the disk and one at 10.5 s
    // scans again.
    if (t - lastScan < std::chrono::milliseconds(500)) return;
    lastScan = t;
    auto now = Scan();
    for (const auto& [name, stamp] : now) {
      auto old = seen.find(name);
      if (old == seen.end() || old->second != stamp) pending.insert(name);
    }
    // The loop above finds new and altered files; names only in the old scan are the removed ones.
    for (const auto& [name, stamp] : seen)
      if (!now.count(name)) pending.insert(name);
    seen = std::move(now);
  }
};

AssetWatcher::AssetWatcher(std::string root, Mode mode) : impl_(std::make_unique<Impl>()) {
  impl_->root = fs::path(root);
#ifdef HW_WATCH_INOTIFY
  if (mode == Mode::Best) impl_->fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (impl_->fd >= 0) {
    impl_->Watch(impl_->root);
    // An empty map means that not even the root could be watched. Setting fd back to -1 then sends
    // every later call to polling.
    if (!impl_->folders.empty()) return;
    close(impl_->fd);
    impl_->fd = -1;
  }
  if (mode == Mode::Best)
    engine::Log::Warning("live reload: the kernel cannot watch " + root + "; looking at the files twice a second instead");
#else
  (void)mode;
#endif
  // The first scan is the baseline: without it, the first Poll would report every existing file as
  // new.
  impl_->seen = impl_->Scan();
  impl_->lastScan = std::chrono::steady_clock::now();
}

AssetWatcher::~AssetWatcher() {
#ifdef HW_WATCH_INOTIFY
  if (impl_->fd >= 0) close(impl_->fd);
#endif
}

bool AssetWatcher::Notified() const {
#ifdef HW_WATCH_INOTIFY
  return impl_->fd >= 0;
#else
  return false;
#endif
}

std::vector<std::string> AssetWatcher::Changes() {
#ifdef HW_WATCH_INOTIFY
  if (impl_->fd >= 0)
    impl_->Drain();
  else
    impl_->Poll();
#else
  impl_->Poll();
#endif
  std::vector<std::string> out(impl_->pending.begin(), impl_->pending.end());
  impl_->pending.clear();
  return out;
}

}  // namespace app::dev
