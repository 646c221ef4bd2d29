/*
 * Writes JSON values straight onto the end of the caller's string. Append walks a value
 * recursively and hands numbers and strings to the functions for single values, which a caller can
 * also use directly to build a line without a JSON object. Nothing clears the buffer, so the
 * caller does that between lines.
 */
#include "app/lib/json_text.h"

#include <charconv>
#include <cmath>

namespace app::json_text {

namespace {
// Invalid UTF-8 becomes the replacement character; the library's default handler would throw.
constexpr auto kAnyBytes = nlohmann::json::error_handler_t::replace;

// True when the text needs no escaping and can be copied between quotes as it is. An empty string
// qualifies and gives "".
bool Plain(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
  return true;
}
}  // namespace

void AppendString(std::string& out, std::string_view s) {
  if (!Plain(s)) {
    out += nlohmann::json(std::string(s)).dump(-1, ' ', false, kAnyBytes);
    return;
  }
  out += '"';
  out.append(s.data(), s.size());
  out += '"';
}

void AppendInteger(std::string& out, std::int64_t v) {
  // The longest value, -9223372036854775808, has 20 characters, so the conversion cannot run out
  // of room.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void AppendUnsigned(std::string& out, std::uint64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void AppendFloat(std::string& out, double v) {
  // JSON has no NaN or infinity, and the conversion below requires a finite number.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[64];
  // The library's own conversion keeps the text equal to a dump: 1.0 gives "1.0", where
  // std::to_chars would give "1". It adds no terminator, hence the append up to end.
  char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
}

void Append(std::string& out, const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null: out += "null"; return;
    case nlohmann::json::value_t::boolean: out += v.get_ref<const bool&>() ? "true" : "false"; return;
    case nlohmann::json::value_t::number_integer: AppendInteger(out, v.get_ref<const std::int64_t&>()); return;
    case nlohmann::json::value_t::number_unsigned: AppendUnsigned(out, v.get_ref<const std::uint64_t&>()); return;
    case nlohmann::json::value_t::number_float: AppendFloat(out, v.get_ref<const double&>()); return;
    case nlohmann::json::value_t::string: AppendString(out, v.get_ref<const std::string&>()); return;
    case nlohmann::json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& e : v) {
        if (!first) out += ',';
        first = false;
        Append(out, e);
      }
      out += ']';
      return;
    }
    case nlohmann::json::value_t::object: {
      out += '{';
      bool first = true;
      // Goes through the keys in the object's stored order, the order a dump uses.
      for (const auto& [k, e] : v.get_ref<const nlohmann::json::object_t&>()) {
        if (!first) out += ',';
        first = false;
        AppendString(out, k);
        out += ':';
        Append(out, e);
      }
      out += '}';
      return;
    }
    default: out += v.dump(-1, ' ', false, kAnyBytes); return;
  }
}

}  // namespace app::json_text
