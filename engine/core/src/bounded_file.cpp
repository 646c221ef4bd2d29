#include "engine/core/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string Bytes(std::uintmax_t n) {
  if (n % (1u << 20) == 0) return std::to_string(n >> 20) + " MiB";
  return std::to_string(n) + " bytes";
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};
}  // namespace

std::string ReadBoundedFile(const std::string& path, std::uintmax_t cap, const std::string& name) {
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    const int err = errno;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw FileReadError(name + ": is a folder, not a file (" + path + ")");
    throw FileReadError(name + ": cannot open the file (" + path + "): " + std::strerror(err));
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throw FileReadError(name + ": cannot read the file (" + path + ")");
  if (S_ISDIR(st.st_mode)) throw FileReadError(name + ": is a folder, not a file (" + path + ")");
  if (!S_ISREG(st.st_mode)) throw FileReadError(name + ": is not a regular file (" + path + ")");
  if (static_cast<std::uintmax_t>(st.st_size) > cap)
    throw FileReadError(name + ": is larger than " + Bytes(cap) + " (" + path + ")");
  // Back to blocking reads; a regular file never waits.
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  std::string out;
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  for (;;) {
    if (got == out.size()) {
      if (out.size() > cap) throw FileReadError(name + ": is larger than " + Bytes(cap) + " (" + path + ")");
      // The file may have grown since fstat: read on, within the cap.
      out.resize(std::min<std::uintmax_t>(cap + 1, out.size() + 65536));
      if (got == out.size()) break;
    }
    ssize_t n = ::read(fd.get(), out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileReadError(name + ": cannot read the file (" + path + "): " + std::strerror(errno));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  if (out.size() > cap) throw FileReadError(name + ": is larger than " + Bytes(cap) + " (" + path + ")");
  return out;
}

std::string ConfinedAssetPath(const std::string& assetsDir, const std::string& relative) {
  const fs::path rel(relative);
  if (relative.empty()) throw FileReadError("\"\": an empty file name");
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
    throw FileReadError(relative + ": a path outside the assets folder (give it relative to " + assetsDir + ")");
  for (const fs::path& part : rel.lexically_normal())
    if (part == "..") throw FileReadError(relative + ": a path outside the assets folder (" + assetsDir + ")");
  // Links inside the folder are followed: they are the folder owner's doing (a folder made of
  // links to the shipped assets), not a scene's.
  return (fs::path(assetsDir) / rel.lexically_normal()).string();
}

}  // namespace engine
