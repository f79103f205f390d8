// The run state of one play of a level: warm-up, running and paused flags,
// the level clock and the total play time, victory and defeat, deaths, and
// collectables gathered out of how many. The level owns one for its life.
#pragma once

#include <functional>
#include <vector>

namespace TambleEngine::Play {
class Project;
}

namespace TambleEngine::Play::Player {

class GameSession {
public:
  using Callback = std::function<void()>;

  explicit GameSession(Project& initialProject) : project(initialProject) {}

  Project& GetProject() const { return project; }

  void WarmUp() { warmUp = true; }
  bool WarmingUp() const { return warmUp; }
  void Start() {
    paused = false;
    running = true;
    warmUp = false;
  }
  void End() {
    running = false;
    warmUp = false;
  }
  bool Running() const { return running; }
  void Pause() { paused = true; }
  void Unpause() { paused = false; }
  bool IsPaused() const { return paused; }
  // Direct writes of the flags, for the project's run control.
  void SetRunning(bool value) { running = value; }
  void SetWarmUp(bool value) { warmUp = value; }

  // Advances both clocks; logged as an error when the run is not running
  // or already won (the clocks still advance).
  void UpdateTimer(float deltaTime);
  float Timer() const { return timer; }
  void SetTime(float value) { time = value; }
  float GetTime() const { return time; }

  // The listeners run first, so they still see the run as not yet won.
  void SetVictoryGameOver();
  void SetDefeatGameOver();
  bool IsVictoryGameOver() const { return victoryGameOver; }
  bool IsDefeatGameOver() const { return defeatGameOver; }
  int GetGameOverCount() const { return gameOverCount; }

  void AddCollectible(int value);
  void SetCollectedValue(int value);
  int GetCollectedValue() const { return collectibleValue; }
  void SetCollectableValueChanged(std::function<void(int)> callback) {
    onCurrentCollectableChangedCallback = std::move(callback);
  }
  int GetMaxAmountCollectables() const { return maxAmountCollectables; }
  // Of the first active scene; 0 when no scene is active.
  int GetCurrentNumberOfCollectables() const;

  // Victory and defeat listeners; each reset drops them. The owner, when
  // given, lets RemoveListenersOf take an owner's listeners off again.
  void AddOnVictory(Callback callback, const void* owner = nullptr);
  void AddOnDefeat(Callback callback, const void* owner = nullptr);
  void RemoveListenersOf(const void* owner);
  bool HasVictoryListeners() const { return !onVictory.empty(); }
  bool HasDefeatListeners() const { return !onDefeat.empty(); }

  // Whether the first active scene's latest saved state is a later one
  // than its initial state; logged and false with no active scene.
  bool CheckpointReached() const;
  // Clocks, deaths and collected value only on a full reset; always the
  // pause, victory, defeat and listeners, and the collectable maximum.
  void Reset(bool fullReset);

private:
  struct Listener {
    Callback callback;
    const void* owner;
  };
  static void Call(const std::vector<Listener>& listeners);

  float time = 0;
  Project& project;
  float timer = 0;
  bool victoryGameOver = false;
  bool defeatGameOver = false;
  bool running = false;
  bool warmUp = false;
  bool paused = false;
  int gameOverCount = 0;
  int collectibleValue = 0;
  int maxAmountCollectables = -1;
  std::function<void(int)> onCurrentCollectableChangedCallback;
  std::vector<Listener> onVictory;
  std::vector<Listener> onDefeat;
};

}  // namespace TambleEngine::Play::Player
