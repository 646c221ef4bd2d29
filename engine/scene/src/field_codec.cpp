/*
 * Turns JSON values into typed field values, checking the JSON type before converting so that
 * errors carry the place held in ctx. Every reader relies on ctx.Fail not returning: the code
 * after a check assumes it held, and some functions end in Fail with no return value. Vectors,
 * rotations and colour arrays go through ReadFloats, whose numbers, like single floats, pass
 * ReadFiniteFloat, so the range rule lives in one place. Describe words what was found, and
 * DidYouMean supplies a hint for a misspelt name.
 */
#include "engine/scene/field_codec.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <limits>

namespace engine::codec {

// Returns the nearest candidate as a phrase with a leading space, or an empty string when none is
// near enough. Case is ignored for ASCII letters only. The limit grows with the name: "mas" may be
// 1 edit away (3 / 3), a nine-letter name 3. On a tie the earlier candidate stays.
std::string DidYouMean(const std::string& name, const std::vector<std::string>& candidates) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
  };
  const std::string a = lower(name);
  // The length cap bounds the work, which grows with the product of both lengths for each
  // candidate.
  if (a.empty() || a.size() > 64) return "";
  size_t best = std::string::npos;
  const std::string* found = nullptr;
  for (const std::string& candidate : candidates) {
    const std::string b = lower(candidate);
    // Edit distance (insert, delete, change, or swap two neighbours), row by row.
    std::vector<size_t> prev2(b.size() + 1), prev(b.size() + 1), row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
      row[0] = i;
      for (size_t j = 1; j <= b.size(); ++j) {
        row[j] = std::min({prev[j] + 1, row[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        // A swap of neighbours costs one edit instead of two, counted from the row two back: "tga"
        // against "tag" gives 1. The i > 1 and j > 1 tests keep the indices from going below zero.
        if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], prev2[j - 2] + 1);
      }
      prev2 = prev;
      prev = row;
    }
    if (prev[b.size()] < best) {
      best = prev[b.size()];
      found = &candidate;
    }
  }
  // A slip, not another word: at most a third of the name, and at least one letter in common.
  if (!found || best > std::max<size_t>(1, a.size() / 3)) return "";
  return " did you mean " + *found + "?";
}

void ReadAssetName(std::string& out, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected a file name, got " + Describe(j));
  const std::string name = j.get<std::string>();
  if (!name.empty()) {
    const std::filesystem::path p(name);
    // A root name or root directory is tested apart from is_absolute because on Windows "C:x" and
    // "/x" each have one without being absolute.
    bool outside = p.is_absolute() || p.has_root_name() || p.has_root_directory();
    // Normalising first lets inner ".." cancel out: "a/../b" becomes "b" and passes, while
    // "a/../../b" becomes "../b" and is refused. The test works on the text alone, so the file
    // need not exist.
    for (const auto& part : p.lexically_normal()) outside = outside || part == "..";
    if (outside) ctx.Fail("\"" + name + "\" leads outside the assets folder: name a file relative to it");
  }
  // Stores the name as written, not the normalised form. An empty name skips the checks and is
  // stored too.
  out = name;
}

std::string Describe(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::array: return "an array of " + std::to_string(j.size());
    case nlohmann::json::value_t::object: return "an object";
    default: return "something else";
  }
}

// The value must already be known to be a number, since get<double> throws its own error, without
// the place, for other types.
double ReadFinite(const nlohmann::json& j, LoadContext& ctx, double limit) {
  const double d = j.get<double>();
  // Written as a negated <= so that NaN, for which every comparison is false, fails too.
  if (!(std::fabs(d) <= limit)) {
    char text[96];
    std::snprintf(text, sizeof text, "expected a number within +-%.3g, got %g", limit, d);
    ctx.Fail(text);
  }
  return d;
}

namespace {
// A float field: what rounds to a finite float is taken (3.4028235e38, the float maximum written
// in its shortest form, lies a little above it as a double); what would become infinite is not.
float ReadFiniteFloat(const nlohmann::json& j, LoadContext& ctx) {
  constexpr double kMax = std::numeric_limits<float>::max();
  const double d = j.get<double>();
  // The bound is the midpoint between the largest float (2^128 - 2^104) and 2^128. Anything below
  // it rounds to the largest float; the midpoint itself would round to infinity, hence the strict
  // <. Values from there on reach ReadFinite and fail.
  if (std::fabs(d) > kMax && std::fabs(d) < std::ldexp(1.0, 128) - std::ldexp(1.0, 103))
    return static_cast<float>(std::copysign(kMax, d));
  return static_cast<float>(ReadFinite(j, ctx, kMax));
}
}  // namespace

float ReadFloat(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number, got " + Describe(j));
  return ReadFiniteFloat(j, ctx);
}

// Fills up to n floats and leaves the rest of out as the caller set it, so callers preset their
// defaults. With out at {1, 1, 1}, {"y": 2} gives {1, 2, 1}. The minimum applies to arrays only;
// an object may name any subset of the keys.
void ReadFloats(const nlohmann::json& j, LoadContext& ctx, float* out, int n, int minimum) {
  // The limit of 4 matches the names table below.
  if (j.is_object() && n <= 4) {
    static const char* names[] = {"x", "y", "z", "w"};
    for (auto& [k, v] : j.items()) {
      bool known = false;
      for (int i = 0; i < n; ++i) known |= k == names[i];
      if (!known) ctx.Fail("unknown key \"" + k + "\" in a " + std::to_string(n) + "-vector");
    }
    for (int i = 0; i < n; ++i)
      if (j.contains(names[i])) out[i] = ReadFloat(j[names[i]], ctx);
    return;
  }
  if (!j.is_array() || static_cast<int>(j.size()) < minimum || static_cast<int>(j.size()) > n)
    ctx.Fail("expected an array of " + std::to_string(n) + " numbers, got " + Describe(j));
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number())
      ctx.Fail("expected numbers in the array, got " + Describe(j[i]) + " at " + std::to_string(i));
    std::string w = ctx.where;
    // Extends the place with the element's index so that a range error points at the element, then
    // puts it back for the next one.
    ctx.where += "/" + std::to_string(i);
    out[i] = ReadFiniteFloat(j[i], ctx);
    ctx.where = w;
  }
}

Quaternion ReadRotation(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_object() && j.contains("euler") && j.size() == 1) {
    Vector3 e;
    // Passing &e.x as an array needs x, y and z to lie side by side in Vector3; the quaternion
    // case below needs the same of x, y, z, w.
    ReadFloats(j["euler"], ctx, &e.x, 3, 3);
    return Quaternion::Euler(e);
  }
  if (j.is_array() && j.size() == 3) {
    Vector3 e;
    ReadFloats(j, ctx, &e.x, 3, 3);
    return Quaternion::Euler(e);
  }
  if (j.is_array() && j.size() == 4) {
    Quaternion q;
    ReadFloats(j, ctx, &q.x, 4, 4);
    // Components need not have unit length: [0, 0, 0, 2] becomes [0, 0, 0, 1].
    return q.Normalized();
  }
  ctx.Fail("expected a rotation: [x, y, z] Euler degrees, {\"euler\": [x, y, z]} or [x, y, z, w], got " + Describe(j));
}

Color ReadColor(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    // sscanf's %x would take a sign or spaces ("#-1-1-1"): every character must be a hex digit.
    bool hex = s.size() > 1 && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (hex && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
      n = s.size() == 7 ? std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b)
                        : std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a);
    }
    // n stays 0 unless the text has the right length, a '#' and only hex digits, so this one test
    // catches every bad string. "#ff8000" reads 3 parts and gives 1, about 0.5, 0, with alpha left
    // at 255, that is 1.
    if (n != (s.size() == 9 ? 4 : 3)) ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  Color c;
  // Preset to 1 so that a three-element array yields an opaque colour.
  float v[4] = {1, 1, 1, 1};
  if (!j.is_array() || j.size() < 3 || j.size() > 4)
    ctx.Fail("expected a colour [r, g, b(, a)] or \"#rrggbb\", got " + Describe(j));
  ReadFloats(j, ctx, v, 4, 3);
  c = {v[0], v[1], v[2], v[3]};
  return c;
}

LayerMask ReadLayerMask(const nlohmann::json& j, LoadContext& ctx) {
  // Keeps the low 32 bits, so -1 sets every layer.
  if (j.is_number_integer()) return LayerMask(static_cast<std::uint32_t>(j.get<std::int64_t>()));
  if (j.is_object() && j.size() == 1 && j.contains("layers") && j["layers"].is_array()) {
    LayerMask m;
    for (auto& l : j["layers"]) {
      // The range test must come before the shift, which is undefined for 32 and up. {"layers":
      // [0, 3]} sets bits 1 and 8, mask 9; a repeated layer changes nothing.
      if (!l.is_number_integer() || l.get<std::int64_t>() < 0 || l.get<std::int64_t>() > 31)
        ctx.Fail("expected layer numbers 0..31 in \"layers\", got " + (l.is_number_integer() ? l.dump() : Describe(l)));
      m.value |= 1u << l.get<int>();
    }
    return m;
  }
  ctx.Fail("expected a layer set: an integer mask or {\"layers\": [..]}, got " + Describe(j));
}

KeyCode ReadKeyCode(const nlohmann::json& j, LoadContext& ctx) {
  const std::string expected = "expected a key name such as \"Space\", \"UpArrow\", \"A\", \"Alpha1\" or \"F1\", got ";
  if (!j.is_string()) ctx.Fail(expected + Describe(j));
  const std::string name = j.get<std::string>();
  if (auto key = KeyFromName(name)) return *key;
  // A field may hold no key, which no key's name means.
  const std::string_view none = KeySceneName(KeyCode::None);
  auto lower = [](unsigned char c) { return std::tolower(c); };
  // Sizes are compared first because std::equal reads as many characters from none as name has.
  if (name.size() == none.size() &&
      std::equal(name.begin(), name.end(), none.begin(), [&](char a, char b) { return lower(a) == lower(b); }))
    return KeyCode::None;
  // The list of names is built only once the lookup has failed, to find a hint.
  std::vector<std::string> names;
  for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) names.emplace_back(KeySceneName(static_cast<KeyCode>(k)));
  const std::string hint = DidYouMean(name, names);
  ctx.Fail(expected + "\"" + name + "\"" + (hint.empty() ? "" : ";" + hint));
}

}  // namespace engine::codec
