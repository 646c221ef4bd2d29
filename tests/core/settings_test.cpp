/*
 * Checks that integer settings survive reopening a store on the same directory, that unusable
 * content falls back to defaults, and that a store built without a directory still holds values.
 * Each case on disk gets its own temporary directory.
 */
#include <gtest/gtest.h>

#include "engine/settings/settings_store.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

TEST(SettingsStore, ValuesLastAcrossLaunches) {
  hwtest::TempDir dir;
  {
    SettingsStore s(dir.path());
    EXPECT_EQ(s.GetInt("lastLevel", 1), 1);
    // Reading with a fallback must not create the key.
    EXPECT_FALSE(s.HasKey("lastLevel"));
    s.SetInt("lastLevel", 3);
    s.SetInt("lvl", -2);
  }
  SettingsStore again(dir.path());
  EXPECT_EQ(again.GetInt("lastLevel", 1), 3);
  EXPECT_EQ(again.GetInt("lvl"), -2);
  EXPECT_FALSE(dir.Exists("settings.json.tmp")) << "the temporary file is renamed, not left behind";
}

TEST(SettingsStore, ABrokenFileGivesDefaultsAndIsKeptAsideAtTheNextSet) {
  struct Case {
    const char* what;
    const char* content;
  };
  for (Case c : {Case{"truncated", "{\"lastLevel\": 3"}, Case{"not an object", "[1, 2]"},
                 Case{"not an integer", "{\"lastLevel\": \"three\"}"},
                 Case{"wraps to -1 as a signed number", "{\"lastLevel\": 18446744073709551615}"}, Case{"binary", "\x01\x02\xff"}}) {
    SCOPED_TRACE(c.what);
    hwtest::TempDir dir;
    dir.Write("settings.json", c.content);
    // Capture has to begin before the store is built, since the warning is counted before any
    // value is read.
    hwtest::LogCapture log;
    SettingsStore s(dir.path());
    EXPECT_EQ(log.Count("warning: settings file"), 1);
    EXPECT_EQ(s.GetInt("lastLevel", 1), 1);
    EXPECT_EQ(dir.Read("settings.json"), c.content) << "not overwritten before a set";
    s.SetInt("lastLevel", 2);
    EXPECT_EQ(dir.Read("settings.json.bad"), c.content);
    // The first store is still alive here, so reading 2 shows that the file was written without
    // waiting for its destructor.
    EXPECT_EQ(SettingsStore(dir.path()).GetInt("lastLevel", 1), 2);
  }
}

TEST(SettingsStore, InMemoryStoreWritesNothing) {
  SettingsStore s;
  s.SetInt("a", 1);
  EXPECT_EQ(s.GetInt("a"), 1);
  EXPECT_TRUE(s.FilePath().empty());
}

}  // namespace
