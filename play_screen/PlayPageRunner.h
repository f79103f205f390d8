// The level runner through the play page: once the game has started up to
// the main menu, the stored level is set on the scene's play page as a
// shared level and played there with its intro, its on-screen buttons
// pressed by the input script's touches (one finger per button, at the
// button's centre), and its victory or defeat sequences, on a manual clock
// of fixed frames. It prints one JSON line:
//
//   {"outcome": "victory" | "defeat" | "running" | "error", "gameTime": s,
//    "frames": n, "collectables": n, "maxCollectables": n, "deaths": n,
//    "plays": n, "finishScreen": "<what the finish screen was opened with>"}
//
// ("defeat": the play time ran out after at least one defeat). Levels
// queued after it (by reference name, through the next-level queue) play
// on the same page once the finish screen opened, each with the same input
// script and time, each printing its own line, which then names its
// "level".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "simulation/Runner/LevelRunner.h"

namespace TambleEngine::Play {
class Project;
}

namespace TambleEngine::GraphicalInterface {

class PlayManager;

class PlayPageRunner {
public:
  using Options = Play::Simulation::LevelRunner::Options;
  // Runs one frame of the given seconds.
  using FrameStep = std::function<void(double)>;

  static constexpr double frameSeconds = 1.0 / 60.0;
  // Frames the start-up may take before the play is given up.
  static constexpr int startUpFrames = 3000;
  // Frames after the victory for the finish screen to open.
  static constexpr int finishFrames = 600;

  // Runs at the last frame of the play, while the level still shows (a
  // screenshot of the play is taken there).
  using LastFrame = std::function<void()>;

  PlayPageRunner(Play::Simulation::LevelRunner initialLoader, FrameStep initialStep, LastFrame initialLastFrame = {})
      : loader(std::move(initialLoader)), step(std::move(initialStep)), lastFrame(std::move(initialLastFrame)) {}

  // Shipped or stored levels to play after the first, in order.
  void Queue(std::vector<std::string> names) { queued = std::move(names); }

  // The report lines; no exception leaves it.
  std::string Run(const Options& options);
  // Run, printed to stdout; 0 once played, 1 on an error.
  int Main(const Options& options);

private:
  // Plays the level on the page until its finish screen opens or its time is up; its report line.
  std::string PlayLevel(PlayManager& page, Play::Project& project, const Options& options);
  // Asks the queue for its next level; the level once it plays, none when it did not start.
  Play::Project* NextQueuedLevel(const Play::Project* previous);

  std::vector<std::string> queued;
  Play::Simulation::LevelRunner loader;
  FrameStep step;
  LastFrame lastFrame;
};

}  // namespace TambleEngine::GraphicalInterface
