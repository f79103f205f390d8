// The level viewer of the story: the level with its first reward while it
// is not beaten and its description typed out, and play runs the chapter's
// levels from the chosen one to the end, again and again, until the player
// leaves; play reports back to the story page. Descriptions come from
// other players: they are typed out as plain text, markup shown as typed.
// Main thread only.
#pragma once

#include <string>

#include "foundation/TypeName.h"
#include "front_end/browsing/ProjectViewerTab.h"
#include "front_end/rewards/RewardInterface.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Label.h"

namespace TambleEngine::GraphicalInterface {

class StoryModeLevelViewer : public ProjectViewerTab {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::StoryModeLevelViewer>();
  static constexpr const char* nullListText = "Null level list, quitting application...";
  static constexpr const char* invalidMethodText = ": Invalid method to use for this object.";
  static constexpr const char* shelfSound = "UI_Shelf_Out";
  static constexpr const char* bubbleSound = "Text_Bubble_01";
  static constexpr float descriptionDelay = 0.3f;
  static constexpr float letterSeconds = 0.015f;
  static constexpr float rewardEffectTime = 0.4f;

  void Set(const BaseMetaData::List& levels, bool useReportButton);
  void Set(MetaDataPtr level, bool useReportButton) override;
  void PlayCurrentLevel() override;
  void HandleLevelsToPlay() override;
  // Story levels are the game's own: nothing to unpublish.
  void UnpublishCurrentProject() override {}

  const BaseMetaData::List& LevelList() const { return levelList; }

  // --- Authored data ---
  RewardInterface* rewardDisplay = nullptr;
  Platform::UI::Label* levelDescriptionText = nullptr;

protected:
  void OnEnter() override;

private:
  Platform::Engine::Routine DisplayDescriptionIE(std::string description);

  BaseMetaData::List levelList;
  bool hasLevelList = false;
  Platform::Engine::RoutineHandle displayTextCo;
};

}  // namespace TambleEngine::GraphicalInterface
