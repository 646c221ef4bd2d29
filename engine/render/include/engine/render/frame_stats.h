// FrameStats: what the last drawn frame cost the GPU, in the figures a phone budget is given in.
#pragma once

namespace engine {

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int shadowDrawCalls = 0;  // included in drawCalls
  int remoteViews = 0;      // scenes drawn from a portal's far side (their draw calls are included)
};

}  // namespace engine
