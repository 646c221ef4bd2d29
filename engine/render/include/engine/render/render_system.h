// RenderSystem: the engine subsystem that draws each frame, in its Render hook: the active and
// persistent scenes from the main camera, particles and world-space images, then the
// screen-space interface and the frame's immediate-mode labels. It draws into an RGBA8 frame
// buffer of the screen's size, which it copies to the window (when presenting) and from which
// screenshots are read. It needs a current GL context and does nothing without one; headless
// runs create it only when a screenshot is asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_subsystem.h"
#include "engine/render/frame_stats.h"

namespace engine {

class MeshRenderer;
class OverlayPass;
class ParticleBurst;
class RemoteView;
class RemoteViewPass;
class RenderLayer;
class RenderTarget;
class ScenePass;
class TextureCache;
class WorldQuads;

class RenderSystem : public EngineSubsystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  // Draws the frame (the Render phase; the window runner also calls it to draw a paused frame again).
  void Render();
  void Schedule(FrameSchedule& s) override {
    s.Add(FramePhase::Render, "render", [this](double) { Render(); });
  }

  // Multisampled anti-aliasing: samples per pixel (default 4; 1 turns it off), clamped to what
  // the GL offers. Samples() is what the frame buffer has (0 before the first frame).
  void SetSamples(int samples);
  int Samples() const;
  // Copies each frame to the window's framebuffer of that size (0 × 0: do not present).
  void SetPresentSize(int width, int height);
  // Copies each frame into that rectangle (pixels from the bottom-left corner) of a window's
  // framebuffer of framebufferWidth × framebufferHeight, the rest cleared to black: a page whose
  // whole screen takes taps while the game keeps its shape.
  void SetPresentRect(int x, int y, int width, int height, int framebufferWidth, int framebufferHeight);
  // When false, frames are drawn only when a screenshot is due (headless screenshots).
  void SetDrawEveryFrame(bool every) { drawEveryFrame_ = every; }
  // Saves the next drawn frame as a PNG (several requests may wait at once).
  void RequestScreenshot(std::string path);
  // Saves the first frame drawn at or after that many real seconds since launch.
  void ScheduleScreenshot(std::string path, double atRealSeconds);
  // Paths written so far (a screenshot that cannot be written logs an error line instead).
  const std::vector<std::string>& ScreenshotsWritten() const { return written_; }
  // Screenshots that could not be written, as "<path>: <reason>".
  const std::vector<std::string>& ScreenshotsFailed() const { return shotsFailed_; }

  // Draws a frame now (tests, tools); false without a GL context.
  bool DrawFrame();
  // The last drawn frame's pixels, top row first, RGBA.
  std::vector<std::uint8_t> ReadPixels() const;
  int FrameWidth() const;
  int FrameHeight() const;
  const FrameStats& LastFrameStats() const { return stats_; }
  // Frees every GL object now, while the context is still current (the owner of the context
  // calls it before closing the context, if the engine outlives it).
  void ReleaseGpu();

 private:
  bool EnsureResources();
  struct Screenshot { std::string path; double at; };
  std::unique_ptr<RenderTarget> target_;
  std::unique_ptr<ScenePass> scene_;
  std::unique_ptr<WorldQuads> quads_;
  std::unique_ptr<OverlayPass> overlay_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<RemoteViewPass> remote_;
  std::vector<MeshRenderer*> renderers_;  // what DrawFrame found to draw this frame
  std::vector<ParticleBurst*> bursts_;
  std::vector<RenderLayer*> worldLayers_;   // drawn with the particles
  std::vector<RenderLayer*> screenLayers_;  // drawn in the overlay pass
  std::vector<RemoteView*> remoteViews_;
  std::vector<Screenshot> screenshots_;  // waiting, in the order asked for
  std::vector<std::string> written_;
  std::vector<std::string> shotsFailed_;
  FrameStats stats_;
  int presentWidth_ = 0, presentHeight_ = 0;
  int presentX_ = 0, presentY_ = 0, framebufferWidth_ = 0, framebufferHeight_ = 0;  // 0 × 0: the whole window
  bool drawEveryFrame_ = true;
  int samples_ = 4;
  bool failed_ = false;
};

}  // namespace engine
