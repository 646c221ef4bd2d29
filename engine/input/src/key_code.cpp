/*
 * Translates key names to KeyCode values and back. KeyFromName tries the kNamed table first, then
 * computes letters, digits and function keys as offsets from A, Alpha0 and F1, so each of those
 * runs must stay consecutive in the enum. KeyName builds the reverse table once, on its first
 * call, from the same kNamed rows and the same offsets.
 */
#include "engine/input/key_code.h"

#include <array>
#include <string>
#include <utility>

namespace engine {

namespace {

struct Entry {
  std::string_view name;
  KeyCode key;
};

// Order matters where a key has several spellings: KeyName takes the first, so Return is written
// "return", not "enter". Names must be lower case, because KeyFromName lowers its input before
// comparing.
const std::array<Entry, 19> kNamed = {{
    {"space", KeyCode::Space}, {"return", KeyCode::Return}, {"enter", KeyCode::Return},
    {"escape", KeyCode::Escape}, {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},
    {"up", KeyCode::UpArrow}, {"down", KeyCode::DownArrow}, {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow}, {"leftshift", KeyCode::LeftShift}, {"rightshift", KeyCode::RightShift},
    {"leftctrl", KeyCode::LeftControl}, {"rightctrl", KeyCode::RightControl},
    {"uparrow", KeyCode::UpArrow}, {"downarrow", KeyCode::DownArrow}, {"leftarrow", KeyCode::LeftArrow},
    {"rightarrow", KeyCode::RightArrow}, {"esc", KeyCode::Escape},
}};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
  std::string n = Lower(name);
  for (auto& e : kNamed)
    if (e.name == n) return e.key;
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
  // A lone "f" has already been returned as the letter. For "f12" the loop makes 1, then 12,
  // giving F1 + 11; "f0" and "f13" fall outside the range and give no key.
  if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
    int f = 0;
    for (size_t i = 1; i < n.size(); ++i) {
      if (n[i] < '0' || n[i] > '9') return std::nullopt;
      f = f * 10 + (n[i] - '0');
    }
    if (f >= 1 && f <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1);
  }
  return std::nullopt;
}

// The views point into a static table, so they stay valid after the call. The key indexes it
// directly and must be below KeyCode::Count.
std::string_view KeyName(KeyCode key) {
  static const std::array<std::string, static_cast<size_t>(KeyCode::Count)> names = [] {
    std::array<std::string, static_cast<size_t>(KeyCode::Count)> a{};
    a[0] = "none";
    for (auto& e : kNamed)
      if (a[static_cast<size_t>(e.key)].empty()) a[static_cast<size_t>(e.key)] = std::string(e.name);
    for (int i = 0; i < 26; ++i) a[static_cast<size_t>(KeyCode::A) + i] = std::string(1, static_cast<char>('a' + i));
    for (int i = 0; i < 10; ++i) a[static_cast<size_t>(KeyCode::Alpha0) + i] = std::string(1, static_cast<char>('0' + i));
    for (int i = 0; i < 12; ++i) {
      // Spelt out rather than "f" + std::to_string(n): GCC 12 at -O3 warns falsely (-Wrestrict)
      // on a short string concatenation here.
      const char name[] = {'f', static_cast<char>(i < 9 ? '1' + i : '1'), static_cast<char>('0' + (i + 1) % 10)};
      // The buffer has no terminator, so the length is passed: i = 8 gives "f9" from two
      // characters, i = 9 gives "f10" from three.
      a[static_cast<size_t>(KeyCode::F1) + i].assign(name, i < 9 ? 2 : 3);
    }
    return a;
  }();
  return names[static_cast<size_t>(key)];
}

}  // namespace engine
