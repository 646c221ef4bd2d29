/*
 * Rasterises a TrueType font into glyph atlases and lays text out as textured quads. Layout and
 * MeasureLine decode the UTF-8 text, take the atlas for the nearest suitable size from AtlasFor,
 * and scale its metrics by k to the size asked for. Atlases are built on first use and then kept,
 * so the first text of a new size step costs more than later ones.
 */
#include "font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {

namespace {
constexpr int kFirst = 32, kCount = 224;  // printable ASCII and Latin-1
// Must stay ascending: AtlasFor takes the first step that is large enough.
constexpr int kSteps[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};

// Two- and three-byte sequences are decoded, so C3 A9 gives (3 << 6) | 0x29 = 233, é. A four-byte
// sequence becomes a single '?', and a stray or cut-off byte becomes '?' and advances by one, so
// the loop always ends.
std::vector<int> DecodeUtf8(const std::string& s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int cp = '?', len = 1;
    if (c < 0x80) cp = c;
    else if ((c >> 5) == 6 && i + 1 < s.size()) { cp = ((c & 0x1f) << 6) | (s[i + 1] & 0x3f); len = 2; }
    else if ((c >> 4) == 14 && i + 2 < s.size()) { cp = ((c & 0x0f) << 12) | ((s[i + 1] & 0x3f) << 6) | (s[i + 2] & 0x3f); len = 3; }
    else if ((c >> 3) == 30 && i + 3 < s.size()) { cp = '?'; len = 4; }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}
// Characters outside the packed range share the glyph of '?', which keeps the index inside the
// table.
int GlyphIndex(int cp) { return (cp >= kFirst && cp < kFirst + kCount) ? cp - kFirst : '?' - kFirst; }
const stbtt_packedchar& Packed(const FontAtlas& a, int cp) {
  return reinterpret_cast<const stbtt_packedchar*>(a.packed.data())[GlyphIndex(cp)];
}
}  // namespace

// Falls back to the regular face when the bold file cannot be opened. The regular path is returned
// unchecked; the constructor throws if it cannot be read.
std::string Font::DefaultPath(bool bold) {
  const char* dir = "/usr/share/fonts/truetype/dejavu/";
  std::string p = std::string(dir) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  if (std::ifstream(p).good()) return p;
  return std::string(dir) + "DejaVuSans.ttf";
}

Font::Font(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the font " + path);
  ttf_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (ttf_.empty() || !stbtt_InitFont(&info, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0)))
    throw std::runtime_error("not a TrueType font: " + path);
}

// Rounds up to a step so that glyphs are normally shrunk, not enlarged: 18 pixels uses the 20
// atlas at k = 0.9. Above 128 the largest atlas is stretched. The map holds pointers, so a
// returned reference stays valid as other sizes are added.
FontAtlas& Font::AtlasFor(float pixelSize) {
  int step = kSteps[std::size(kSteps) - 1];
  for (int s : kSteps)
    if (static_cast<float>(s) >= pixelSize) { step = s; break; }
  auto it = atlases_.find(step);
  if (it != atlases_.end()) return *it->second;
  auto a = std::make_unique<FontAtlas>();
  a->pixelSize = step;
  a->packed.resize(sizeof(stbtt_packedchar) * kCount);
  // Doubles the side until all glyphs fit, starting each try with a cleared bitmap; 4096 is the
  // last size tried before giving up.
  for (int side = 256;; side *= 2) {
    a->width = a->height = side;
    a->alpha.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, a->alpha.data(), side, side, 0, 1, nullptr)) throw std::runtime_error("font packing failed");
    int ok = stbtt_PackFontRange(&pc, ttf_.data(), 0, static_cast<float>(step), kFirst, kCount,
                                 reinterpret_cast<stbtt_packedchar*>(a->packed.data()));
    stbtt_PackEnd(&pc);
    if (ok) break;
    if (side >= 4096) throw std::runtime_error("font atlas too large");
  }
  stbtt_fontinfo info;
  stbtt_InitFont(&info, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0));
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(step));
  a->ascent = static_cast<float>(asc) * scale;
  a->descent = static_cast<float>(desc) * scale;
  a->lineGap = static_cast<float>(gap) * scale;
  FontAtlas& ref = *a;
  atlases_[step] = std::move(a);
  return ref;
}

float Font::MeasureLine(const std::string& utf8, float pixelSize) {
  FontAtlas& a = AtlasFor(pixelSize);
  const float k = pixelSize / static_cast<float>(a.pixelSize);
  float w = 0;
  for (int cp : DecodeUtf8(utf8)) w += Packed(a, cp).xadvance * k;
  return w;
}

// Coordinates are in pixels with y downwards. For a size of 0 or less the quads are emptied and
// atlasOut is left unwritten, so callers should not rely on it then.
void Font::Layout(const std::string& utf8, float pixelSize, const Rect& r, TextAnchor align, bool wrap,
                  FontAtlas** atlasOut, std::vector<GlyphQuad>& quads) {
  quads.clear();
  if (pixelSize <= 0) return;
  FontAtlas& a = AtlasFor(pixelSize);
  if (atlasOut) *atlasOut = &a;
  const float k = pixelSize / static_cast<float>(a.pixelSize);
  auto advance = [&](int cp) { return Packed(a, cp).xadvance * k; };

  // Break into lines: explicit newlines, then (with wrap) at the last space that fits.
  std::vector<std::vector<int>> lines(1);
  std::vector<int> cps = DecodeUtf8(utf8);
  for (size_t i = 0; i < cps.size(); ++i) {
    if (cps[i] == '\n') { lines.emplace_back(); continue; }
    if (cps[i] == '\r') continue;
    lines.back().push_back(cps[i]);
    if (!wrap) continue;
    float w = 0;
    for (int c : lines.back()) w += advance(c);
    // The line is measured again after each glyph. When "ab cd" overflows at d, the search back
    // finds the space at 2: "ab" stays and "cd" starts the next line, its leading space removed.
    // Without a space only the last glyph moves down. Stopping before index 0 means a cut never
    // leaves an empty line behind.
    if (w > r.width && lines.back().size() > 1) {
      std::vector<int>& line = lines.back();
      size_t cut = line.size() - 1;  // at least one glyph per line
      for (size_t j = line.size() - 1; j > 0; --j)
        if (line[j] == ' ') { cut = j; break; }
      std::vector<int> rest(line.begin() + static_cast<long>(cut), line.end());
      line.resize(cut);
      while (!rest.empty() && rest.front() == ' ') rest.erase(rest.begin());
      lines.push_back(std::move(rest));
    }
  }
  // The font's descent is negative, so subtracting it adds height. The text height leaves out the
  // gap after the last line, which would otherwise push centred and bottom-aligned text up.
  const float lineHeight = (a.ascent - a.descent + a.lineGap) * k;
  const float textHeight = lineHeight * static_cast<float>(lines.size()) - a.lineGap * k;
  // Relies on TextAnchor running row by row, three columns each: value 5 gives column 2 and row 1,
  // the right edge at mid-height.
  const int col = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
  float top = r.y;
  if (row == 1) top = r.y + (r.height - textHeight) * 0.5f;
  if (row == 2) top = r.y + r.height - textHeight;
  for (size_t li = 0; li < lines.size(); ++li) {
    float w = 0;
    for (int c : lines[li]) w += advance(c);
    float x = r.x;
    if (col == 1) x = r.x + (r.width - w) * 0.5f;
    if (col == 2) x = r.x + r.width - w;
    const float baseline = top + a.ascent * k + lineHeight * static_cast<float>(li);
    for (int c : lines[li]) {
      const stbtt_packedchar& p = Packed(a, c);
      // Glyphs without ink, such as the space, give no quad but still move the pen.
      if (p.x1 > p.x0) {
        GlyphQuad q;
        // Only the drawn position is rounded to a whole pixel; x keeps its fraction, so rounding
        // errors do not add up along the line.
        q.x0 = std::round(x) + p.xoff * k;
        q.y0 = std::round(baseline) + p.yoff * k;
        q.x1 = std::round(x) + p.xoff2 * k;
        q.y1 = std::round(baseline) + p.yoff2 * k;
        q.u0 = static_cast<float>(p.x0) / static_cast<float>(a.width);
        q.v0 = static_cast<float>(p.y0) / static_cast<float>(a.height);
        q.u1 = static_cast<float>(p.x1) / static_cast<float>(a.width);
        q.v1 = static_cast<float>(p.y1) / static_cast<float>(a.height);
        quads.push_back(q);
      }
      x += p.xadvance * k;
    }
  }
}

}  // namespace engine
