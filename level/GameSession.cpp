/*
 * Keeps the state of one play of a level as flags and counters that the win, loss and reset calls
 * change together. Victory and defeat run their listeners before any flag changes, and Reset drops
 * those listeners, so they must be added again for the next run. Collectable counts and the
 * checkpoint test come from the first active scene, so the answers depend on which scene that is
 * when they are asked.
 */
#include "level/GameSession.h"

#include <algorithm>

#include "foundation/Debug.h"
#include "level/Project.h"
#include "level/Scene.h"

namespace TambleEngine::Play::Player {
namespace {

Scene* FirstActiveScene(const Project& project) {
  const auto& scenes = project.GetActiveSceneList();
  return scenes.empty() ? nullptr : scenes.front();
}

}  // namespace

void GameSession::UpdateTimer(float deltaTime) {
  if (!running || victoryGameOver) {
    Debug::LogError(
        "TambleEngine.Play.Player.GameSession.UpdateTimer: Timer should not be updated when game is not running or "
        "the game is over.");
  }
  timer += deltaTime;
  time += deltaTime;
}

void GameSession::Call(const std::vector<Listener>& listeners) {
  // A copy: a listener may add or remove listeners.
  const std::vector<Listener> current = listeners;
  for (const Listener& listener : current) {
    if (listener.callback) listener.callback();
  }
}

void GameSession::SetVictoryGameOver() {
  Call(onVictory);
  victoryGameOver = true;
  running = false;
  warmUp = false;
}

// Only a defeat adds to gameOverCount, and a partial reset keeps it, so deaths add up over
// restarts until a full reset.
void GameSession::SetDefeatGameOver() {
  Call(onDefeat);
  defeatGameOver = true;
  running = false;
  warmUp = false;
  ++gameOverCount;
}

void GameSession::AddCollectible(int value) { SetCollectedValue(collectibleValue + value); }

void GameSession::SetCollectedValue(int value) {
  collectibleValue = value;
  if (onCurrentCollectableChangedCallback) onCurrentCollectableChangedCallback(collectibleValue);
}

int GameSession::GetCurrentNumberOfCollectables() const {
  const Scene* scene = FirstActiveScene(project);
  return scene != nullptr ? scene->GetCurrentNumberOfCollectables() : 0;
}

void GameSession::AddOnVictory(Callback callback, const void* owner) {
  onVictory.push_back({std::move(callback), owner});
}

void GameSession::AddOnDefeat(Callback callback, const void* owner) {
  onDefeat.push_back({std::move(callback), owner});
}

void GameSession::RemoveListenersOf(const void* owner) {
  // Listeners added without an owner store null, so a null argument would otherwise remove all of
  // them.
  if (owner == nullptr) return;
  const auto owned = [owner](const Listener& listener) { return listener.owner == owner; };
  std::erase_if(onVictory, owned);
  std::erase_if(onDefeat, owned);
}

bool GameSession::CheckpointReached() const {
  const Scene* scene = FirstActiveScene(project);
  if (scene == nullptr) {
    Debug::Log("TambleEngine.Play.Player.GameSession.CheckpointReached: No active scenes!");
    return false;
  }
  return !scene->IsInitialSaveState();
}

void GameSession::Reset(bool fullReset) {
  if (fullReset) {
    timer = 0;
    time = 0;
    gameOverCount = 0;
    collectibleValue = 0;
  }
  paused = false;
  victoryGameOver = false;
  defeatGameOver = false;
  onVictory.clear();
  onDefeat.clear();
  const Scene* scene = FirstActiveScene(project);
  // The maximum is copied here, so a scene that becomes active later does not change it before the
  // next reset.
  maxAmountCollectables = scene != nullptr ? scene->GetMaximumNumberOfCollectables() : 0;
}

}  // namespace TambleEngine::Play::Player
