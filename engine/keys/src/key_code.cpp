/*
 * Holds every key's names in one constexpr table and answers lookups in both directions from it.
 * The table is ordered like KeyCode, which the compiler checks, so going from key to name is a
 * plain index through Row. Going from name to key is a linear scan that compares each spelling
 * without regard to case. Returned views point at string literals and never expire.
 */
#include "engine/keys/key_code.h"

#include <array>
#include <cstddef>

namespace engine {

namespace {

// A new spelling must not match one in another row in any case, since KeyFromName returns the
// first row that fits.
struct KeyNames {
  KeyCode key;
  std::string_view scene;     // as scene files write it
  std::string_view timeline;  // as timelines and recordings write it
  std::string_view other;     // one more spelling read, never written ("" for none)
};

// Count is the last enumerator, so its value is the number of keys before it, None included.
constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);

// Every key's names, in the order of KeyCode.
constexpr std::array<KeyNames, kKeyCount> kKeys = {{
    {KeyCode::None, "None", "none", ""},
    {KeyCode::Space, "Space", "space", ""},
    {KeyCode::Return, "Return", "return", "enter"},
    {KeyCode::Escape, "Escape", "escape", "esc"},
    {KeyCode::Backspace, "Backspace", "backspace", ""},
    {KeyCode::Tab, "Tab", "tab", ""},
    {KeyCode::UpArrow, "UpArrow", "up", ""},
    {KeyCode::DownArrow, "DownArrow", "down", ""},
    {KeyCode::LeftArrow, "LeftArrow", "left", ""},
    {KeyCode::RightArrow, "RightArrow", "right", ""},
    {KeyCode::A, "A", "a", ""},
    {KeyCode::B, "B", "b", ""},
    {KeyCode::C, "C", "c", ""},
    {KeyCode::D, "D", "d", ""},
    {KeyCode::E, "E", "e", ""},
    {KeyCode::F, "F", "f", ""},
    {KeyCode::G, "G", "g", ""},
    {KeyCode::H, "H", "h", ""},
    {KeyCode::I, "I", "i", ""},
    {KeyCode::J, "J", "j", ""},
    {KeyCode::K, "K", "k", ""},
    {KeyCode::L, "L", "l", ""},
    {KeyCode::M, "M", "m", ""},
    {KeyCode::N, "N", "n", ""},
    {KeyCode::O, "O", "o", ""},
    {KeyCode::P, "P", "p", ""},
    {KeyCode::Q, "Q", "q", ""},
    {KeyCode::R, "R", "r", ""},
    {KeyCode::S, "S", "s", ""},
    {KeyCode::T, "T", "t", ""},
    {KeyCode::U, "U", "u", ""},
    {KeyCode::V, "V", "v", ""},
    {KeyCode::W, "W", "w", ""},
    {KeyCode::X, "X", "x", ""},
    {KeyCode::Y, "Y", "y", ""},
    {KeyCode::Z, "Z", "z", ""},
    {KeyCode::Alpha0, "Alpha0", "0", ""},
    {KeyCode::Alpha1, "Alpha1", "1", ""},
    {KeyCode::Alpha2, "Alpha2", "2", ""},
    {KeyCode::Alpha3, "Alpha3", "3", ""},
    {KeyCode::Alpha4, "Alpha4", "4", ""},
    {KeyCode::Alpha5, "Alpha5", "5", ""},
    {KeyCode::Alpha6, "Alpha6", "6", ""},
    {KeyCode::Alpha7, "Alpha7", "7", ""},
    {KeyCode::Alpha8, "Alpha8", "8", ""},
    {KeyCode::Alpha9, "Alpha9", "9", ""},
    {KeyCode::F1, "F1", "f1", ""},
    {KeyCode::F2, "F2", "f2", ""},
    {KeyCode::F3, "F3", "f3", ""},
    {KeyCode::F4, "F4", "f4", ""},
    {KeyCode::F5, "F5", "f5", ""},
    {KeyCode::F6, "F6", "f6", ""},
    {KeyCode::F7, "F7", "f7", ""},
    {KeyCode::F8, "F8", "f8", ""},
    {KeyCode::F9, "F9", "f9", ""},
    {KeyCode::F10, "F10", "f10", ""},
    {KeyCode::F11, "F11", "f11", ""},
    {KeyCode::F12, "F12", "f12", ""},
    {KeyCode::LeftShift, "LeftShift", "leftshift", ""},
    {KeyCode::RightShift, "RightShift", "rightshift", ""},
    {KeyCode::LeftControl, "LeftControl", "leftctrl", ""},
    {KeyCode::RightControl, "RightControl", "rightctrl", ""},
}};

// Row depends on this order. If a key is added to the enum without a row, the array's last row is
// value-initialised with key None, which differs from its index, and the build fails.
constexpr bool InKeyOrder() {
  for (size_t i = 0; i < kKeyCount; ++i)
    if (static_cast<size_t>(kKeys[i].key) != i) return false;
  return true;
}
static_assert(InKeyOrder(), "kKeys lists every key once, in the order of KeyCode");

// Changes ASCII letters only and ignores the locale, so names match the same way on every machine.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// A value outside the enum, such as Count or a negative cast to a huge size_t, falls back to row
// 0, so it is named like None instead of reading past the table.
const KeyNames& Row(KeyCode key) {
  const size_t i = static_cast<size_t>(key);
  return kKeys[i < kKeyCount ? i : 0];
}

}  // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  // Starts at 1 to pass over None, so "none" gives no key even though KeyName writes it. "Alpha1"
  // matches by its scene name, "1" by its timeline name and "ENTER" by the extra spelling of
  // Return.
  for (size_t i = 1; i < kKeyCount; ++i) {
    const KeyNames& k = kKeys[i];
    if (SameIgnoringCase(name, k.scene) || SameIgnoringCase(name, k.timeline) ||
        (!k.other.empty() && SameIgnoringCase(name, k.other)))
      return k.key;
  }
  return std::nullopt;
}

std::string_view KeyName(KeyCode key) { return Row(key).timeline; }

std::string_view KeySceneName(KeyCode key) { return Row(key).scene; }

}  // namespace engine
