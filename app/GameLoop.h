// The game's window and frame loop: opens the window (or runs headless),
// draws each frame, and runs the game from its start-up scene: the menus
// until the player quits, an editor road (--edit), or the play page
// (--play LEVEL --play-page). The one-shot tools run on it too and end
// with EndTool.
#pragma once

#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/StateFile.h"
#include "simulation/Runner/LevelRunner.h"

namespace Platform::Engine {
class Window;
}
namespace Platform::Render {
class GraphicsContext;
}
class UiScript;

namespace TambleApp {

class GameLoop {
public:
  explicit GameLoop(const Options& given);
  ~GameLoop();
  GameLoop(const GameLoop&) = delete;
  GameLoop& operator=(const GameLoop&) = delete;

  // Closes the world, the input and the window after a one-shot tool.
  int EndTool(int status);
  // The game itself; the exit status.
  int Run(const TambleEngine::Play::Simulation::LevelRunner::Loader& loader);

private:
  // One frame of the given seconds; paced to the frame budget in a window.
  void RunFrame(double seconds, bool paced);
  void SaveScreenshot();
  int RunMenus();
  void Close();

  const Options& options;
  std::unique_ptr<Platform::Engine::Window> window;
  std::unique_ptr<Platform::Render::GraphicsContext> graphics;
  // A window a person can see, not SDL's offscreen or dummy driver.
  bool onScreen = false;
  std::unique_ptr<UiScript> uiScript;
  std::optional<StateFile> stateFile;
  long long frame = 0;
  bool screenshotTaken = false;
};

}  // namespace TambleApp
