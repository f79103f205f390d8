// The online road of the program's tooling (--play-online UUID): signs the
// player in as the game's start-up does, finds the published level's row,
// downloads the level file through the game's download with its MD5 check,
// loads it as a shared level, registers the play, plays it with the level
// runner and its input script, registers the win on a victory, likes it
// when asked, submits the run to the level's board, waits until the cloud
// has answered everything it was asked and prints one JSON line:
//
//   {"uuid", "md5Checked", "outcome", "gameTime", "collectables",
//    "maxCollectables", "deaths", "stars", "score",
//    "board": [{"userID", "username", "score", "placement", "own"}]}
//
// with "error" when a step failed (exit status 1).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace TambleApp {

class OnlineRunner {
public:
  struct Options {
    std::string uuid;
    float seconds = 10;
    std::optional<std::string> input;
    bool like = false;
  };
  using FrameStep = std::function<void()>;

  static constexpr int maxFrames = 20000;

  // The frame step runs one frame of the game loop.
  static int Main(const Options& options, const FrameStep& frame);
};

}  // namespace TambleApp
