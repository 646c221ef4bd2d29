// heelwalker --dev from the command line, in a real window: the tools come up over the game, and
// --screenshot takes the window as the designer sees it (the inspector on it), then closes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/lib/game_app.h"
#include "engine/render/image_file.h"
#include "tests/media/xvfb_display.h"
#include "tests/support/test_engine.h"

namespace {

// The inspector's panel: ImGui's dark window background over the sky of level 1.
bool PanelAt(const engine::ImageRGBA& img, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
  return img.pixels[i] < 60 && img.pixels[i + 1] < 60 && img.pixels[i + 2] < 80;
}

TEST(DevCommandLine, DevShowsTheInspectorAndTheScreenshotHasIt) {
  engine::test::XvfbDisplay x;
  ASSERT_EQ(x.error(), "");
  hwtest::TempDir dir;
  const std::string assets = std::string(std::getenv("HW_SOURCE_DIR")) + "/assets";
  for (bool dev : {true, false}) {
    const std::string shot = dir.path() + (dev ? "/dev.png" : "/plain.png");
    std::vector<std::string> args = {"--scene", "1", "--window", "360x640", "--assets", assets, "--data-dir",
                                     dir.path() + "/data", "--screenshot", shot, "--at", "0.3"};
    if (dev) args.push_back("--dev");
    ASSERT_EQ(app::RunGame(args), 0);
    const engine::ImageRGBA img = engine::ReadImage(shot);
    ASSERT_EQ(img.width, 360);
    EXPECT_EQ(PanelAt(img, 60, 150), dev) << (dev ? "the inspector is on the picture" : "a player's run has no tools");
  }
}

}  // namespace
