/*
 * Draws the scene file named by LOOK_SCENE and saves the frame as a PNG to look at, with its draw
 * counts printed; without the variable the test is skipped.
 */
#include <fstream>
#include <sstream>
#include "engine/render/image_file.h"
#include "media_fixture.h"
namespace engine::test {
TEST_F(MediaFixture, ZzLook) {
  const char* path = std::getenv("LOOK_SCENE");
  if (!path) GTEST_SKIP();
  StartEngine(360, 640);
  std::ifstream in(path); std::stringstream ss; ss << in.rdbuf();
  Load(ss.str());
  // Lets the scene run for a third of a second first.
  for (int i = 0; i < 20; ++i) engine->RunFrame(1.0 / 60);
  FrameAndDraw();
  WritePng("/tmp/look/look.png", width, height, pixels);
  auto s = engine->Subsystem<RenderSystem>().LastFrameStats();
  printf("draw calls %d tris %d\n", s.drawCalls, s.triangles);
}
}
