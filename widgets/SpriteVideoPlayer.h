// The game's flip-book: shows its sprites one after another in an image,
// `interval` seconds apart, once or in a loop, and runs the finished action
// once after the first full pass; screens play their videos with it. Its
// playback is started safely (an exception in it becomes one fatal error).
// A player without sprites runs the finished action once and ends, and
// answers 0 for its progress. The playback stops when the component is
// disabled. Main thread only.
#pragma once

#include "platform/engine/Routine.h"
#include "platform/ui/SpriteSequencePlayer.h"

namespace TambleEngine::GraphicalInterface {

class SpriteVideoPlayer : public Platform::UI::SpriteSequencePlayer {
protected:
  Platform::Engine::Routine Play() override;
  Platform::Engine::RoutineHandle StartPlayback(Platform::Engine::Routine routine) override;
};

}  // namespace TambleEngine::GraphicalInterface
