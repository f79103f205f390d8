// The tamble program: reads the command line (app/CommandLine.h, which
// lists every flag), sets up the engine core and the log, installs the
// game's services and opens the window, then runs the mode the command line
// asks for: one of the one-shot tools (the catalog and flow checks, publish,
// browse, online play, the headless level runner) or the game itself from
// its start-up scene (app/GameLoop.h).
#include "app/BrowseMode.h"
#include "app/CheckModes.h"
#include "app/CommandLine.h"
#include "app/GameLoop.h"
#include "app/GameSetup.h"
#include "app/OnlineRunner.h"
#include "app/PublishMode.h"
#include "foundation/Debug.h"
#include "online/OnlineSetup.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameDriver.h"
#include "simulation/Runner/LevelRunner.h"

int main(int argc, char** argv) {
  using namespace TambleApp;
  using namespace Platform::Engine;
  const auto options = ParseArguments(argc, argv);
  if (!options) {
    Usage();
    return 2;
  }
  if (options->dataDir) Application::SetPersistentDataPath(*options->dataDir);
  Application::MarkMainThread();
  if (options->frameTime || options->play || options->publish || options->browse || options->playOnline)
    Clock::UseManualClock(true);

  TambleEngine::Debug::Initialize();
  if (options->checkCatalog) return CheckCatalog(*options->checkCatalog);
  if (options->checkFlows) return CheckFlows(*options->checkFlows);
  InstallGameServices(*options);
  // The cloud publishes the shipped content on its own thread: whichever way
  // the program ends, that work is done before the libraries it uses shut down.
  struct CloudQuietAtEnd {
    ~CloudQuietAtEnd() { TambleEngine::Network::WaitForEmbeddedCloud(); }
  } const cloudQuietAtEnd;

  GameLoop game(*options);
  const auto loader = LevelLoader();
  if (options->browse) return game.EndTool(BrowseLevels(*options));
  if (options->publish) return game.EndTool(PublishLevel(*options, loader));
  if (options->playOnline)
    return game.EndTool(
        OnlineRunner::Main(*options->playOnline, [] { FrameDriver::RunFrame(1.0 / defaultFrameRate); }));
  if (options->play && !options->playPage)
    return game.EndTool(TambleEngine::Play::Simulation::LevelRunner(loader).Main(*options->play));
  return game.Run(loader);
}
