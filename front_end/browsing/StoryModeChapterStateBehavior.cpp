/*
 * Watches one animator state and reports its end to the map: OnStateEnter resets the record,
 * OnStateUpdate decides when to report, and Invoke picks the map's actions by state type.
 */
#include "front_end/browsing/StoryModeChapterStateBehavior.h"

#include <string>

#include "foundation/Debug.h"
#include "front_end/browsing/StoryModeChapterDisplay.h"

namespace TambleEngine::GraphicalInterface {

void StoryModeChapterStateBehavior::OnStateEnter(const Platform::UI::Animator& animator) {
  stuckTime = 0.0f;
  hasInvoked = false;
  animationLength = animator.CurrentClipLength();
}

void StoryModeChapterStateBehavior::OnStateUpdate(const Platform::UI::Animator& animator,
                                                  StoryModeChapterDisplay& display, float deltaTime) {
  const float normalized = animator.NormalizedTime();
  // hasInvoked starts out true, so this regular report waits for OnStateEnter. At 0.96 it fires,
  // but the stuck time below only counts above 0.99.
  if ((normalized > finishedNormalizedTime || animationLength < shortestClip) && !hasInvoked) Invoke(display);
  if (normalized <= endNormalizedTime) return;
  stuckTime += deltaTime;
  if (stuckTime <= stuckSeconds || !unstuck) return;
  Debug::LogError(std::string(className) + stuckText);
  // Once a second at most: the actions are cleared as they run, so a repeat finds only newly added ones.
  stuckTime = 0.0f;
  Invoke(display);
}

void StoryModeChapterStateBehavior::Invoke(StoryModeChapterDisplay& display) {
  switch (stateType) {
    case StateType::LeavingChapter: display.TryInvokeOnLeftChapter(); break;
    case StateType::EnteringChapter: display.TryInvokeOnEnterChapter(); break;
    case StateType::LeavingAndEnteringChapter:
      // Leaving comes first, so the old chapter's actions are done before the new one's start.
      display.TryInvokeOnLeftChapter();
      display.TryInvokeOnEnterChapter();
      break;
  }
  hasInvoked = true;
}

}  // namespace TambleEngine::GraphicalInterface
