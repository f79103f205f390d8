// A flip-book: shows a list of sprites one after another in an image, a
// fixed interval apart, once or in a loop. It stands in for the video a
// screen would play: the frames are sprites, so any platform can show them.
// Playback runs on the component and stops when it is disabled. The game's
// player derives from it to start its playback its own way and to play by
// its own rules.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Sprite.h"

namespace Platform::UI {

class Image;

class SpriteSequencePlayer : public Engine::Component {
public:
  using FinishedAction = std::function<void()>;

  // With play: stops a running playback, keeps the action and plays from
  // the current frame; without: stops. The action runs once, after the
  // first full pass.
  void TogglePlay(bool play, FinishedAction onFinishedPlaying = {});
  // Stops, and the next playback starts from the first frame.
  void Clear();
  // Shows the current frame and moves on to the next (back to the first
  // after the last).
  void ShowNext();
  // The current frame's share of the sequence.
  float Progress() const;
  bool IsPlaying() const { return playing_ && playing_.IsRunning(); }
  int CurrentIndex() const { return currentIndex; }

  Image* displayImage = nullptr;
  bool loop = true;
  std::vector<std::shared_ptr<const Sprite>> spriteList;
  float interval = 0.5f;  // seconds of game time per frame

protected:
  void OnDisable() override { TogglePlay(false); }
  // One playback, and how it is started on the component.
  virtual Engine::Routine Play();
  virtual Engine::RoutineHandle StartPlayback(Engine::Routine routine) { return StartRoutine(std::move(routine)); }

  Engine::RoutineHandle playing_;
  FinishedAction onFinishedPlaying_;
  int currentIndex = 0;
};

}  // namespace Platform::UI
