/*
 * Switches one chapter's artwork on or off and picks its finished or unfinished look from the
 * chapter's progress.
 */
#include "front_end/browsing/StoryModeChapterGraphic.h"

#include "progression/StoryMode/Chapter.h"

namespace TambleEngine::GraphicalInterface {

void StoryModeChapterGraphic::SetActive(bool active) {
  if (graphicRoot) graphicRoot->SetActive(active);
}

void StoryModeChapterGraphic::UpdateGraphics() {
  const auto chapter = StoryModeManager::GetChapterByIndex(chapterIndex);
  // An index without a chapter counts as unfinished; the null test must stay first, as the other
  // tests read the chapter.
  SetFinished(chapter && chapter->requirement.IsRequirementsMet() && chapter->IsBeaten() &&
              !chapter->HasRewardToClaim());
}

void StoryModeChapterGraphic::SetFinished(bool finished) {
  for (const auto& object : finishedGraphics)
    if (object) object->SetActive(finished);
  for (const auto& object : unfinishedGraphics)
    if (object) object->SetActive(!finished);
}

}  // namespace TambleEngine::GraphicalInterface
