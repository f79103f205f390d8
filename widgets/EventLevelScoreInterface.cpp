/*
 * Fills one row per score category of a contest, and the total. Set takes the categories from the
 * event and the averages from the level; a missing level counts as 0 throughout.
 */
#include "widgets/EventLevelScoreInterface.h"

#include <cmath>

#include "foundation/Debug.h"

namespace TambleEngine::GraphicalInterface::Events {

void EventLevelScoreInterface::Set(std::shared_ptr<const ContestEventView> event, std::shared_ptr<BaseMetaData> level) {
  if (!event) return;
  const std::vector<std::string> names = event->ScoreTypeNames();
  // Checked before any row is touched, so a panel with too few rows keeps what it showed before.
  if (voteTypeInterface.size() < names.size()) {
    Debug::LogError(ClassName() +
                    ": Tried display event information, but there didn't exist enough text components to display all "
                    "information. Returning...");
    return;
  }
  for (std::size_t i = 0; i < voteTypeInterface.size(); ++i) {
    VoteTypeInterface* row = voteTypeInterface[i];
    if (!row) continue;
    row->GetSceneObject().SetActive(i < names.size());
    if (i >= names.size()) continue;
    float average = 1.0f;
    // The level holds averages for three categories. A further one is logged and keeps the average
    // of 1, which passes floor(0) = 0 to its row; a real average of 3.7 passes floor(2.7) = 2.
    if (i < 3) {
      const float averages[3] = {level ? level->eventScore1Average : 0.0f, level ? level->eventScore2Average : 0.0f,
                                 level ? level->eventScore3Average : 0.0f};
      average = averages[i];
    } else {
      Debug::LogError(ClassName() + ": Unhandled score.");
    }
    // An average of 0 (no votes yet) lights none.
    row->Set(names[i], {}, nrScores, static_cast<int>(std::floor(average - 1.0f)));
  }
  if (eventScoreTotalText) {
    const float total = level ? level->eventScoreTotalAverage : 0.0f;
    eventScoreTotalText->SetText(std::to_string(static_cast<int>(std::floor(total))));
  }
}

}  // namespace TambleEngine::GraphicalInterface::Events
