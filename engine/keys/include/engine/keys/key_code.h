// Keys the game and its tools can read, and the one table of their names (key_code.cpp): each
// key's name as scene files write it ("Space", "UpArrow", "A", "Alpha1", "F1", "LeftControl"), its
// name in input timelines and recordings ("space", "up", "a", "1", "f1", "leftctrl"), and a few
// other spellings ("enter", "esc"). The window maps the platform's key codes onto these
// (engine/window/sdl_input.cpp).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The keys in rows of a kind.
// clang-format off
enum class KeyCode {
  None, Space, Return, Escape, Backspace, Tab,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftControl, RightControl,
  Count
};
// clang-format on

// The key any of whose names this is, in any case; none for KeyCode::None, which names no key.
std::optional<KeyCode> KeyFromName(std::string_view name);
// The timelines' name: "space", "up", "a", "1", "f1"; "none" for KeyCode::None.
std::string_view KeyName(KeyCode key);
// The scene files' name: "Space", "UpArrow", "A", "Alpha1", "F1"; "None" for KeyCode::None.
std::string_view KeySceneName(KeyCode key);

}  // namespace engine
