// FrameStats: what the last drawn frame cost the GPU, in the figures a phone budget is given in.
#pragma once

namespace engine {

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int shadowDrawCalls = 0;  // included in drawCalls
};

}  // namespace engine
