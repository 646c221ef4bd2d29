// Reading outside files with bounds: only regular files (a FIFO would block start-up, a device
// such as /dev/zero never ends), at most a cap of bytes a kind of file, and, for the files a scene
// names, only inside the assets folder. Every refusal is a FileReadError whose message names the
// file. The caps are listed in docs/reliability.md.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {

class FileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Largest file of each kind that is read.
namespace FileCaps {
inline constexpr std::uintmax_t kJson = 16u << 20;      // scenes, templates, the build list
inline constexpr std::uintmax_t kClip = 32u << 20;      // WAV sound clips
inline constexpr std::uintmax_t kImage = 16u << 20;     // texture images
inline constexpr std::uintmax_t kTimeline = 16u << 20;  // input timelines and solutions
inline constexpr std::uintmax_t kSettings = 1u << 20;   // settings.json
}  // namespace FileCaps

// The whole file, or FileReadError ("<name>: is not a regular file", "... is larger than N
// bytes", "cannot open ...", "cannot read ..."). name is what the message calls the file.
std::string ReadBoundedFile(const std::string& path, std::uintmax_t cap, const std::string& name);

// The full path of a file a scene names, relative to the assets folder; FileReadError when it is
// absolute or its ".." parts lead outside the folder. Links inside the folder are followed.
std::string ConfinedAssetPath(const std::string& assetsDir, const std::string& relative);

}  // namespace engine
