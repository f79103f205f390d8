/*
 * Copies the stored rank title, progress and number onto the toast graphic, which is looked up
 * again on each update.
 */
#include "widgets/ExpChangedNotification.h"

#include "widgets/NotificationGraphic.h"

namespace TambleEngine::GraphicalInterface {

void ExpChangedNotification::UpdateGraphics() {
  NotificationGraphic* shown = NotificationGraphic::Of(*this);
  if (!shown) return;
  shown->SetTitleText(rankInfo);
  shown->SetProgress(rankProgress, std::to_string(currentRank));
}

}  // namespace TambleEngine::GraphicalInterface
