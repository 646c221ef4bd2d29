// What the drawing benchmarks share: the hidden 720 × 1280 window they draw into (Mesa's software
// renderer behind SDL's offscreen driver) and the timed loop over one frame with the figures it
// reports. The window must be open before any engine is made and outlive them all.
#pragma once

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/render_system.h"
#include "engine/window/gl_window.h"

namespace hwbench {

// Always a named driver (SDL would otherwise pick one by itself) unless the environment names
// one. Null, with the reason printed under the benchmark's name, where GL is not to be had.
inline std::unique_ptr<engine::GLWindow> OpenBenchWindow(const char* benchName) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("GALLIUM_DRIVER", "llvmpipe", 0);
  engine::GLWindowOptions o;
  o.width = 720;
  o.height = 1280;
  o.hidden = true;
  o.vsync = false;
  std::string error;
  auto window = engine::GLWindow::Create(o, &error);
  if (!window) std::fprintf(stderr, "%s: %s\n", benchName, error.c_str());
  return window;
}

// Times drawing the scene as it stands (glFinish, so that the software renderer's work is
// counted), reports the last frame's draw calls and triangles, then releases the GPU resources
// while the window's context is current. Returns the last frame's figures for further counters.
inline engine::FrameStats TimeDrawnFrames(benchmark::State& state, engine::RenderSystem& r) {
  for (auto _ : state) {
    r.DrawFrame();
    glFinish();
  }
  const engine::FrameStats s = r.LastFrameStats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["shadow_draw_calls"] = s.shadowDrawCalls;
  state.counters["triangles"] = s.triangles;
  r.ReleaseGpu();
  return s;
}

}  // namespace hwbench
