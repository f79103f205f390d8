// Presses the play page's on-screen buttons as a level input script says,
// one finger per button at the button's centre, as a player's fingers
// would: scripted runs play levels through the same buttons a player taps.
// While it plays the device counts as a touch device (no mouse), as a
// desktop's single mouse pointer can hold only one button at a time.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "simulation/Runner/InputScript.h"

namespace TambleEngine::Play::Player {
class GameSession;
}

namespace TambleEngine::GraphicalInterface {

class PlayManager;

class OnScreenPlayInput {
public:
  explicit OnScreenPlayInput(Play::Simulation::InputScript initialScript);
  ~OnScreenPlayInput();
  OnScreenPlayInput(const OnScreenPlayInput&) = delete;
  OnScreenPlayInput& operator=(const OnScreenPlayInput&) = delete;

  // Before a frame: holds the buttons the script holds at the session's time.
  void Apply(const PlayManager& page, const Play::Player::GameSession& session);

  enum class Progress { Waiting, Playing, Won, Lost };
  // Before a frame of a scripted run: plays the level running on the play
  // page (going on from its loading screen while none runs yet). Won once
  // the level that played is won; Lost once `seconds` of play passed
  // without a victory.
  Progress Step(double seconds);
  // Whether a play that ended Lost saw the player defeated (not only out of time).
  bool Defeated() const { return defeated; }
  // Why a play that did not end Won failed, for the run's error.
  std::string FailureText() const;
  // Lifts every finger still down.
  void ReleaseAll();
  // An input file named by a script: as given when it is there, else beside
  // the script, else among the shipped files ("levels/FirstSteps_input.json").
  static std::filesystem::path FindInputFile(const std::string& name, const std::filesystem::path& scriptFolder);
  // Goes on from a level's loading screen that waits for the player, as its button would.
  static void GoOnFromLevelScreen();

private:
  Play::Simulation::InputScript script;
  Play::Systems::ScriptSystem::Input held;
  std::array<bool, 3> touching{};
  bool mouseWasPresent = false;
  bool started = false;
  bool defeated = false;
};

}  // namespace TambleEngine::GraphicalInterface
