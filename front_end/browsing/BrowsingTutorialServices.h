// What the tutorial flows ask of the daily-level and story screens: the
// home page's presentation of the daily-level cards, a daily-level
// display's presentation end, and a story map's chapter, each display
// found by its object's name. The rest is the tutorial services' default.
// Main thread only.
#pragma once

#include <optional>
#include <string>

#include "progression/Tutorials/TutorialServices.h"

namespace TambleEngine::GraphicalInterface {

class BrowsingTutorialServices : public TutorialServices {
public:
  // Claims the completed set's reward through the cloud and shows it; the action runs when it closes.
  void TryDisplayDailyLevelsCompletedScreen(Action action) override;
  void OnDailyLevelsPresented(Action action) override;
  void RemoveOnDailyLevelsPresented(const Action& action) override;
  bool OnDailyDisplayFinished(const std::string& displayName, Action action) override;
  // The display holds one finished action; a waiting flow state that was left ignores it.
  void RemoveOnDailyDisplayFinished(const std::string&, const Action&) override {}
  bool OnStoryChapterChanged(const std::string& displayName, Action action) override;
  void RemoveOnStoryChapterChanged(const std::string& displayName, const Action& action) override;
  std::optional<int> StoryChapterIndex(const std::string& displayName) const override;
};

}  // namespace TambleEngine::GraphicalInterface
