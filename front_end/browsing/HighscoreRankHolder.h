// The place badge of a leaderboard row: four graphics (first, second,
// third, any other place), each with a text child for the number.
#pragma once

#include <array>

#include "foundation/TypeName.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface::Highscore {

class HighscoreRankHolder : public Platform::Engine::Component {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Highscore::HighscoreRankHolder>();
  static constexpr const char* noGraphicsText = ": Couldn't find graphics to display rank at.";

  // A negative place shows "?." on the fourth graphic; 0 shows on the first.
  void SetRank(int rank);
  // The graphic a place shows on.
  static int GraphicIndex(int rank);

  int placement = 0;
  std::array<Platform::Engine::SceneObject*, 4> ranks{};
};

}  // namespace TambleEngine::GraphicalInterface::Highscore
