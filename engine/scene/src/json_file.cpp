#include "engine/scene/json_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/bounded_file.h"
#include "engine/scene/scene_error.h"

namespace engine {

namespace {

using nlohmann::json;

std::string LineAndColumn(const std::string& text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// The byte at which brackets first nest deeper than the limit, or npos. Strings and comments are
// skipped; anything malformed is left to the parser.
size_t TooDeepAt(const std::string& text, int limit) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

// The library's DOM builder, with its errors turned into ours while the position is known
// (a number overflow otherwise escapes as a position-less out_of_range).
class PlacedDomParser : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  PlacedDomParser(json& root, const std::string& text, const std::string& name)
      : json_sax_dom_parser(root, true), text_(text), name_(name) {}

  template <class Exception>
  bool parse_error(std::size_t position, const std::string& /*lastToken*/, const Exception& ex) {
    std::string what = ex.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." carries
    // its own place; ours is given once, in front.
    if (auto bracket = what.find("] "); what.rfind("[json.exception.", 0) == 0 && bracket != std::string::npos)
      what = what.substr(bracket + 2);
    if (what.rfind("parse error", 0) == 0) {
      if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    }
    throw SceneError(name_ + ": invalid JSON at " + LineAndColumn(text_, position > 0 ? position - 1 : 0) + ": " + what);
  }

 private:
  const std::string& text_;
  const std::string& name_;
};

}  // namespace

json ParseJsonText(const std::string& text, const std::string& displayName) {
  if (size_t at = TooDeepAt(text, kMaxJsonNesting); at != std::string::npos)
    throw SceneError(displayName + ": invalid JSON at " + LineAndColumn(text, at) + ": arrays and objects nested deeper than " +
                     std::to_string(kMaxJsonNesting) + " levels");
  json root;
  PlacedDomParser sax(root, text, displayName);
  json::sax_parse(text, &sax, json::input_format_t::json, true, true);
  return root;
}

json ReadJsonFile(const std::string& path, const std::string& displayName) {
  std::string text;
  try {
    text = ReadBoundedFile(path, FileCaps::kJson, displayName);
  } catch (const FileReadError& e) {
    // "<name>: <problem>", placed as the other load errors are.
    std::string problem = e.what();
    if (problem.rfind(displayName + ": ", 0) == 0) problem = problem.substr(displayName.size() + 2);
    throw SceneError(displayName, "", problem);
  }
  return ParseJsonText(text, displayName);
}

}  // namespace engine
