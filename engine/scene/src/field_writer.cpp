/*
 * Appends values as JSON text to the caller's string, without clearing it or adding separators
 * between calls. Both floating-point writers share WriteShortest, and strings and object paths
 * share AppendEscaped, so number format and escaping are each decided in one place.
 */
#include "engine/scene/field_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/game_object.h"

namespace engine::codec {

namespace {
// The fewest significant digits (up to max) that read back to the same value; no allocation.
template <class T>
void WriteShortest(T v, int max, std::string& out) {
  // JSON has no infinity or NaN.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[40];
  int n = 0;
  for (int digits = 1; digits <= max; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    // Reads the text back in the value's own type: the float nearest 0.1 stops at one digit,
    // "0.1", although as a double it differs from 0.1.
    const T back = static_cast<T>(std::strtod(buf, nullptr));
    if (back == v) break;
  }
  // %g goes to an exponent as soon as the digits run out ("4e+01" for 40): a whole number is
  // written plainly when that is no longer.
  if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
    char whole[24];
    const int w = std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(v));
    // 40 gives "4e+01" (5 characters) against "40" (2), so the plain form wins; 100000 gives
    // "1e+05" (5) against 6 and keeps the exponent.
    if (w <= n) {
      out.append(whole, static_cast<size_t>(w));
      return;
    }
  }
  out.append(buf, static_cast<size_t>(n));
}

// JSON string escaping, without the quotes.
void AppendEscaped(std::string_view s, std::string& out) {
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and be
        // escaped as control characters. They pass through unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += esc;
        } else {
          out += c;
        }
    }
  }
}

// Recurses to the root before writing its own name, so names come out root first, as in
// "Player/Body". Quotes are left to WritePath, since each level adds to the same string.
void WritePathOf(const GameObject& o, std::string& out) {
  if (const Transform* p = o.transform().Parent()) {
    WritePathOf(p->gameObject(), out);
    out += '/';
  }
  AppendEscaped(o.Name(), out);
}
}  // namespace

// 9 significant digits are enough to restore any float, and 17 any double.
void WriteFloat(float v, std::string& out) { WriteShortest(v, 9, out); }
void WriteDouble(double v, std::string& out) { WriteShortest(v, 17, out); }

void WriteFloats(const float* v, int n, std::string& out) {
  out += '[';
  for (int i = 0; i < n; ++i) {
    if (i) out += ',';
    WriteFloat(v[i], out);
  }
  out += ']';
}

void WriteInt(std::int64_t v, std::string& out) {
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  out.append(buf, static_cast<size_t>(n));
}

void WriteUnsigned(std::uint64_t v, std::string& out) {
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v));
  out.append(buf, static_cast<size_t>(n));
}

void WriteString(std::string_view s, std::string& out) {
  out += '"';
  AppendEscaped(s, out);
  out += '"';
}

void WritePath(const GameObject* object, std::string& out) {
  if (!object) {
    out += "null";
    return;
  }
  out += '"';
  WritePathOf(*object, out);
  out += '"';
}

}  // namespace engine::codec
