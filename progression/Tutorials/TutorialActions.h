// Registers every own action of the tutorial flows with the state-machine
// package, under the game's category with a one-line description.
#pragma once

namespace TambleEngine::GraphicalInterface {

class TutorialActions {
public:
  // Safe to call more than once.
  static void RegisterAll();
};

}  // namespace TambleEngine::GraphicalInterface
