// An animation sequence that walks through authored animator triggers: each
// end event fires the next trigger, and once all are used the next end
// event runs the play's action once. Its plays do not wait, and a new play
// goes on from the trigger it reached. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "play_screen/OfficialLevels/AnimationSequence.h"

namespace TambleEngine::GraphicalInterface::OfficialLevels {

class IterateAnimSequence final : public AnimationSequence {
public:
  std::vector<std::string> triggerToPlay;

  void SetAnimationFinished() override;
  int CurrentIndex() const { return currIndex; }

protected:
  Platform::Engine::Routine PlaySequenceCo(std::string state, Utility::ActionDelegate action) override;

private:
  int currIndex = 0;
};

}  // namespace TambleEngine::GraphicalInterface::OfficialLevels
