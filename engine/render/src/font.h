// Font: a TrueType face (DejaVu Sans from Debian's fonts-dejavu-core) rasterised with
// stb_truetype into one alpha atlas per size step; Layout turns a string into glyph quads placed
// in a pixel rectangle (top-left origin) with an alignment and optional word wrap.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/gui.h"

namespace engine {

struct GlyphQuad {
  float x0, y0, x1, y1;  // pixels, top-left origin
  float u0, v0, u1, v1;
};

struct FontAtlas {
  int pixelSize = 0;
  int width = 0, height = 0;
  std::vector<unsigned char> alpha;  // width × height, top row first
  std::vector<unsigned char> packed; // stbtt_packedchar for codepoints 32..255
  float ascent = 0, descent = 0, lineGap = 0;
};

class Font {
 public:
  // The face at path; throws std::runtime_error when it cannot be read.
  explicit Font(const std::string& path);
  // DejaVu Sans (bold or regular) from the system's font folder.
  static std::string DefaultPath(bool bold);

  // Atlas for a size in pixels (a size step at or above it; quads are scaled down to the size).
  FontAtlas& AtlasFor(float pixelSize);
  // Replaces quads by the glyphs of utf8 laid out in rectTopLeft (the caller's list is reused).
  void Layout(const std::string& utf8, float pixelSize, const Rect& rectTopLeft, TextAnchor align, bool wrap,
              FontAtlas** atlasOut, std::vector<GlyphQuad>& quads);
  // Width in pixels of one line of text.
  float MeasureLine(const std::string& utf8, float pixelSize);

 private:
  std::vector<unsigned char> ttf_;
  std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

}  // namespace engine
