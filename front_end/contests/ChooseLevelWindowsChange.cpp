/*
 * Next and Previous step currentWindow round the window list, and Show applies it to windows and
 * bullets; setting the index directly changes nothing on screen until one of them runs.
 */
#include "front_end/contests/ChooseLevelWindowsChange.h"

namespace TambleEngine::GraphicalInterface {

void ChooseLevelWindowsChange::Next() {
  if (missionWindows.empty()) return;
  currentWindow = (currentWindow + 1) % static_cast<int>(missionWindows.size());
  Show();
}

void ChooseLevelWindowsChange::Previous() {
  // An empty list would make the % below divide by zero.
  if (missionWindows.empty()) return;
  const int count = static_cast<int>(missionWindows.size());
  // Adding count avoids a negative remainder: from 0 of 3, (0 - 1 + 3) % 3 gives 2.
  currentWindow = (currentWindow - 1 + count) % count;
  Show();
}

void ChooseLevelWindowsChange::Show() {
  for (std::size_t i = 0; i < missionWindows.size(); ++i)
    if (missionWindows[i]) missionWindows[i]->SetActive(static_cast<int>(i) == currentWindow);
  for (std::size_t i = 0; i < bulletsPosition.size(); ++i) {
    Platform::UI::Image* bullet = bulletsPosition[i];
    if (!bullet) continue;
    const bool lit = static_cast<int>(i) == currentWindow;
    bullet->SetSprite(lit ? activeBullet : inactiveBullet);
    if (!lit) continue;
    if (auto* animation = bullet->GetSceneObject().GetComponent<Platform::UI::Animation>()) {
      if (auto clip = animation->GetClip(bulletsAnim)) animation->SetClip(std::move(clip));
      animation->Play();
    }
  }
}

}  // namespace TambleEngine::GraphicalInterface
