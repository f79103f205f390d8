/*
 * Shows the badge graphic that belongs to a place, hides the other graphics, and writes the place
 * with a full stop into the label found under the chosen one.
 */
#include "front_end/browsing/HighscoreRankHolder.h"

#include <algorithm>
#include <string>

#include "foundation/Debug.h"
#include "platform/ui/Label.h"

namespace TambleEngine::GraphicalInterface::Highscore {

// Place 2 gives index 1, and place 7 is clamped to 4 and gives index 3, so the result fits the
// four slots.
int HighscoreRankHolder::GraphicIndex(int rank) { return rank < 0 ? 3 : std::clamp(rank, 1, 4) - 1; }

void HighscoreRankHolder::SetRank(int rank) {
  placement = rank;
  for (auto* graphic : ranks) {
    if (graphic) graphic->SetActive(false);
  }
  Platform::Engine::SceneObject* chosen = ranks[static_cast<std::size_t>(GraphicIndex(rank))];
  if (chosen) chosen->SetActive(true);
  auto* text = chosen ? chosen->GetComponentInChildren<Platform::UI::Label>(true) : nullptr;
  if (!text) {
    Debug::LogError(std::string(fullClassName) + noGraphicsText);
    return;
  }
  text->SetText((placement < 0 ? std::string("?") : std::to_string(placement)) + ".");
}

}  // namespace TambleEngine::GraphicalInterface::Highscore
