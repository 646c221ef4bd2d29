// JSON text appended to a kept buffer, byte for byte what nlohmann::json's dump(-1, ' ', false,
// replace) writes, without the allocations of a dump: the trace writes a line every frame.
// Strings that need more than plain printable ASCII, and binary values, go through a dump (they
// are rare: a log line with a quote or a name outside ASCII).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app::json_text {

void AppendString(std::string& out, std::string_view s);
void AppendInteger(std::string& out, std::int64_t v);
void AppendUnsigned(std::string& out, std::uint64_t v);
// Shortest text that reads back as the same double; "null" for NaN and infinities.
void AppendFloat(std::string& out, double v);
void Append(std::string& out, const nlohmann::json& v);

}  // namespace app::json_text
