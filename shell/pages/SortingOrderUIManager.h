// The fixed canvas sort orders that decide which overlay draws above
// which (higher on top).
#pragma once

namespace TambleEngine::GraphicalInterface {

class SortingOrderUIManager {
public:
  static constexpr int editorTestsSortOrder = 32767;
  static constexpr int errorScreenSortOrder = 32760;
  static constexpr int currencyManagerSortOrder = 15010;
  static constexpr int notificationManagerSortOrder = 15005;
  static constexpr int uiVisualEffectOnTopSortOrder = 15000;
  static constexpr int screenPokeManagerSortOrder = 14000;
  static constexpr int loadingScreenSortOrder = 10100;
  static constexpr int achievementSortOrder = 10000;
  static constexpr int popUpScreenSortOrder = 9500;
  static constexpr int settingsTabSortOrder = 9499;
  static constexpr int editorManagerAnimationSortOrder = 9250;
  // The UI helper's overlays sit below it: hand hint - 0, tooltip - 1,
  // speech bubble - 2, spotlight - 3, content screen or screen blocker - 4.
  static constexpr int uiHelperSortOrder = 9000;
  static constexpr int safeAreaSortOrder = 1400;
  static constexpr int maskSortOrder = 995;
  static constexpr int dailyLevelSortOrder = 990;
  static constexpr int highscoreSortOrder = 980;
};

}  // namespace TambleEngine::GraphicalInterface
