// Registers every own action of the tutorial flows with the state-machine
// package, under the game's category with a one-line description, and
// knows which tutorial services each of them calls.
#pragma once

#include <string>
#include <vector>

namespace TambleEngine::GraphicalInterface {

class TutorialActions {
public:
  // Safe to call more than once.
  static void RegisterAll();
  // The services that the action of that class calls (none for an unknown class); filled by RegisterAll.
  static const std::vector<std::string>& ServicesOf(const std::string& actionClass);
};

}  // namespace TambleEngine::GraphicalInterface
