// A flip-book: shows its sprites one after another in an image, `interval`
// seconds apart, once or in a loop, and runs the finished action once after
// the first full pass. It plays the videos of screens as sprite sequences.
// A player without sprites runs the finished action once and ends. The
// playback stops when the component is disabled. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "shell/Utility.h"

namespace TambleEngine::GraphicalInterface {

class SpriteVideoPlayer : public Platform::Engine::Component {
public:
  Platform::UI::Image* displayImage = nullptr;
  bool loop = true;
  std::vector<std::shared_ptr<const Platform::UI::Sprite>> spriteList;
  float interval = 0.5f;

  // With play: stops a running playback, keeps the action and starts anew;
  // without: stops.
  void TogglePlay(bool play, Utility::ActionDelegate finished = {});
  // Stops, and the index goes back to the first sprite.
  void Clear();
  // Shows the sprite at the index and moves on (back to the first after the last).
  void ShowNext();
  // The index's share of the sprites; 0 without sprites.
  float Progress() const;
  bool IsPlaying() const { return playIE.IsRunning(); }
  int CurrentIndex() const { return currentIndex; }

protected:
  void OnDisable() override { TogglePlay(false); }

private:
  Platform::Engine::Routine PlayIE();
  void StopPlayback();
  void AdvanceIndex();

  Platform::Engine::RoutineHandle playIE;
  Utility::ActionDelegate onFinishedPlaying;
  int currentIndex = 0;
};

}  // namespace TambleEngine::GraphicalInterface
