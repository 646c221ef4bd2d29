/*
 * Draws the frame into an offscreen target, writes the screenshots that are due and copies the
 * result to the window. Render decides whether a frame is needed and calls DrawFrame, which
 * creates the GPU objects on first use, sorts the live components into lists and runs the passes
 * in a fixed order. The passes share one View, one FrameStats and the bound frame buffer. GL calls
 * need a current context, and ReleaseGpu belongs before that context closes.
 */
#include "engine/render/render_system.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/render/camera.h"
#include "engine/render/image_file.h"
#include "light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/remote_view.h"
#include "engine/render/render_layer.h"
#include "overlay_pass.h"
#include "remote_view_pass.h"
#include "render_target.h"
#include "scene_pass.h"
#include "texture.h"
#include "view.h"
#include "world_quads.h"

namespace engine {

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
  if (!target_) return;
  if (SDL_GL_GetCurrentContext()) {
    ReleaseGpu();
    return;
  }
  // The context went first: its objects went with it, and deleting them now would call into a
  // GL that is gone. The small CPU side is left to the process.
  Log::Warning("the GL context closed before the renderer; call ReleaseGpu() first");
  (void)target_.release();
  (void)scene_.release();
  (void)quads_.release();
  (void)overlay_.release();
  (void)textures_.release();
  (void)remote_.release();
}

// Needs the context current, since the destructors delete GL objects. With target_ null the size
// getters give 0 and ReadPixels an empty vector, and the next DrawFrame builds everything again
// with the kept samples_.
void RenderSystem::ReleaseGpu() {
  remote_.reset();
  overlay_.reset();
  quads_.reset();
  scene_.reset();
  textures_.reset();
  target_.reset();
}

// samples_ holds the wish until there is a target. An existing target takes it up at its next
// Resize, so in the next DrawFrame.
void RenderSystem::SetSamples(int samples) {
  samples_ = samples < 1 ? 1 : samples;
  if (target_) target_->SetSamples(samples_);
}

// The count in use after the GL's limit is applied, which can be lower than the one asked for.
int RenderSystem::Samples() const { return target_ ? target_->Samples() : 0; }

void RenderSystem::SetPresentSize(int w, int h) {
  presentWidth_ = w;
  presentHeight_ = h;
  // A frame buffer size of zero is the mark by which Render picks the blit that fills the whole
  // window.
  presentX_ = presentY_ = framebufferWidth_ = framebufferHeight_ = 0;
}

void RenderSystem::SetPresentRect(int x, int y, int w, int h, int framebufferW, int framebufferH) {
  presentWidth_ = w;
  presentHeight_ = h;
  presentX_ = x;
  presentY_ = y;
  framebufferWidth_ = framebufferW;
  framebufferHeight_ = framebufferH;
}

// Time 0 has already passed, so the shot is due at the next Render.
void RenderSystem::RequestScreenshot(std::string path) { screenshots_.push_back({std::move(path), 0}); }

// `at` is in seconds on the realtimeSinceStartup clock; the first Render at or after it takes the
// shot.
void RenderSystem::ScheduleScreenshot(std::string path, double at) { screenshots_.push_back({std::move(path), at}); }

bool RenderSystem::EnsureResources() {
  // A failure is final for this object: later calls stop here, so the message is logged once and
  // not every frame.
  if (failed_) return false;
  if (target_) return true;
  if (!SDL_GL_GetCurrentContext()) {
    failed_ = true;
    Log::Warning("no GL context: nothing is drawn");
    return false;
  }
  try {
    target_ = std::make_unique<RenderTarget>();
    target_->SetSamples(samples_);
    scene_ = std::make_unique<ScenePass>();
    quads_ = std::make_unique<WorldQuads>();
    overlay_ = std::make_unique<OverlayPass>();
    textures_ = std::make_unique<TextureCache>();
    remote_ = std::make_unique<RemoteViewPass>();
  } catch (const std::exception& e) {
    failed_ = true;
    Log::Error(std::string("the renderer cannot start: ") + e.what());
    target_.reset();
    return false;
  }
  return true;
}

void RenderSystem::Render() {
  Engine& e = Engine::Current();
  // The added nanosecond absorbs rounding: a shot set for 2.0 is taken when the clock reads
  // 1.9999999995.
  const double now = e.clock().realtimeSinceStartup + 1e-9;
  bool shotDue = false;
  for (const Screenshot& s : screenshots_) shotDue = shotDue || now >= s.at;
  if (!drawEveryFrame_ && !shotDue) return;
  // When drawing fails the queue is left untouched, so due shots are tried again at the next
  // Render.
  if (!DrawFrame()) return;
  if (shotDue) {
    // Read once, however many shots are due: they all get the same pixels.
    const std::vector<std::uint8_t> pixels = target_->ReadPixels();
    std::vector<Screenshot> waiting;
    for (Screenshot& s : screenshots_) {
      if (now < s.at) {
        waiting.push_back(std::move(s));
        continue;
      }
      std::string why;
      // Written or not, a due shot leaves the queue here; a failed write is recorded in
      // shotsFailed_ and not repeated.
      if (WritePng(s.path, target_->Width(), target_->Height(), pixels, &why)) {
        written_.push_back(s.path);
        Log::Info("screenshot written to " + s.path);
      } else {
        shotsFailed_.push_back(s.path + ": " + why);
        Log::Error("cannot write the screenshot " + s.path + ": " + why);
      }
    }
    screenshots_ = std::move(waiting);
  }
  if (presentWidth_ <= 0 || presentHeight_ <= 0) return;
  if (framebufferWidth_ > 0 && framebufferHeight_ > 0)
    target_->BlitToDefault(presentX_, presentY_, presentWidth_, presentHeight_, framebufferWidth_, framebufferHeight_);
  else
    target_->BlitToDefault(presentWidth_, presentHeight_);
}

bool RenderSystem::DrawFrame() {
  if (!EnsureResources()) return false;
  Engine& e = Engine::Current();
  const int w = engine::InputState::Of(e).ScreenWidth(), h = engine::InputState::Of(e).ScreenHeight();
  // The passes add to these counts, so they start from zero each frame.
  stats_ = FrameStats{};

  // Member lists, refilled each frame, so that a steady frame allocates nothing.
  std::vector<MeshRenderer*>& renderers = renderers_;
  std::vector<ParticleBurst*>& bursts = bursts_;
  std::vector<RenderLayer*>& worldLayers = worldLayers_;
  std::vector<RenderLayer*>& screenLayers = screenLayers_;
  renderers.clear();
  bursts.clear();
  worldLayers.clear();
  screenLayers.clear();
  remoteViews_.clear();
  const Light* light = nullptr;
  for (Component* c : e.LiveComponents()) {
    if (c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
    if (auto* r = dynamic_cast<MeshRenderer*>(c)) renderers.push_back(r);
    else if (auto* b = dynamic_cast<ParticleBurst*>(c)) bursts.push_back(b);
    else if (auto* layer = dynamic_cast<RenderLayer*>(c)) {
      // Two separate tests, because a layer may be both on screen and in the world and then goes
      // into both lists.
      if (layer->OnScreen()) screenLayers.push_back(layer);
      if (layer->InWorld()) worldLayers.push_back(layer);
    } else if (auto* l = dynamic_cast<Light*>(c)) {
      // The first active light in component order lights the scene; further ones are ignored.
      if (!light) light = l;
    }
    // Outside the else chain, so that a component already put in a list above is still tested for
    // being a RemoteView.
    if (auto* rv = dynamic_cast<RemoteView*>(c)) remoteViews_.push_back(rv);
  }
  try {
    target_->Resize(w, h);
    // Must come before DrawViews, which notes the bound frame buffer and binds it again when its
    // own views are done.
    target_->Bind();
    // Takes the size from the target and not from w and h, since Resize raises anything below 1 to
    // 1.
    View view = View::From(Camera::main(), light, target_->Width(), target_->Height());
    // Views through portals first: their surfaces show them in the frame drawn next.
    remote_->DrawViews(view, remoteViews_, *scene_, renderers, *textures_, stats_);
    // Uses what DrawViews has just recorded. The scene pass then leaves out objects wholly behind
    // these surfaces, so DrawSurfaces has to follow it or they would be missing.
    remote_->CoverWithSurfaces(view);
    glClearColor(view.horizon.r, view.horizon.g, view.horizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_->Draw(view, renderers, *textures_, stats_);
    remote_->DrawSurfaces(view, stats_);
    quads_->Draw(view, bursts, worldLayers, stats_);
    overlay_->Draw(target_->Width(), target_->Height(), screenLayers, e.guiCommands(), *textures_, stats_);
    // With multisampling, ReadPixels and the blits would see an old picture without this step.
    target_->Resolve();
  } catch (const std::exception& ex) {
    // Only this frame is lost: failed_ stays unset, so the next Render draws again.
    Log::Error(std::string("drawing failed: ") + ex.what());
    return false;
  }
  return true;
}

std::vector<std::uint8_t> RenderSystem::ReadPixels() const {
  return target_ ? target_->ReadPixels() : std::vector<std::uint8_t>{};
}

int RenderSystem::FrameWidth() const { return target_ ? target_->Width() : 0; }
int RenderSystem::FrameHeight() const { return target_ ? target_->Height() : 0; }

}  // namespace engine
