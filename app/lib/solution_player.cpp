/*
 * Finds the input timeline that belongs to each scene of the build list and replays it in step
 * with the engine's frames. ForBuildList fills a map from build index to events; BeforeFrame picks
 * the active scene's entry after a load and lets FeedDueEvents hand over what is due. BeforeFrame
 * has to run ahead of each frame, since it learns of a load from the record of the frame before.
 */
#include "app/lib/solution_player.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/random.h"
#include "engine/input/input_state.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace app {

// Only the stem of the scene file counts, so scenes of the same name in different folders share
// one solution.
std::string SolutionPathFor(const std::string& assetsDir, const std::string& sceneFile) {
  std::string stem = std::filesystem::path(sceneFile).stem().string();
  return (std::filesystem::path(assetsDir) / "solutions" / (stem + ".txt")).string();
}

std::optional<TimelineEvents> LoadSolution(const std::string& assetsDir, const std::string& sceneFile) {
  std::string path = SolutionPathFor(assetsDir, sceneFile);
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // present and reaches Load instead of passing for a level without a solution.
  std::error_code ec;
  // A folder or a FIFO by that name is an error (InputTimeline::Load says which), not "none".
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
  return engine::InputTimeline::Load(path).Events();
}

std::vector<std::string> CheckSolutions(const std::string& assetsDir) {
  std::vector<std::string> errors;
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(assetsDir) / "solutions";
  std::vector<std::filesystem::path> entries;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  // Directory order is unspecified; sorting gives the errors the same order on each run. A folder
  // that cannot be opened leaves the list empty and yields no errors.
  std::sort(entries.begin(), entries.end());
  for (const auto& p : entries) {
    const std::string name = "solutions/" + p.filename().string();
    if (p.extension() != ".txt") continue;
    try {
      engine::InputTimeline::Load(p.string());
    } catch (const engine::InputTimelineError& e) {
      std::string what = e.what();
      // Named as the other checks name their files: relative to the assets folder.
      if (what.rfind(p.string(), 0) == 0) what = name + what.substr(p.string().size());
      errors.push_back(what);
    }
  }
  return errors;
}

// Moves take no draw, so adding them leaves the shifts of presses and releases unchanged. With
// maxShift 0.05, a draw of -1 takes an event at 0.02 s to -0.03, which is raised to 0. Events that
// end up at equal times keep their order.
TimelineEvents Jitter(const TimelineEvents& events, std::uint64_t seed, double maxShift) {
  engine::RandomSource random(seed);
  TimelineEvents out = events;
  for (auto& e : out) {
    if (e.kind == engine::InputTimeline::Event::Move) continue;
    double shift = static_cast<double>(random.Range(-1.0f, 1.0f)) * maxShift;
    e.time = std::max(0.0, e.time + shift);
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return out;
}

SolutionPlayer SolutionPlayer::ForBuildList(engine::Engine& engine) {
  SolutionPlayer player;
  const auto& list = engine.scenes().BuildList();
  player.buildList_ = list;
  for (size_t i = 0; i < list.size(); ++i)
    if (auto s = LoadSolution(engine.scenes().AssetsDir(), list[i])) player.SetSolution(static_cast<int>(i), std::move(*s));
  return player;
}

void SolutionPlayer::SetSolution(int buildIndex, TimelineEvents events) { solutions_[buildIndex] = std::move(events); }

void SolutionPlayer::SetSolutionFile(const std::string& file, const TimelineEvents& events) {
  const std::string stem = std::filesystem::path(file).stem().string();
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (std::filesystem::path(buildList_[i]).stem().string() == stem) solutions_[static_cast<int>(i)] = events;
}

void SolutionPlayer::BeforeFrame(engine::Engine& engine, double frameEnd) {
  const engine::FrameRecord& record = engine.frameRecord();
  // Each record is looked at once, so a second call before the next frame does not restart the
  // solution.
  if (record.frame != seenLoadFrame_) {
    seenLoadFrame_ = record.frame;
    if (!record.loads.empty()) {
      // The level that was loaded last starts its solution with the next frame.
      auto it = solutions_.find(engine.scenes().Active().BuildIndex());
      // Points into solutions_, whose std::map nodes stay in place when other entries are added.
      playing_ = it == solutions_.end() ? nullptr : &it->second;
      next_ = 0;
      origin_ = engine.clock().realtimeSinceStartup;
    }
  }
  if (!playing_) return;
  FeedDueEvents(engine::InputState::Of(engine), *playing_, next_, origin_, frameEnd);
}

void FeedDueEvents(engine::InputState& input, const TimelineEvents& events, size_t& next, double origin,
                   double frameEnd) {
  // Needs events sorted by time, as it stops at the first one not due. With origin 12.0, an event
  // at 0.5 goes in before the frame that ends at 12.5 or later.
  while (next < events.size() && origin + events[next].time <= frameEnd + 1e-9) {
    const auto& e = events[next++];
    switch (e.kind) {
      case engine::InputTimeline::Event::Move: input.PointerMove(e.x, e.y); break;
      case engine::InputTimeline::Event::Down: e.pointer ? input.PointerDown() : input.KeyDown(e.key); break;
      case engine::InputTimeline::Event::Up: e.pointer ? input.PointerUp() : input.KeyUp(e.key); break;
    }
  }
}

}  // namespace app
