// InputRecorder: writes the presses and releases of a run (--record DIR) as input timelines, one
// file a scene load, with times counted from that load: the format of --input and of
// assets/solutions/, so a recorded level can be copied in as its solution, and --replay DIR plays
// a whole recording back (RecordingPlayer).
//
// A press is written at the middle of the frame that first saw it. Replayed with the same frame
// length, it is fed before that same frame, whatever the rounding of the written time; the
// pointer's position goes with every press and release and every frame it is held, as a move.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_timeline.h"

namespace app {

class InputRecorder {
 public:
  // Creates the folder when needed. Throws std::runtime_error when it cannot, or when it already
  // holds a recording (a second run would mix its files with the first's).
  explicit InputRecorder(std::string dir);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Before each frame that runs, once every input for it has been fed, with the frame's length.
  // Starts a new file when the previous frame (or the first load) loaded a scene.
  void BeforeFrame(engine::Engine& engine, double frameDt);
  // Notes a frame whose length differs from the recording's (a single physics step): written into
  // the file as a comment, since a replay at the fixed length would not have it.
  void NoteIrregularFrame(double frameDt);
  // Closes the last file. Throws std::runtime_error when a file could not be written.
  void Finish();

  // The files written so far, in order.
  const std::vector<std::string>& Files() const { return files_; }

 private:
  void Open(engine::Engine& engine);
  void Close();
  std::string dir_;
  std::FILE* file_ = nullptr;
  std::vector<std::string> files_;
  std::int64_t seenLoadFrame_ = -1;
  double origin_ = 0;
  bool failed_ = false;
  bool pointerWritten_ = false;
  float lastX_ = 0, lastY_ = 0;
  bool irregularNoted_ = false;
};

// The recording files of a folder, in the order they were written.
std::vector<std::string> RecordingFiles(const std::string& dir);

// RecordingPlayer: plays a recording back: the first file from the first load, each later file
// from each later load. Throws engine::InputTimelineError for a bad file and std::runtime_error
// for a folder without a recording.
class RecordingPlayer {
 public:
  explicit RecordingPlayer(const std::string& dir);
  // Before each frame, with the real time at which it will end (as SolutionPlayer::BeforeFrame).
  void BeforeFrame(engine::Engine& engine, double frameEnd);

 private:
  std::vector<std::vector<engine::InputTimeline::Event>> timelines_;
  long playing_ = -1;
  size_t next_ = 0;
  double origin_ = 0;
  std::int64_t seenLoadFrame_ = -1;
};

}  // namespace app
