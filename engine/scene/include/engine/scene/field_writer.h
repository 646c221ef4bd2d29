// Field writing: a serialised field's value appended as JSON text in the form a scene file
// writes it (the write half of FieldCodec), into a caller's buffer, so that a caller sampling
// the same fields every frame allocates nothing once the buffer has grown (the --watch trace).
// Floats are written in the shortest form that reads back to the same float.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

namespace codec {
void WriteFloat(float v, std::string& out);  // null when not finite: JSON has no NaN
void WriteDouble(double v, std::string& out);
void WriteFloats(const float* v, int n, std::string& out);  // [a, b, ...]
void WriteInt(std::int64_t v, std::string& out);
void WriteUnsigned(std::uint64_t v, std::string& out);
void WriteString(std::string_view s, std::string& out);  // quoted, JSON-escaped
// The object's path from its scene root ("Player/Body"), quoted; null for none.
void WritePath(const GameObject* object, std::string& out);
}  // namespace codec

}  // namespace engine
