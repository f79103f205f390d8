// The rank bar drawn in code for places that show a count-up of experience
// (the finish screens): "Rank" and the number on the left, the experience
// bar with the gain since the run's start, and a rank-up mark.
#pragma once

#include "platform/engine/SceneObject.h"
#include "progression/RankExpInterface.h"

namespace TambleEngine::GraphicalInterface {

class RankExpTemplate {
public:
  // Fills `parent` (a rect transform) with the bar and returns its widget;
  // the widget still needs its initialisation.
  static RankExpInterface& Build(Platform::Engine::SceneObject& parent);
};

}  // namespace TambleEngine::GraphicalInterface
