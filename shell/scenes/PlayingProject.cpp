/*
 * Keeps one process-wide lookup function and calls it afresh on every Get, so an unset or emptied
 * lookup yields no project.
 */
#include "shell/scenes/PlayingProject.h"

namespace TambleEngine::GraphicalInterface {
namespace {

std::function<PlayingProject*()>& Lookup() {
  static std::function<PlayingProject*()> lookup;
  return lookup;
}

}  // namespace

PlayingProject* PlayingProject::Get() { return Lookup() ? Lookup()() : nullptr; }

void PlayingProject::SetLookup(std::function<PlayingProject*()> lookup) { Lookup() = std::move(lookup); }

}  // namespace TambleEngine::GraphicalInterface
