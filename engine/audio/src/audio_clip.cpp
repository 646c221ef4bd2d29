/*
 * Reads WAV files into memory and writes 16-bit ones. Both loaders go through Decode, which takes
 * in the whole file, walks its chunks and turns the samples into floats; LoadWavFloat hands those
 * over as they are, while LoadWav converts them to the 16-bit samples of an AudioClip. A failed
 * load gives nullopt, with the reason in *error when the caller passed a pointer.
 */
#include "engine/audio/audio_clip.h"

#include <cstring>

#include "engine/core/bounded_file.h"
#include <fstream>
#include <iterator>

namespace engine {

namespace {
// Little-endian on any host. The top byte is cast first because 0x80 << 24 does not fit an int.
std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

// Reads the format and data chunks; samples as floats in [-1, 1].
bool Decode(const std::string& path, std::vector<float>& out, int& rate, int& channels, std::string* error) {
  std::string bytes;
  try {
    bytes = ReadBoundedFile(path, FileCaps::kClip, path);
  } catch (const FileReadError& e) {
    return Fail(error, e.what());
  }
  std::vector<unsigned char> d(bytes.begin(), bytes.end());
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0)
    return Fail(error, path + " is not a WAV file");
  int format = 0, bits = 0;
  channels = 0;
  rate = 0;
  const unsigned char* data = nullptr;
  size_t dataSize = 0;
  // Room for the 8-byte chunk header is checked first, so d.size() - body below cannot wrap.
  for (size_t pos = 12; pos + 8 <= d.size();) {
    const std::uint32_t size = U32(d.data() + pos + 4);
    const size_t body = pos + 8;
    if (size > d.size() - body) {
      // A writer stopped before fixing the sizes (a recording cut short): take what is there.
      if (std::memcmp(d.data() + pos, "data", 4) == 0) {
        data = d.data() + body;
        dataSize = d.size() - body;
      }
      break;
    }
    // The size checks keep the field reads inside the chunk: bits ends at byte 16, the sub-format
    // at byte 26.
    if (std::memcmp(d.data() + pos, "fmt ", 4) == 0 && size >= 16) {
      format = U16(d.data() + body);
      channels = U16(d.data() + body + 2);
      rate = static_cast<int>(U32(d.data() + body + 4));
      bits = U16(d.data() + body + 14);
      if (format == 0xFFFE && size >= 26) format = U16(d.data() + body + 24);  // extensible: the sub-format
    } else if (std::memcmp(d.data() + pos, "data", 4) == 0) {
      data = d.data() + body;
      dataSize = size;
    }
    // Chunks are padded to even length: one of 5 bytes with its body at 20 puts the next header at
    // 26.
    pos = body + size + (size & 1);
  }
  if (channels < 1 || channels > 2 || rate <= 0) return Fail(error, path + ": unsupported or missing format chunk");
  if (!data) return Fail(error, path + ": no data chunk");
  out.clear();
  if (format == 1 && bits == 16) {
    // -32768 becomes -1 and 16384 becomes 0.5; an odd last byte is dropped.
    for (size_t i = 0; i + 1 < dataSize; i += 2) out.push_back(static_cast<std::int16_t>(U16(data + i)) / 32768.0f);
  } else if (format == 1 && bits == 8) {
    // 8-bit samples are unsigned around 128: 0 becomes -1, 128 becomes 0.
    for (size_t i = 0; i < dataSize; ++i) out.push_back((static_cast<int>(data[i]) - 128) / 128.0f);
  } else if (format == 3 && bits == 32) {
    for (size_t i = 0; i + 3 < dataSize; i += 4) {
      std::uint32_t u = U32(data + i);
      float f;
      std::memcpy(&f, &u, 4);
      out.push_back(f);
    }
  } else {
    return Fail(error, path + ": only 8/16-bit PCM and 32-bit float WAV files are read");
  }
  return true;
}
}  // namespace

std::optional<std::vector<float>> LoadWavFloat(const std::string& path, int* rate, int* channels, std::string* error) {
  std::vector<float> s;
  int r = 0, c = 0;
  if (!Decode(path, s, r, c, error)) return std::nullopt;
  if (rate) *rate = r;
  if (channels) *channels = c;
  return s;
}

std::optional<AudioClip> LoadWav(const std::string& path, std::string* error) {
  std::vector<float> s;
  AudioClip clip;
  if (!Decode(path, s, clip.sampleRate, clip.channels, error)) return std::nullopt;
  clip.samples.reserve(s.size());
  for (float f : s) {
    // Float files may go beyond [-1, 1], and converting an out-of-range float to int16 is
    // undefined. The cast cuts towards zero: 0.5 gives 16383.
    float c = f < -1 ? -1 : (f > 1 ? 1 : f);
    clip.samples.push_back(static_cast<std::int16_t>(c * 32767.0f));
  }
  return clip;
}

bool WriteWav(const std::string& path, const AudioClip& clip) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
  auto u16 = [&](std::uint16_t v) { out.put(static_cast<char>(v & 0xff)); out.put(static_cast<char>(v >> 8)); };
  const std::uint32_t bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  out.write("RIFF", 4);
  // The size counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
  // header, then the samples. 100 mono samples give 236.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(clip.channels));
  u32(static_cast<std::uint32_t>(clip.sampleRate));
  u32(static_cast<std::uint32_t>(clip.sampleRate * clip.channels * 2));
  u16(static_cast<std::uint16_t>(clip.channels * 2));
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (std::int16_t s : clip.samples) u16(static_cast<std::uint16_t>(s));
  return static_cast<bool>(out);
}

}  // namespace engine
