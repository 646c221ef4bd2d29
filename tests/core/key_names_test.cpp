// The one table of key names: every key is read back from each name it is written with, in any
// case, and no name means "no key".
#include <gtest/gtest.h>

#include <string>

#include "engine/keys/key_code.h"

using namespace engine;

namespace {

// Shifts the letters a to z and leaves digits alone: "f12" becomes "F12", while "1" stays "1".
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

TEST(KeyNames, EveryKeyIsReadBackFromTheNamesItIsWrittenWith) {
  // Walks the enum by number, so the values between 1 and Count have to stay contiguous and named:
  // a gap would have no name and stop at the assertion below.
  for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
    const KeyCode k = static_cast<KeyCode>(i);
    for (std::string_view name : {KeySceneName(k), KeyName(k)}) {
      // An empty name ends the test here, since looking it up would say nothing; the number is
      // printed because there is no name to show.
      ASSERT_FALSE(name.empty()) << i;
      EXPECT_EQ(KeyFromName(name), k) << name;
      EXPECT_EQ(KeyFromName(Upper(name)), k) << name;
    }
  }
}

TEST(KeyNames, TheNamesOfTimelinesAndSceneFiles) {
  struct Case {
    KeyCode key;
    const char* scene;
    const char* timeline;
  } cases[] = {
      {KeyCode::None, "None", "none"},
      {KeyCode::Space, "Space", "space"},
      {KeyCode::UpArrow, "UpArrow", "up"},
      {KeyCode::A, "A", "a"},
      {KeyCode::Alpha1, "Alpha1", "1"},
      {KeyCode::F12, "F12", "f12"},
      {KeyCode::LeftControl, "LeftControl", "leftctrl"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeySceneName(c.key), c.scene);
    EXPECT_EQ(KeyName(c.key), c.timeline);
  }
}

TEST(KeyNames, OtherSpellingsAreReadAndUnknownOnesAreNot) {
  EXPECT_EQ(KeyFromName("enter"), KeyCode::Return);
  EXPECT_EQ(KeyFromName("ESC"), KeyCode::Escape);
  EXPECT_EQ(KeyFromName("uparrow"), KeyCode::UpArrow);
  // "none" and "None" are what KeyCode::None is written as, yet reading them gives nullopt, not
  // KeyCode::None.
  for (const char* name : {"none", "None", "", "f13", "f0", "alpha", "spacebar", "left ctrl"})
    EXPECT_EQ(KeyFromName(name), std::nullopt) << name;
}

}  // namespace
