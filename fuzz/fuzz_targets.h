// The fuzz targets' bodies, one a kind of outside input. Each takes the bytes of one input and
// returns 0; a fault shows as a crash, a sanitizer report or a trap. The libFuzzer mains under
// fuzz/ call them, and the regression tests replay every saved crash through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

int SceneLoader(const std::uint8_t* data, std::size_t size);
int SceneFrames(const std::uint8_t* data, std::size_t size);
int SceneMutations(const std::uint8_t* data, std::size_t size);
int InputTimeline(const std::uint8_t* data, std::size_t size);
int SettingsFile(const std::uint8_t* data, std::size_t size);
int CommandLine(const std::uint8_t* data, std::size_t size);

// By target name ("scene_loader", ...); nullptr for an unknown one.
using Target = int (*)(const std::uint8_t*, std::size_t);
Target FindTarget(const std::string& name);

}  // namespace fuzz
